// The --steps table for people: the run and host, which step loses most in
// each arithmetic, then each arithmetic's steps one a row.
#include "suite/steps_report.hpp"
#include "suite/text_columns.hpp"

#include <string>
#include <vector>

namespace kluven::suite {
namespace {

// Three decimals below 1000, four significant digits from there on, so that a huge error stays
// narrow: 12.3456 becomes 12.346 and 123456 becomes 1.235e+05.
std::string Ulps(double x) { return Printed(x < 1000 ? "%.3f" : "%.4g", x); }

// The labels are padded by hand to 11 characters, so a new one must be as wide to line up.
std::string Heading(const StepsReport& report) {
  std::string text = "kluven_suite " + report.version + " --steps: " + std::to_string(report.iterations);
  text += " iterations from 1, each step against MPFR at 2p + 30 bits\n";
  text += "processor  " + report.host.processor + "\n";
  text += "compiler   " + report.host.compiler + "\n";
  text += "build      " + report.host.buildType + ", flags " + report.host.buildFlags + "\n";
  text += "C library  " + report.host.cLibrary + "\n";
  text += "date       " + report.host.dateUtc + "\n";
  return text;
}

std::string Summary(const StepsReport& report) {
  std::vector<std::vector<std::string>> rows = {
      {"arithmetic", "bits", "A - (N+1)", "largest error", "ulp", "largest part of A - (N+1)", "share", "interaction"}};
  for (const ArithmeticSteps& r : report.results) {
    // The two are chosen separately and may be different steps: one has the largest error of its
    // own, the other contributes most to the final error.
    const StepFigures& local = LargestLocalError(r);
    const StepFigures& part = LargestShare(r);
    rows.push_back({r.name, std::to_string(r.precisionBits), Printed("%.3e", r.error), StepName(local.step),
                    Ulps(local.maxUlp), StepName(part.step), PercentText(part.share, 1),
                    PercentText(r.interactionShare, 1)});
  }
  // One letter per column in the order of the header: the arithmetic and the two step names are
  // left-aligned, the figures right-aligned. A new column needs its letter at the same place.
  return ColumnText(rows, "lrrlrlrr");
}

std::string StepRows(const ArithmeticSteps& r) {
  std::vector<std::vector<std::string>> rows = {{"step", "max ulp", "mean ulp", "correctly rounded",
                                                 "alone A - (N+1)", "share", "worst at", "worst input"}};
  for (const StepFigures& f : r.steps) {
    rows.push_back({StepName(f.step), Ulps(f.maxUlp), Ulps(f.meanUlp), PercentText(f.correctlyRounded, 2),
                    Printed("%.3e", f.errorAlone), PercentText(f.share, 1), std::to_string(f.worstIteration),
                    f.worstInput});
  }
  // The empty cells keep the error and the share under their headings. The row stops after six of
  // the eight cells, which ColumnText accepts.
  rows.push_back({"interaction", "", "", "", Printed("%.3e", r.interaction), PercentText(r.interactionShare, 1)});
  std::string text = r.name + ": " + std::to_string(r.precisionBits) + " bits, reference ";
  text += std::to_string(r.referenceBits) + " bits, A - (N+1) = " + Printed("%.6e", r.error) + "\n";
  return text + ColumnText(rows, "lrrrrrrl");
}

}  // namespace

std::string FormatStepsTable(const StepsReport& report) {
  std::string text = Heading(report);
  // Without results the heading stands alone, with no table of headers only.
  if (report.results.empty()) {
    return text;
  }
  text += '\n';
  text += Summary(report);
  for (const ArithmeticSteps& r : report.results) {
    text += '\n';
    text += StepRows(r);
  }
  return text;
}

}  // namespace kluven::suite
