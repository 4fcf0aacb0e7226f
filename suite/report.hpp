// The suite's results, and the formats that write them.
#pragma once

#include "suite/arithmetic.hpp"
#include "suite/host_info.hpp"
#include "suite/statistics.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kluven::suite {

struct ArithmeticResult {
  std::string name;
  int precisionBits = 0;
  Accuracy accuracy;
  PassStatistics time;             // nanoseconds per pass
  double nanosecondsPerIteration = 0;  // the median pass over the iterations
  std::optional<double> ratioToDouble;  // median over double's; when double ran
  std::vector<double> errorTrajectory;  // the largest |A - (i + 1)| per plot column; when plotting
};

struct SuiteReport {
  std::string version;
  HostInfo host;
  std::int32_t iterations = 0;
  int passes = 0;
  int warmup = 0;
  std::vector<ArithmeticResult> results;
};

std::string FormatTable(const SuiteReport& report);
std::string FormatCsv(const SuiteReport& report);
std::string FormatJson(const SuiteReport& report);
// An SVG picture of each error trajectory against the iteration, log scale;
// a trajectory has at most kPlotColumns columns, one a pixel.
inline constexpr std::size_t kPlotColumns = 640;
std::string PlotSvg(const SuiteReport& report);

}  // namespace kluven::suite
