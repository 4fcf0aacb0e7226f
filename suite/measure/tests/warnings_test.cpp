// Each warning from the one condition that calls for it, and none from a
// quiet run on a pinned processor.
#include "sample_report.hpp"
#include "suite/measure/warnings.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace kluven::suite;

// The kinds come back in the order DecideWarnings pushed them, so comparing two vectors checks the
// order as well as the content. The two expectations run for each warning on the way.
std::vector<WarningKind> Kinds(const SuiteReport& report) {
  std::vector<WarningKind> kinds;
  for (const Warning& w : DecideWarnings(report)) {
    kinds.push_back(w.kind);
    EXPECT_FALSE(w.figure.empty());
    EXPECT_FALSE(w.advice.empty()) << w.figure << ": every warning says what to do";
  }
  return kinds;
}

// DecideWarnings takes the median, its interval and the outliers from `time`, not from the raw
// samples, so a case that edits samplesNs has to rebuild it. The trend and the ratio are separate
// fields and stay as they were.
void Resummarize(ArithmeticResult& r) { r.time = Summarize(r.samplesNs); }

TEST(DecideWarnings, NamesEachNoiseFromItsOwnCondition) {
  const struct {
    const char* name;
    std::function<void(SuiteReport&)> change;
    std::vector<WarningKind> kinds;
  } cases[] = {
      {"a quiet run on one processor", [](SuiteReport&) {}, {}},
      {"the median's interval beyond 2 %",
       [](SuiteReport& r) {
         // The middle one of the nine is 104000; an interval that reaches down to 100000 lies 4000
         // / 104000, about 3.8 %, from it.
         r.results[0].samplesNs = {100000, 100000, 100000, 100000, 104000, 104000, 104000, 104000, 104000};
         Resummarize(r.results[0]);
       },
       {WarningKind::WideInterval}},
      {"the ratio's interval beyond 2 %",
       [](SuiteReport& r) { r.results[1].ratioToDouble = RatioEstimate{2.0, {1.9, 2.02}}; },
       {WarningKind::WideInterval}},
      {"one sample of ten beyond the fences, the median unmoved",
       [](SuiteReport& r) {
         // One of ten is 10 %, under the 20 % share, so only a moved median could still call for a
         // warning.
         r.results[1].samplesNs.push_back(1600);
         Resummarize(r.results[1]);
       },
       {}},
      {"three of twelve beyond the fences: over a fifth (and reached by the interval)",
       [](SuiteReport& r) {
         // The slow samples end up at positions 3, 7 and 11 of the twelve, one in each third of
         // the run. begin() is taken afresh for the second insert because the first may have moved
         // the storage.
         r.results[1].samplesNs.insert(r.results[1].samplesNs.begin() + 3, 1600);
         r.results[1].samplesNs.insert(r.results[1].samplesNs.begin() + 7, 1620);
         r.results[1].samplesNs.push_back(1650);
         Resummarize(r.results[1]);
       },
       {WarningKind::WideInterval, WarningKind::Outliers}},
      {"samples short of the minimum asked",
       [](SuiteReport& r) { r.minSampleNs = 2e6; },
       {WarningKind::ShortSamples}},
      {"a quarter of the samples contended",
       [](SuiteReport& r) {
         // An arithmetic's samples enter the contended share only when it has CPU times, so they
         // are filled in for each result. Five of eighteen is 27.8 %, above the 25 % limit.
         for (ArithmeticResult& result : r.results) {
           result.cpuSamplesNs = result.samplesNs;
         }
         r.results[0].contended = 5;
       },
       {WarningKind::Contended}},
      {"four contended samples of eighteen",
       [](SuiteReport& r) {
         for (ArithmeticResult& result : r.results) {
           result.cpuSamplesNs = result.samplesNs;
         }
         // 4 / 18 is 22.2 %, just under the limit.
         r.results[0].contended = 4;
       },
       {}},
      {"a drift within the run", [](SuiteReport& r) { r.results[1].trend = -0.03; }, {WarningKind::Trend}},
      {"a clock that never advanced", [](SuiteReport& r) { r.clockStalled = true; }, {WarningKind::ClockBackwards}},
      {"samples shorter than 1000 clock steps",
       [](SuiteReport& r) { r.clockResolutionNs = 1000; },
       {WarningKind::ShortSamples}},
      {"too few rounds for 95 %",
       [](SuiteReport& r) {
         // Below kFewestFor95 samples the two interval checks are skipped, which leaves the
         // warning about the rounds alone. The samples are cut to match the round count.
         r.rounds = 5;
         for (ArithmeticResult& result : r.results) {
           result.samplesNs.resize(5);
           Resummarize(result);
         }
       },
       {WarningKind::FewSamples}},
      {"load at the online processors", [](SuiteReport& r) { r.host.load1 = 8.0; }, {WarningKind::LoadedMachine}},
      {"load unreadable", [](SuiteReport& r) { r.host.load1.reset(); }, {}},
      {"a powersave governor", [](SuiteReport& r) { r.host.governor = "powersave"; },
       {WarningKind::FrequencyScaling}},
      {"no governor to read", [](SuiteReport& r) { r.host.governor.reset(); }, {}},
      {"free to move between processors", [](SuiteReport& r) { r.host.affinityCount = 8; },
       {WarningKind::NotPinned}},
      {"the clock went backwards", [](SuiteReport& r) { r.clockStepsBack = 1; }, {WarningKind::ClockBackwards}},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh report, so no change leaks into the next.
    SuiteReport report = SampleReport();
    c.change(report);
    EXPECT_EQ(Kinds(report), c.kinds) << c.name;
  }
}

TEST(DecideWarnings, NamesEveryArithmeticOfAKindInOneWarning) {
  SuiteReport report = SampleReport();
  // The limit becomes 1000 * 1000 = 1000000 ns, and both arithmetics' samples fall below it.
  report.clockResolutionNs = 1000;
  const std::vector<Warning> warnings = DecideWarnings(report);
  // ASSERT rather than EXPECT, since the next line reads the first element.
  ASSERT_EQ(warnings.size(), 1U);
  EXPECT_EQ(warnings[0].figure, "samples under 1000 times the clock's 1000 ns resolution: double 197200 ns, mpfr:2 30000 ns");
}

TEST(WarningLines, OneLinePerWarningWithWhatToDo) {
  EXPECT_EQ(WarningLines({{WarningKind::NotPinned, "not pinned", "taskset -c N"},
                          {WarningKind::ClockBackwards, "clock back", "check it"}}),
            "warning: not pinned; taskset -c N\nwarning: clock back; check it\n");
}

}  // namespace
