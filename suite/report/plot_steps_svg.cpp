// The --steps picture: a row per arithmetic, on the left each step's largest
// error in ulps on a log scale shared by all rows (with the 0.5 ulp of
// correct rounding marked), on the right each step's share of the final
// error, alone and replayed, and the interactions, on the row's own linear
// scale.
#include "suite/report/plot_steps_svg.hpp"
#include "suite/base/number_text.hpp"
#include "suite/report/text/svg_text.hpp"
#include "suite/steps/steps_report.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace kluven::suite {
namespace {

using svg::Fixed;
using svg::Line;
using svg::Rect;
using svg::Text;

constexpr double kWidth = 960;
constexpr double kTop = 70;
constexpr double kRowHeight = 200;
constexpr double kBarsTop = 25;      // within a row
constexpr double kBarsHeight = 125;
constexpr double kUlpLeft = 200;
constexpr double kUlpRight = 560;
constexpr double kShareLeft = 610;
constexpr double kShareRight = 950;
constexpr double kShareLabelled = 0.01;  // smaller shares have no figure beside their bar

const char* const kStepColours[] = {"#1f77b4", "#ff7f0e", "#2ca02c", "#d62728", "#9467bd",
                                    "#8c564b", "#e377c2", "#bcbd22", "#17becf"};
const char* const kInteractionColour = "#7f7f7f";

std::string Fill(const char* colour) { return std::string("fill=\"") + colour + "\""; }

// The decades of the ulp axis: from the smallest non-zero largest error
// (but at least 10^-4) to at least 10, so that 0.5 ulp always shows.
struct Decades {
  int low = -1;
  int high = 1;
};

Decades DecadesOf(const StepsReport& report) {
  Decades d;
  for (const ArithmeticSteps& r : report.results) {
    for (const StepFigures& f : r.steps) {
      if (f.maxUlp > 0 && std::isfinite(f.maxUlp)) {
        d.low = std::min(d.low, std::max(-4, static_cast<int>(std::floor(std::log10(f.maxUlp)))));
        d.high = std::max(d.high, static_cast<int>(std::ceil(std::log10(f.maxUlp))));
      }
    }
  }
  return d;
}

// The height of a bar of `ulps` above the bottom, 0 below the axis.
double UlpHeight(double ulps, const Decades& d) {
  if (!(ulps > 0)) {
    return 0;
  }
  const double decades = std::isfinite(ulps) ? std::log10(ulps) - d.low : d.high - d.low;
  return std::clamp(decades / (d.high - d.low), 0.0, 1.0) * kBarsHeight;
}

// The share axis of one row: 1, 2 or 5 times a power of ten, at least the
// largest share there, alone or replayed.
double ShareLimit(const ArithmeticSteps& r) {
  double largest = 0;
  const auto widen = [&largest](double share) {
    if (std::isfinite(share)) {
      largest = std::max(largest, std::fabs(share));
    }
  };
  widen(r.interactionShare);
  widen(r.interactionReplayedShare);
  for (const StepFigures& f : r.steps) {
    widen(f.share);
    widen(f.shareReplayed);
  }
  double power = 0.01;
  for (;;) {
    for (const double factor : {1.0, 2.0, 5.0}) {
      if (largest <= factor * power || power > 1e12) {
        return factor * power;
      }
    }
    power *= 10;
  }
}

// Slot i of `count` across [left, right]: where its bar starts, how wide.
struct Slot {
  double left;
  double width;
  double Centre() const { return left + width / 2; }
};

Slot SlotOf(double left, double right, std::size_t count, std::size_t i) {
  const double slot = (right - left) / static_cast<double>(count);
  return {left + slot * (static_cast<double>(i) + 0.15), slot * 0.7};
}

std::string UlpPanel(const ArithmeticSteps& r, const Decades& d, double top) {
  const double bottom = top + kBarsHeight;
  std::string svg;
  for (int k = d.low; k <= d.high; ++k) {
    const double y = bottom - static_cast<double>(k - d.low) / (d.high - d.low) * kBarsHeight;
    svg += Line(kUlpLeft, y, kUlpRight, y, "stroke=\"#ddd\"");
    svg += Text(kUlpLeft - 5, y + 4, "end", k == 0 ? "1" : "1e" + std::to_string(k));
  }
  const double half = bottom - UlpHeight(0.5, d);
  svg += Line(kUlpLeft, half, kUlpRight, half, "stroke=\"#d62728\" stroke-dasharray=\"4 3\"");
  svg += Text(kUlpRight + 4, half + 4, "start", "0.5", " fill=\"#d62728\"");
  for (std::size_t i = 0; i < r.steps.size(); ++i) {
    const StepFigures& f = r.steps[i];
    const Slot slot = SlotOf(kUlpLeft, kUlpRight, r.steps.size(), i);
    const double height = UlpHeight(f.maxUlp, d);
    if (height > 0) {
      svg += Rect(slot.left, bottom - height, slot.width, height, Fill(kStepColours[i % std::size(kStepColours)]));
    }
    const std::string value = !(f.maxUlp > 0) ? "0" : std::isfinite(f.maxUlp) ? Printed("%.3g", f.maxUlp) : "inf";
    svg += Text(slot.Centre(), bottom - height - 3, "middle", value, " font-size=\"9\"");
    svg += Text(slot.Centre(), bottom + 14, "middle", StepName(f.step));
  }
  svg += Line(kUlpLeft, bottom, kUlpRight, bottom, "stroke=\"#000\"");
  return svg;
}

// A bar from the zero line at `middle` up (or down) to `share`, with its
// figure when `labelled` and the share is not small.
std::string ShareBar(double share, double left, double width, double middle, double limit, const std::string& style,
                     bool labelled) {
  if (!std::isfinite(share)) {
    return "";
  }
  const double height = std::fabs(share) / limit * kBarsHeight / 2;
  const double y = share >= 0 ? middle - height : middle;
  std::string svg = Rect(left, y, width, height, style);
  if (labelled && std::fabs(share) >= kShareLabelled) {
    svg += Text(left + width / 2, share >= 0 ? y - 3 : y + height + 10, "middle", PercentText(share, 0),
                " font-size=\"9\"");
  }
  return svg;
}

// Per step (and the interaction) two bars: the share of the step alone,
// solid, with its figure; beside it, light, the share of its own errors
// replayed.
std::string SharePanel(const ArithmeticSteps& r, double top) {
  const double middle = top + kBarsHeight / 2;
  const double limit = ShareLimit(r);
  std::string svg;
  for (const double mark : {-limit, 0.0, limit}) {
    const double y = middle - mark / limit * kBarsHeight / 2;
    svg += Line(kShareLeft, y, kShareRight, y, mark == 0 ? "stroke=\"#000\"" : "stroke=\"#ddd\"");
    svg += Text(kShareLeft - 5, y + 4, "end", PercentText(mark, 0));
  }
  const std::size_t count = r.steps.size() + 1;
  for (std::size_t i = 0; i < count; ++i) {
    const bool interaction = i == r.steps.size();
    const Slot slot = SlotOf(kShareLeft, kShareRight, count, i);
    svg += Text(slot.Centre(), top + kBarsHeight + 14, "middle", interaction ? "inter." : StepName(r.steps[i].step),
                " font-size=\"10\"");
    const std::string colour = Fill(interaction ? kInteractionColour : kStepColours[i % std::size(kStepColours)]);
    const double half = slot.width / 2;
    svg += ShareBar(interaction ? r.interactionShare : r.steps[i].share, slot.left, half, middle, limit, colour, true);
    svg += ShareBar(interaction ? r.interactionReplayedShare : r.steps[i].shareReplayed, slot.left + half, half,
                    middle, limit, colour + " fill-opacity=\"0.4\"", false);
  }
  if (!std::isfinite(r.interactionShare)) {
    svg += Text((kShareLeft + kShareRight) / 2, middle - 8, "middle", "no final error to share");
  }
  return svg;
}

std::string Row(const ArithmeticSteps& r, const Decades& d, double top) {
  std::string svg = Text(15, top + kBarsTop + 10, "start", r.name, " font-weight=\"bold\" font-size=\"14\"");
  svg += Text(15, top + kBarsTop + 30, "start", std::to_string(r.precisionBits) + " bits");
  svg += Text(15, top + kBarsTop + 50, "start", "A - (N+1) =");
  svg += Text(15, top + kBarsTop + 66, "start", Printed("%.3e", r.error));
  svg += UlpPanel(r, d, top + kBarsTop);
  svg += SharePanel(r, top + kBarsTop);
  return svg;
}

}  // namespace

std::string PlotStepsSvg(const StepsReport& report) {
  const double height = kTop + kRowHeight * static_cast<double>(std::max<std::size_t>(report.results.size(), 1));
  const Decades decades = DecadesOf(report);
  std::string svg = svg::DocumentStart(kWidth, height);
  svg += "<g font-family=\"sans-serif\" font-size=\"11\" fill=\"#000\">\n";
  svg += Text(kWidth / 2, 24, "middle",
              "Which step loses the bits: " + std::to_string(report.iterations) + " iterations from 1",
              " font-size=\"15\"");
  svg += Text((kUlpLeft + kUlpRight) / 2, kTop - 12, "middle", "largest error of the step, ulps (log scale)",
              " font-size=\"12\"");
  svg += Text((kShareLeft + kShareRight) / 2, kTop - 22, "middle", "share of A - (N+1): the step alone (solid),",
              " font-size=\"12\"");
  svg += Text((kShareLeft + kShareRight) / 2, kTop - 8, "middle", "its own errors replayed (light)",
              " font-size=\"12\"");
  for (std::size_t i = 0; i < report.results.size(); ++i) {
    svg += Row(report.results[i], decades, kTop + kRowHeight * static_cast<double>(i));
  }
  return svg + "</g>\n</svg>\n";
}

}  // namespace kluven::suite
