// A small report for the formats' and warnings' tests: a host whose flags
// hold a comma and a quote, double and one arithmetic without a ratio
// (double did not pair with it) and with a figure that is not finite.
#pragma once

#include "suite/measure/suite_report.hpp"

#include <cmath>
#include <string>

namespace kluven::suite {

inline SuiteReport SampleReport() {
  SuiteReport report;
  report.version = "1.2.3";
  HostInfo& h = report.host;
  h.processor = "Model X (x86_64)";
  h.compiler = "gcc 12.2.0";
  h.buildType = "Release";
  h.buildFlags = "-O3 -DNAME=\"a,b\"";
  h.cLibrary = "glibc 2.36";
  h.dateUtc = "2026-01-02T03:04:05Z";
  h.hostName = "box";
  h.kernel = "Linux 6.1.0";
  h.onlineProcessors = 8;
  // A temporary, not the literal: GCC 12 at -O3 on aarch64 takes the
  // assignment of a one-character literal for an overlapping copy (-Wrestrict).
  h.affinity = std::string("3");
  h.affinityCount = 1;
  h.governor = "performance";
  h.megahertz = 2400;
  h.load1 = 0.5;
  h.load5 = 0.25;
  h.load15 = 0.125;
  h.hypervisor = false;
  report.plan.iterations = 2500;
  report.plan.leastRounds = 9;
  report.plan.warmupPasses = 2;
  report.rounds = 9;
  report.seed = 18446744073709551615ULL;
  report.clockResolutionNs = 20;
  report.minSampleNs = 20000;
  report.countersUnavailable = "perf_event_open: No such file or directory";
  ArithmeticResult first;
  first.name = "double";
  first.precisionBits = 53;
  first.accuracy = {"2501.0000000015821", 1.5820660337340087e-09, 6.3257338413994745e-13, 40.5};
  first.samplesNs = {197300, 197000, 197500, 197100, 197600, 197200, 196990, 197400, 197180};
  first.time = Summarize(first.samplesNs);
  first.nanosecondsPerIteration = first.time.median / 2500;
  first.ratioToDouble = RatioEstimate{1, {1, 1}};
  ArithmeticResult second;
  second.name = "mpfr:2";
  second.precisionBits = 2;
  second.accuracy = {"2", -2499, -0.9992, NAN};
  second.batch = 20;
  second.samplesNs = {1496, 1504, 1497, 1503, 1498, 1502, 1499, 1501, 1500};
  second.time = Summarize(second.samplesNs);
  second.nanosecondsPerIteration = second.time.median / 2500;
  report.results = {first, second};
  return report;
}

}  // namespace kluven::suite
