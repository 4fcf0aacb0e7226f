// kluven_suite: the benchmark kernel in every arithmetic of this build, with
// repeated timed passes, accuracy figures, the host, and a plot.
#include "suite/suite_main.hpp"

int main(int argc, char** argv) { return kluven::suite::SuiteMain(argc, argv); }
