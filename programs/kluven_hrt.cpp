// kluven_hrt: 2500 passes of the kernel timed on timer 1 of the interval
// timer library, then the elapsed seconds and the resolution A / 2501.
#include "timed_program.hpp"

int main() { return kluven::programs::RunBannerProgram("kluven_hrt", "KLUVEN BENCHMARK, (with high resolution timers)."); }
