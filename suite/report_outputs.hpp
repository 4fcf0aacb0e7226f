// Where the report and the plot go: the files named by --output and
// --plot, or standard output. Both are opened before the run, so that one
// that cannot be written is known at once, and written after it.
#pragma once

#include "suite/base/pending_file.hpp"
#include "suite/base/run_plans.hpp"

#include <string>

namespace kluven::suite {

class ReportOutputs {
 public:
  // 0, or the exit status with `problem`: 1 for a file that cannot be
  // written, 2 for two outputs that are one file (one would be lost, or
  // the two mixed).
  int Open(const OutputPlan& plan, std::string& problem);
  // Writes the report and, when one was asked for, the plot; the files
  // take their names together, once both are written. 0, or 1 with
  // `problem`.
  int Write(const std::string& report, const std::string& plot, std::string& problem);

 private:
  bool toFile_ = false;
  bool plotWanted_ = false;
  PendingFile output_;
  PendingFile plot_;
};

}  // namespace kluven::suite
