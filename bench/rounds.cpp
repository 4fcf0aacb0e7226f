/*
 * Runs each selected benchmark in rounds, one library call per benchmark and round, and computes
 * the statistics over those rounds itself. The rounds options are first taken out of argv, and the
 * other arguments are left there in order. An unreported warm-up supplies the names, a schedule
 * orders pairs of benchmark and round, and each pair runs through an exact-name filter into a
 * collector. Once the whole schedule has run, each benchmark's rows and their aggregates go to the
 * display reporter and, if given, the file reporter. The position of a name in the warm-up's list
 * identifies its benchmark in both the schedule and the samples.
 */
#include "rounds.hpp"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <iostream>
#include <map>
#include <numeric>
#include <random>
#include <utility>

namespace kluven_bench {

namespace {

// The value of "--name=value" ("" for a bare "--name"), or nothing when arg
// is another flag.
std::optional<std::string_view> FlagValue(std::string_view arg, std::string_view name) {
  if (!arg.starts_with("--") || !arg.substr(2).starts_with(name)) {
    return std::nullopt;
  }
  const std::string_view rest = arg.substr(2 + name.size());
  if (rest.empty()) {
    // "--name" and "--name=" both end up as the empty value, so the parsers cannot tell them
    // apart.
    return rest;
  }
  // The name is only a prefix match so far. Asked for "benchmark_out",
  // "--benchmark_out_format=json" leaves "_format=json", which starts with "_" and so belongs to
  // another flag. This is why the order of the flag table does not matter.
  if (rest.front() != '=') {
    return std::nullopt;
  }
  return rest.substr(1);
}

// Google Benchmark's spellings of a boolean flag's value, in any case.
std::optional<bool> ParseBool(std::string_view text) {
  std::string lower(text);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF, which a plain char can hold.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
  // The empty string counts as true, so that a bare flag switches its option on.
  for (const std::string_view yes : {"", "1", "true", "t", "yes", "y", "on"}) {
    if (lower == yes) return true;
  }
  for (const std::string_view no : {"0", "false", "f", "no", "n", "off"}) {
    if (lower == no) return false;
  }
  return std::nullopt;
}

// Leaves the target as it was when the text is no boolean, and returns false so that the caller
// reports the bad value.
bool ParseBoolInto(std::string_view text, bool& target) {
  const auto value = ParseBool(text);
  target = value.value_or(target);
  return value.has_value();
}

// Accepts decimal text only if all of it is consumed: "12x", an empty string, a leading "+" or
// space and a value out of the type's range all give nothing. A minus sign is refused for unsigned
// types.
template <typename Integer>
std::optional<Integer> ParseInteger(std::string_view text) {
  Integer value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// Applies arg to options when it is one of ours: nothing when it is not, an
// empty string when it was taken, else the message for its bad value.
std::optional<std::string> TakeOne(std::string_view arg, RoundsOptions& options) {
  using Apply = bool (*)(std::string_view, RoundsOptions&);
  struct Flag {
    std::string_view name;
    std::string_view expected;
    // A plain function pointer suffices, and keeps the table constexpr, because the lambdas below
    // capture nothing.
    Apply apply;  // false for a bad value
  };
  static constexpr Flag kFlags[] = {
      {"benchmark_repetitions", "a number of rounds from 1 on",
       [](std::string_view v, RoundsOptions& o) {
         const auto rounds = ParseInteger<int>(v);
         // Unparsable text becomes 0, so the one test below refuses it together with zero and
         // negative counts.
         o.rounds = rounds.value_or(0);
         return o.rounds >= 1;
       }},
      {"benchmark_enable_random_interleaving", "true or false",
       [](std::string_view v, RoundsOptions& o) { return ParseBoolInto(v, o.interleave); }},
      {"benchmark_report_aggregates_only", "true or false",
       [](std::string_view v, RoundsOptions& o) {
         // Sets both outputs, whereas the display flag below sets one. Flags apply in command-line
         // order, so a later display flag overrides this one for the display alone.
         return ParseBoolInto(v, o.fileAggregatesOnly) && ParseBoolInto(v, o.displayAggregatesOnly);
       }},
      {"benchmark_display_aggregates_only", "true or false",
       [](std::string_view v, RoundsOptions& o) { return ParseBoolInto(v, o.displayAggregatesOnly); }},
      {"benchmark_out_format", "json or console",
       [](std::string_view v, RoundsOptions& o) {
         o.outFormat = std::string(v);
         return v == "json" || v == "console";
       }},
      {"benchmark_out", "a file name",
       [](std::string_view v, RoundsOptions& o) {
         o.out = std::string(v);
         return !v.empty();
       }},
      {"seed", "a number from 0 to 2^64 - 1",
       [](std::string_view v, RoundsOptions& o) {
         const auto seed = ParseInteger<std::uint64_t>(v);
         o.seed = seed.value_or(0);
         o.seedGiven = true;
         return seed.has_value();
       }},
  };
  for (const Flag& flag : kFlags) {
    if (const auto value = FlagValue(arg, flag.name)) {
      if (!flag.apply(*value, options)) {
        return "bad value in " + std::string(arg) + ": " + std::string(flag.expected);
      }
      return std::string();
    }
  }
  // This flag is noted but not taken: the function goes on to return nothing, so the argument
  // stays in argv. An unreadable value counts as false here and raises no error.
  if (const auto value = FlagValue(arg, "benchmark_list_tests")) {
    options.listTests = ParseBool(*value).value_or(false);
  }
  return std::nullopt;
}

// Keeps what Google Benchmark reports, for the rounds to report later.
class Collector final : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override { runs_.insert(runs_.end(), runs.begin(), runs.end()); }
  // Hands over the rows and leaves the collector empty, so that one collector can serve many runs
  // without mixing their rows.
  std::vector<Run> Take() { return std::exchange(runs_, {}); }

 private:
  std::vector<Run> runs_;
};

std::vector<Run> RowsToReport(const std::vector<Run>& rounds, const std::vector<Run>& aggregates, bool aggregates_only) {
  // A single round has no aggregates: its row is reported instead.
  std::vector<Run> rows = aggregates_only && !aggregates.empty() ? std::vector<Run>() : rounds;
  rows.insert(rows.end(), aggregates.begin(), aggregates.end());
  return rows;
}

}  // namespace

// Compacts argv in place. With "prog --seed=5 --other", "--other" moves to index 1 and the count
// becomes 2. Writing never overtakes reading, since kept is at most i. On a bad value it returns
// at once with the count unchanged, and argv may already be partly compacted, so the caller should
// not go on to use it.
std::optional<std::string> TakeRoundsOptions(int* argc, char** argv, RoundsOptions& options) {
  int kept = 1;
  for (int i = 1; i < *argc; ++i) {
    const auto taken = TakeOne(argv[i], options);
    if (taken && !taken->empty()) {
      return taken;
    }
    if (!taken) {
      argv[kept++] = argv[i];
    }
  }
  *argc = kept;
  // Restores the null pointer that ends an argument vector, now at its shorter length.
  argv[kept] = nullptr;
  return std::nullopt;
}

// Without the anchors the filter would match anywhere in a name, and "BM_F/8" would also run
// "BM_F/80". As an example of the escapes, "f(1)" becomes "^f\(1\)$".
std::string ExactNameFilter(std::string_view name) {
  // Google Benchmark matches the filter as an extended regular expression,
  // where a backslash before a character that is not special is undefined
  // (std::regex rejects "\\]"): only the special ones are escaped, and "]"
  // and "}" are not special outside a bracket or a count.
  std::string filter = "^";
  for (const char c : name) {
    if (std::string_view(".[()*+?{|^$\\").find(c) != std::string_view::npos) {
      filter += '\\';
    }
    filter += c;
  }
  return filter + "$";
}

// Returns benchmarks times rounds slots, each pair exactly once. Without interleaving, two
// benchmarks and two rounds give (0,0), (0,1), (1,0), (1,1); with it, each round is a fresh
// permutation of all benchmarks, and the same seed gives the same schedule.
std::vector<Slot> Schedule(std::size_t benchmarks, int rounds, bool interleave, std::uint64_t seed) {
  std::vector<Slot> slots;
  if (!interleave) {
    for (std::size_t b = 0; b < benchmarks; ++b) {
      for (int round = 0; round < rounds; ++round) {
        slots.push_back({b, round});
      }
    }
    return slots;
  }
  // Fisher-Yates on the engine's own output: std::shuffle and the standard
  // distributions differ between standard libraries, the engine does not.
  std::mt19937_64 engine(seed);
  std::vector<std::size_t> order(benchmarks);
  for (int round = 0; round < rounds; ++round) {
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Position i - 1 swaps with one from 0 to i - 1, itself included, so an element may stay where
    // it is.
    for (std::size_t i = benchmarks; i > 1; --i) {
      std::swap(order[i - 1], order[engine() % i]);
    }
    for (const std::size_t b : order) {
      slots.push_back({b, round});
    }
  }
  return slots;
}

// Needs at least two values: the deviation divides by n - 1, and the median of an empty list would
// read out of bounds. For 4, 1, 1 the sorted middle is 1, the mean 2 and the deviation sqrt(6 /
// 2), about 1.73.
Summary Summarize(std::vector<double> values) {
  const auto n = static_cast<double>(values.size());
  std::sort(values.begin(), values.end());
  const std::size_t half = values.size() / 2;
  const double median = values.size() % 2 == 1 ? values[half] : (values[half - 1] + values[half]) / 2;
  const double mean = std::accumulate(values.begin(), values.end(), 0.0) / n;
  double squares = 0;
  for (const double v : values) {
    squares += (v - mean) * (v - mean);
  }
  return {mean, median, std::sqrt(squares / (n - 1))};
}

std::vector<Run> Aggregates(const std::vector<Run>& rounds) {
  std::vector<double> real;
  std::vector<double> cpu;
  std::map<std::string, std::vector<double>> counters;
  for (const Run& run : rounds) {
    // Failed rounds have no valid time, and zero iterations would divide by zero below.
    if (run.error_occurred || run.iterations == 0) {
      continue;
    }
    const auto iterations = static_cast<double>(run.iterations);
    real.push_back(run.real_accumulated_time / iterations);
    cpu.push_back(run.cpu_accumulated_time / iterations);
    for (const auto& [name, counter] : run.counters) {
      counters[name].push_back(counter.value);
    }
  }
  // Too few usable rounds for a deviation; an empty result makes RowsToReport fall back to the
  // rounds' own rows.
  if (real.size() < 2) {
    return {};
  }
  const Summary real_summary = Summarize(real);
  const Summary cpu_summary = Summarize(cpu);
  std::map<std::string, Summary> counter_summaries;
  for (const auto& [name, values] : counters) {
    // A counter missing from some of the counted rounds is dropped, since its figures would cover
    // fewer rounds than the times beside them.
    if (values.size() == real.size()) {
      counter_summaries.emplace(name, Summarize(values));
    }
  }

  struct Kind {
    const char* name;
    benchmark::StatisticUnit unit;
    double (*pick)(const Summary&);
  };
  static constexpr Kind kKinds[] = {
      {"mean", benchmark::kTime, [](const Summary& s) { return s.mean; }},
      {"median", benchmark::kTime, [](const Summary& s) { return s.median; }},
      {"stddev", benchmark::kTime, [](const Summary& s) { return s.stddev; }},
      {"cv", benchmark::kPercentage, [](const Summary& s) { return s.mean == 0 ? 0.0 : s.stddev / s.mean; }},
  };
  // The search succeeds because at least two rounds without an error were counted above. This row
  // lends the aggregates its name and other descriptive fields.
  const Run& first = *std::find_if(rounds.begin(), rounds.end(), [](const Run& r) { return !r.error_occurred; });
  std::vector<Run> aggregates;
  for (const Kind& kind : kKinds) {
    Run row = first;
    row.run_type = Run::RT_Aggregate;
    row.aggregate_name = kind.name;
    row.aggregate_unit = kind.unit;
    row.repetition_index = Run::no_repetition_index;
    // As Google Benchmark does: the count of rounds stands as the iterations,
    // and a time is the figure times that count (the reporters divide by
    // it); a percentage is reported as it is.
    row.iterations = static_cast<benchmark::IterationCount>(real.size());
    // With 4 rounds and a mean of 20, the row holds 80 over 4 iterations, which reads as 20 again.
    // A cv of 0.1 stays 0.1.
    const double scale = kind.unit == benchmark::kTime ? static_cast<double>(real.size()) : 1.0;
    row.real_accumulated_time = kind.pick(real_summary) * scale;
    row.cpu_accumulated_time = kind.pick(cpu_summary) * scale;
    row.counters.clear();
    for (const auto& [name, summary] : counter_summaries) {
      // Copying the counter keeps its flags, and only the value is replaced.
      benchmark::Counter counter = first.counters.at(name);
      counter.value = kind.pick(summary);
      row.counters.emplace(name, counter);
    }
    aggregates.push_back(std::move(row));
  }
  return aggregates;
}

std::size_t RunInRounds(const RoundsOptions& options, benchmark::BenchmarkReporter& display,
                        benchmark::BenchmarkReporter* file) {
  // An unreported warm-up round in registration order, which also names the
  // benchmarks that the filter selects.
  Collector collector;
  benchmark::RunSpecifiedBenchmarks(&collector);
  std::vector<std::string> names;
  for (const Run& run : collector.Take()) {
    names.push_back(run.benchmark_name());
  }
  // Nothing was selected, so neither reporter is called at all and the caller sees 0.
  if (names.empty()) {
    return 0;
  }

  std::vector<std::vector<Run>> samples(names.size());
  const std::vector<Slot> schedule = Schedule(names.size(), options.rounds, options.interleave, options.seed);
  for (std::size_t i = 0; i < schedule.size(); ++i) {
    const Slot& slot = schedule[i];
    if (options.progress && i % names.size() == 0) {
      std::cerr << "\rround " << i / names.size() + 1 << " of " << options.rounds << std::flush;
    }
    benchmark::RunSpecifiedBenchmarks(&collector, ExactNameFilter(names[slot.benchmark]));
    for (Run run : collector.Take()) {
      // Each filtered call is a separate run to the library, so the round's number and the total
      // have to be written in here.
      run.repetition_index = slot.round;
      run.repetitions = options.rounds;
      samples[slot.benchmark].push_back(std::move(run));
    }
  }
  if (options.progress) {
    std::cerr << "\r\033[K" << std::flush;
  }

  benchmark::BenchmarkReporter::Context context;
  std::size_t width = 0;
  for (const std::string& name : names) {
    width = std::max(width, name.size());
  }
  // Leaves room for the suffix of the aggregate rows: a longest name of 20 characters gives 27. A
  // single round has no aggregates and needs none.
  context.name_field_width = width + (options.rounds > 1 ? std::string_view("_stddev").size() : 0);
  display.ReportContext(context);
  if (file != nullptr) {
    file->ReportContext(context);
  }
  for (std::vector<Run>& rounds : samples) {
    // Being stable, the sort keeps several rows of one round in the order they were reported.
    std::stable_sort(rounds.begin(), rounds.end(),
                     [](const Run& a, const Run& b) { return a.repetition_index < b.repetition_index; });
    const std::vector<Run> aggregates = Aggregates(rounds);
    if (rounds.empty()) {
      continue;
    }
    display.ReportRuns(RowsToReport(rounds, aggregates, options.displayAggregatesOnly));
    if (file != nullptr) {
      file->ReportRuns(RowsToReport(rounds, aggregates, options.fileAggregatesOnly));
    }
  }
  // Comes after the last rows, because a reporter may complete its output here, as the JSON one
  // does with its closing brackets.
  display.Finalize();
  if (file != nullptr) {
    file->Finalize();
  }
  return names.size();
}

}  // namespace kluven_bench
