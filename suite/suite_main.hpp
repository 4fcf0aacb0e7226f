#pragma once

namespace kluven::suite {

// The whole program: options, run, report; returns the exit status.
int SuiteMain(int argc, char** argv);

}  // namespace kluven::suite
