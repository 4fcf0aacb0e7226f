// The error plot: |A - (i + 1)| against the iteration i, one line per
// arithmetic on a log scale, with axes, decade ticks and a legend. Each line
// has a point per pixel column, the largest error of the column's
// iterations, so the picture stays small for long runs; a column whose
// errors are all zero has no point on a log scale and breaks the line.
#include "suite/report/plot_svg.hpp"

#include "suite/report/plot_samples.hpp"
#include "suite/report/text/svg_text.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kluven::suite {
namespace {

constexpr double kWidth = 900;
constexpr double kHeight = 540;
constexpr double kLeft = 90;
constexpr double kRight = kLeft + static_cast<double>(kPlotColumns);
constexpr double kTop = 50;
constexpr double kBottom = kHeight - 60;


// The y axis: the decades of the errors, 1e-17 to 1 when no error is above 0.
svg::Decades DecadesOf(const std::vector<ArithmeticResult>& results) {
  std::vector<const std::vector<double>*> series;
  for (const ArithmeticResult& r : results) {
    series.push_back(&r.errorTrajectory);
  }
  return svg::DecadesSpanned(series, {-17, 0});
}

struct Scale {
  std::int32_t iterations;
  svg::Decades decades;
  double X(double iteration) const {
    const double span = std::max(iterations - 1, 1);
    return kLeft + (iteration - 1) / span * (kRight - kLeft);
  }
  double Y(double error) const {
    return kBottom - (std::log10(error) - decades.low) / (decades.high - decades.low) * (kBottom - kTop);
  }
};

// The path of one trajectory, a point per column at the middle of its
// iterations.
std::string LinePath(const std::vector<double>& columns, const Scale& scale) {
  const double iterationsPerColumn = static_cast<double>(scale.iterations) / static_cast<double>(columns.size());
  std::string path;
  bool penDown = false;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const double largest = columns[c];
    if (!(largest > 0) || !std::isfinite(largest)) {
      penDown = false;
      continue;
    }
    const double iteration = (static_cast<double>(c) + 0.5) * iterationsPerColumn + 0.5;
    path += penDown ? " L" : " M";
    path += svg::Fixed(scale.X(iteration)) + " " + svg::Fixed(scale.Y(largest));
    penDown = true;
  }
  return path;
}

// A step of 1, 2 or 5 times a power of ten that gives at most ten ticks.
std::int32_t TickStep(std::int32_t iterations) {
  std::int32_t power = 1;
  for (;;) {
    for (const std::int32_t factor : {1, 2, 5}) {
      if (iterations / (power * factor) <= 10) {
        return power * factor;
      }
    }
    power *= 10;
  }
}

std::string Axes(const Scale& scale) {
  std::string svg = "<g font-family=\"sans-serif\" font-size=\"12\" fill=\"#000\">\n";
  svg += "<rect x=\"" + svg::Fixed(kLeft) + "\" y=\"" + svg::Fixed(kTop) + "\" width=\"" + svg::Fixed(kRight - kLeft) +
         "\" height=\"" + svg::Fixed(kBottom - kTop) + "\" fill=\"none\" stroke=\"#000\"/>\n";
  const int span = scale.decades.high - scale.decades.low;
  const int decadeStep = (span + 11) / 12;
  for (int k = scale.decades.low; k <= scale.decades.high; k += decadeStep) {
    const double y = scale.Y(std::pow(10.0, k));
    svg += svg::Line(kLeft, y, kRight, y, "stroke=\"#ddd\"");
    svg += svg::Text(kLeft - 6, y + 4, "end", "1e" + std::to_string(k));
  }
  const std::int32_t step = TickStep(scale.iterations);
  for (std::int32_t i = step; i <= scale.iterations; i += step) {
    svg += svg::Line(scale.X(i), kBottom, scale.X(i), kBottom + 5, "stroke=\"#000\"");
    svg += svg::Text(scale.X(i), kBottom + 18, "middle", std::to_string(i));
  }
  svg += svg::Text((kLeft + kRight) / 2, kHeight - 15, "middle", "iteration i");
  svg += svg::Text(20, (kTop + kBottom) / 2, "middle", "|A - (i + 1)|",
              " transform=\"rotate(-90 20 " + svg::Fixed((kTop + kBottom) / 2) + ")\"");
  return svg + "</g>\n";
}

}  // namespace

std::string PlotSvg(const SuiteReport& report) {
  const Scale scale{report.plan.iterations, DecadesOf(report.results)};
  std::string svg = svg::DocumentStart(kWidth, kHeight + SamplesPanelHeight(report.results.size()));
  svg += "<g font-family=\"sans-serif\" font-size=\"15\">\n" +
         svg::Text(kWidth / 2, 28, "middle",
              "Error of the accumulator after each iteration, " + std::to_string(report.plan.iterations) +
                  " iterations from 1") +
         "</g>\n";
  svg += Axes(scale);
  svg += "<g font-family=\"sans-serif\" font-size=\"12\">\n";
  for (std::size_t i = 0; i < report.results.size(); ++i) {
    const ArithmeticResult& r = report.results[i];
    const std::string colour = svg::Colour(i);
    const std::string path = LinePath(r.errorTrajectory, scale);
    if (!path.empty()) {
      svg += "<path d=\"" + path.substr(1) + "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"1.5\"/>\n";
    }
    const double y = kTop + 10 + 20 * static_cast<double>(i);
    svg += svg::Line(kRight + 15, y, kRight + 40, y, "stroke=\"" + colour + "\" stroke-width=\"3\"");
    svg += svg::Text(kRight + 46, y + 4, "start", r.name + (path.empty() ? " (no error)" : ""));
  }
  svg += "</g>\n";
  return svg + SamplesPanel(report, {kHeight, kLeft, kRight}) + "</svg>\n";
}

}  // namespace kluven::suite
