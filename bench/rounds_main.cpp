// The main of every benchmark program: Google Benchmark's flags, with its
// repetitions taken as interleaved rounds (rounds.hpp).
//
//   --benchmark_repetitions=N        rounds (default 9), each a sample of every benchmark
//   --benchmark_enable_random_interleaving=false
//                                    each benchmark's rounds back to back instead
//   --seed=S                         the rounds' order (default: a fresh one, in the report)
//   --benchmark_min_time=T           a sample's minimum time (default 0.05 s here)
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "rounds.hpp"

namespace {

std::unique_ptr<benchmark::BenchmarkReporter> MakeFileReporter(const std::string& format) {
  if (format == "console") {
    return std::make_unique<benchmark::ConsoleReporter>(benchmark::ConsoleReporter::OO_None);
  }
  return std::make_unique<benchmark::JSONReporter>();
}

std::string OrderText(const kluven_bench::RoundsOptions& options) {
  return options.interleave ? "random, --seed=" + std::to_string(options.seed)
                            : "each benchmark's rounds back to back";
}

void PrintHelp() {
  benchmark::PrintDefaultHelp();
  std::cout << "Here the repetitions are rounds: each round takes one sample of every benchmark, in a\n"
               "fresh random order; rows and aggregates are reported per benchmark as usual.\n"
               "          [--benchmark_repetitions=<num_rounds> (default 9)]\n"
               "          [--benchmark_enable_random_interleaving=false (rounds back to back)]\n"
               "          [--seed=<order of the rounds> (default: a fresh one, in the report)]\n"
               "          [--benchmark_min_time=<min_time> (default 0.05 s a sample)]\n"
               "          [--benchmark_out_format=<json|console>]\n";
}

}  // namespace

int main(int argc, char** argv) {
  // Nine rounds of 0.05 s samples give each benchmark about the measuring
  // time of one default Google Benchmark run; a later flag overrides it.
  std::string min_time = "--benchmark_min_time=0.05";
  std::vector<char*> args{argv[0], min_time.data()};
  args.insert(args.end(), argv + 1, argv + argc);
  args.push_back(nullptr);
  int count = static_cast<int>(args.size()) - 1;

  kluven_bench::RoundsOptions options;
  if (const auto error = kluven_bench::TakeRoundsOptions(&count, args.data(), options)) {
    std::cerr << args[0] << ": " << *error << "\n";
    return 1;
  }
  benchmark::Initialize(&count, args.data(), PrintHelp);
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
    return 1;
  }
  if (options.listTests) {
    benchmark::RunSpecifiedBenchmarks();
    return 0;
  }
  if (!options.seedGiven) {
    options.seed = (std::uint64_t{std::random_device()()} << 32) | std::random_device()();
  }
  options.progress = isatty(STDERR_FILENO) != 0;
  benchmark::AddCustomContext("rounds", std::to_string(options.rounds));
  benchmark::AddCustomContext("round_order", OrderText(options));

  std::ofstream out;
  std::unique_ptr<benchmark::BenchmarkReporter> file;
  if (!options.out.empty()) {
    out.open(options.out);
    if (!out) {
      std::cerr << args[0] << ": cannot open " << options.out << "\n";
      return 1;
    }
    file = MakeFileReporter(options.outFormat);
    file->SetOutputStream(&out);
    file->SetErrorStream(&out);
  }
  kluven_bench::RunInRounds(options, *benchmark::CreateDefaultDisplayReporter(), file.get());
  benchmark::Shutdown();
  return 0;
}
