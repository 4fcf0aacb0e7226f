#include "suite/report/plot_samples.hpp"

#include "suite/base/number_text.hpp"
#include "suite/report/text/svg_text.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace kluven::suite {
namespace {

constexpr double kTitle = 40;   // the title's band above the rows
constexpr double kRow = 28;     // each arithmetic's row
constexpr double kAxis = 50;    // the time axis' band below them

// The time axis: the decades of nanoseconds the samples span; zero samples
// have no place on it.
svg::Decades DecadesOf(const std::vector<ArithmeticResult>& results) {
  std::vector<const std::vector<double>*> series;
  for (const ArithmeticResult& r : results) {
    series.push_back(&r.samplesNs);
  }
  return svg::DecadesSpanned(series, {0, 1});
}

// "100 us" for a decade of nanoseconds in the report's unit.
std::string DecadeLabel(int decade, TimeUnit unit) {
  return Printed("%g", InUnit(std::pow(10.0, decade), unit)) + " " + UnitName(unit);
}

}  // namespace

double SamplesPanelHeight(std::size_t arithmetics) { return kTitle + kRow * static_cast<double>(arithmetics) + kAxis; }

std::string SamplesPanel(const SuiteReport& report, const PanelFrame& frame) {
  const svg::Decades decades = DecadesOf(report.results);
  const auto x = [&](double nanoseconds) {
    return frame.left + (std::log10(nanoseconds) - decades.low) / (decades.high - decades.low) * (frame.right - frame.left);
  };
  const double rowsTop = frame.top + kTitle;
  const double rowsBottom = rowsTop + kRow * static_cast<double>(report.results.size());
  std::string svg = "<g font-family=\"sans-serif\" font-size=\"12\">\n";
  svg += svg::Text((frame.left + frame.right) / 2, frame.top + 25, "middle",
                 "Time per pass of every sample; the bar is the median's 95 % interval, the stroke the median",
                 " font-size=\"15\"");
  svg += "<rect x=\"" + svg::Fixed(frame.left) + "\" y=\"" + svg::Fixed(rowsTop) + "\" width=\"" +
         svg::Fixed(frame.right - frame.left) + "\" height=\"" + svg::Fixed(rowsBottom - rowsTop) +
         "\" fill=\"none\" stroke=\"#000\"/>\n";
  for (int k = decades.low; k <= decades.high; ++k) {
    const double at = x(std::pow(10.0, k));
    svg += svg::Line(at, rowsTop, at, rowsBottom, "stroke=\"#ddd\"");
    svg += svg::Text(at, rowsBottom + 18, "middle", DecadeLabel(k, report.timeUnit));
  }
  svg += svg::Text((frame.left + frame.right) / 2, rowsBottom + 40, "middle", "time per pass (log scale)");
  for (std::size_t i = 0; i < report.results.size(); ++i) {
    const ArithmeticResult& r = report.results[i];
    const std::string colour = svg::Colour(i);
    const double middle = rowsTop + kRow * (static_cast<double>(i) + 0.5);
    svg += svg::Text(frame.left - 6, middle + 4, "end", r.name);
    if (r.time.count > 0 && r.time.medianInterval.high > 0 && r.time.median > 0) {
      // An interval down to a zero time starts at the axis.
      const double low = r.time.medianInterval.low > 0 ? x(r.time.medianInterval.low) : frame.left;
      svg += "<rect class=\"interval\" x=\"" + svg::Fixed(low) + "\" y=\"" + svg::Fixed(middle - 6) + "\" width=\"" +
             svg::Fixed(std::max(1.0, x(r.time.medianInterval.high) - low)) +
             "\" height=\"12\" fill=\"" + colour + "\" fill-opacity=\"0.3\"/>\n";
      svg += svg::Line(x(r.time.median), middle - 9, x(r.time.median), middle + 9,
                     "class=\"median\" stroke=\"" + colour + "\" stroke-width=\"2\"");
    }
    for (std::size_t s = 0; s < r.samplesNs.size(); ++s) {
      if (r.samplesNs[s] > 0 && std::isfinite(r.samplesNs[s])) {
        // Spread a little up and down, in a fixed pattern, so equal samples stay visible.
        const double offset = static_cast<double>(s * 7 % 11) - 5;
        svg += "<circle cx=\"" + svg::Fixed(x(r.samplesNs[s])) + "\" cy=\"" + svg::Fixed(middle + offset) +
               "\" r=\"2\" fill=\"" + colour + "\"/>\n";
      }
    }
  }
  return svg + "</g>\n";
}

}  // namespace kluven::suite
