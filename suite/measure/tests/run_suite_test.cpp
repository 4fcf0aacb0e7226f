// The whole run on a host clock that goes back: no format shows a negative
// or NaN time, and the report says the clock went backwards.
#include "suite/measure/run_suite.hpp"
#include "suite/report/format_csv.hpp"
#include "suite/report/format_gbench_json.hpp"
#include "suite/report/format_json.hpp"
#include "suite/report/format_markdown.hpp"
#include "suite/report/format_table.hpp"
#include "suite/report/plot_svg.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace kluven::suite {
namespace {

using namespace std::chrono_literals;

// A microsecond a reading, and an hour back at every tenth: after the
// first step back in the measurement no reading passes the latest again,
// so every later interval is no time at all.
class BackwardsClock final : public SuiteClock {
 public:
  TimePoint Now() override {
    ++readings_;
    now_ += readings_ % 10 == 0 ? -std::chrono::nanoseconds(1h) : std::chrono::nanoseconds(1us);
    return now_;
  }

 private:
  TimePoint now_ = TimePoint{} + 1000h;
  long readings_ = 0;
};

TEST(RunSuite, AClockThatGoesBackGivesNoNegativeOrNanTimeAndIsReported) {
  TimingPlan plan;
  plan.arithmetics = {"double", "real48"};
  plan.iterations = 10;
  plan.leastRounds = 6;
  plan.warmupPasses = 0;
  plan.minTimeSeconds = 0;
  plan.minSampleSeconds = 1e-9;
  plan.seed = 1;
  BackwardsClock clock;
  const SuiteReport report = RunSuite(plan, false, clock);
  EXPECT_GE(report.clockStepsBack, 1);
  bool warned = false;
  for (const Warning& w : report.warnings) {
    warned = warned || w.kind == WarningKind::ClockBackwards;
  }
  EXPECT_TRUE(warned);
  for (const ArithmeticResult& r : report.results) {
    for (const double t : r.samplesNs) {
      EXPECT_GE(t, 0) << r.name;
    }
    EXPECT_FALSE(r.ratioToDouble) << r.name << ": no ratio of zero times";
  }
  const struct {
    const char* format;
    std::string text;
  } formats[] = {{"table", FormatTable(report)},       {"csv", FormatCsv(report)},
                 {"json", FormatJson(report)},         {"markdown", FormatMarkdown(report)},
                 {"gbench", FormatGbenchJson(report)}, {"plot", PlotSvg(report)}};
  for (const auto& f : formats) {
    EXPECT_EQ(f.text.find("nan"), std::string::npos) << f.format << "\n" << f.text;
    EXPECT_EQ(f.text.find("inf"), std::string::npos) << f.format;
    EXPECT_EQ(f.text.find(" -0."), std::string::npos) << f.format << ": no negative time";
  }
}

}  // namespace
}  // namespace kluven::suite
