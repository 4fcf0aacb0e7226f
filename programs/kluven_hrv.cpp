// kluven_hrv: kluven_hrt under its own banner.
#include "timed_program.hpp"

int main() {
  return kluven::programs::RunBannerProgram("kluven_hrv", "KLUVEN BENCHMARK, (vexa with high resolution timers).");
}
