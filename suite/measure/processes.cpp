/*
 * Runs measurements in child processes and merges what they report. RunProcesses and RunAgainst
 * build each command line with ChildArguments, hand it to a ChildRunner and parse the output with
 * ReadReport; the first child that fails ends the run. Children run strictly one after another, so
 * siblings do not compete for a processor. PoolProcesses then joins the reports into one, with
 * samples in process order, and ProcessSlices cuts such joined samples apart again by the recorded
 * counts. Failure is a false return with the reason in problem.
 */
#include "suite/measure/processes.hpp"

#include "suite/base/random.hpp"
#include "suite/base/signal_cleanup.hpp"
#include "suite/measure/saved_report.hpp"
#include "suite/measure/statistics.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace kluven::suite {
namespace {

// A read interrupted by a signal is tried again; any other error is treated like end of file, so
// the caller gets what had arrived until then.
std::string ReadAll(int descriptor) {
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(descriptor, buffer, sizeof buffer);
    if (got > 0) {
      text.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      return text;
    }
  }
}

// Without a newline find gives npos, and substr then returns the whole text.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// Seventeen significant digits bring any finite double back unchanged, so the child works with the
// parent's exact times: 0.1 is written as 0.10000000000000001.
std::string Exact(double x) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", x);
  return text;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    text += (text.empty() ? "" : ",") + name;
  }
  return text;
}

bool RunChild(ChildRunner& runner, const std::vector<std::string>& arguments, SuiteReport& report, std::string& problem) {
  std::string output;
  if (!runner.Run(arguments, output, problem)) {
    return false;
  }
  if (!ReadReport(output, report, problem)) {
    // ReadReport does not know whose output it was given, so the program goes in front, as in
    // "prog: its report: not JSON".
    problem = arguments.front() + ": its report: " + problem;
    return false;
  }
  return true;
}

}  // namespace

// Standard error goes to a temporary file and not to a second pipe: only one pipe has to be
// drained, and a child that writes many errors cannot block on one that nobody reads.
bool HostChildRunner::Run(const std::vector<std::string>& arguments, std::string& output, std::string& problem) {
  int pipeEnds[2];
  std::FILE* errors = std::tmpfile();
  // O_CLOEXEC keeps the original descriptors out of the child's program. The copies that adddup2
  // makes do not carry the flag and stay open as its standard output and error.
  if (errors == nullptr || pipe2(pipeEnds, O_CLOEXEC) != 0) {
    problem = std::string("cannot start a process: ") + std::strerror(errno);
    if (errors != nullptr) {
      std::fclose(errors);
    }
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fileno(errors), STDERR_FILENO);
  std::vector<char*> argv;
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  // posix_spawnp finds the end of the list by this null pointer. The other entries point into the
  // strings of `arguments`, which must stay unchanged until the spawn.
  argv.push_back(nullptr);
  // The signals are held from before the child exists until the handler
  // knows it, and the child starts with none held.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  pid_t child = 0;
  int spawned = 0;
  {
    const SignalsHeld held;
    spawned = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ);
    SetChildToEnd(spawned == 0 ? child : 0);
  }
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's own write end has to be closed before reading: while it is open the pipe never
  // reports end of file, and ReadAll would wait forever.
  close(pipeEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[0]);
    std::fclose(errors);
    // posix_spawnp returns its error number, so the text comes from `spawned` and not from errno.
    problem = "cannot run " + arguments.front() + ": " + std::strerror(spawned);
    return false;
  }
  // The output is drained before the wait. A child with more to write than the pipe holds would
  // otherwise block in write while the parent blocked in waitpid.
  output = ReadAll(pipeEnds[0]);
  close(pipeEnds[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // Once the child has been waited for, the system may give its process id to an unrelated
  // process, so the id must not stay registered.
  SetChildToEnd(0);
  // The child wrote through a copy of this descriptor and so moved the shared file offset; without
  // the rewind, reading would start at the end and find nothing.
  std::rewind(errors);
  const std::string said = ReadAll(fileno(errors));
  std::fclose(errors);
  // Only a nonzero exit status is kept for the caller; after a death by signal both fields stay as
  // they were.
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    failedStatus_ = WEXITSTATUS(status);
    failedError_ = said;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    problem = arguments.front() + (WIFEXITED(status) ? " ended with status " + std::to_string(WEXITSTATUS(status))
                                                      : std::string(" was ended by a signal")) +
              (said.empty() ? "" : ": " + FirstLine(said));
    return false;
  }
  return true;
}

// Trajectories are not passed on, so a plot needs AddErrorTrajectories in the parent afterwards.
std::vector<std::string> ChildArguments(const std::string& program, const TimingPlan& options, std::uint64_t seed) {
  std::vector<std::string> arguments = {program,
                                        "--arith", Joined(options.arithmetics),
                                        "--iterations", std::to_string(options.iterations),
                                        "--passes", std::to_string(options.leastRounds),
                                        "--warmup", std::to_string(options.warmupPasses),
                                        "--min-time", Exact(options.minTimeSeconds),
                                        "--seed", std::to_string(seed),
                                        "--processes", "1",
                                        "--format", "json",
                                        "--quiet"};
  // Passed only when set: in RunSuite a missing minimum is what selects equal samples and the
  // minimum derived from the clock.
  if (options.minSampleSeconds) {
    arguments.insert(arguments.end(), {"--min-sample-time", Exact(*options.minSampleSeconds)});
  }
  if (!options.spread) {
    arguments.push_back("--no-spread");
  }
  return arguments;
}

std::uint64_t ProcessSeed(std::uint64_t seed, int index) {
  // splitmix64 of the seed and the index: neighbouring indexes far apart.
  constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15;
  constexpr std::uint64_t kFirst = 0xBF58476D1CE4E5B9;
  constexpr std::uint64_t kSecond = 0x94D049BB133111EB;
  // The + 1 matters for seed 0, where index 0 would otherwise start from z = 0, which the steps
  // below leave at 0. Arithmetic wraps modulo 2^64, and as the factors are odd each step can be
  // inverted, so two indexes of one run never share a seed.
  std::uint64_t z = seed + kGolden * static_cast<std::uint64_t>(index + 1);
  z = (z ^ (z >> 30)) * kFirst;
  z = (z ^ (z >> 27)) * kSecond;
  return z ^ (z >> 31);
}

std::vector<bool> AgainstOrder(int count, std::uint64_t seed) {
  SuiteRandom random(seed);
  const bool firstStarts = random.Below(2) == 0;
  std::vector<bool> order;
  for (int pair = 0; pair < count; ++pair) {
    // With firstStarts true and a count of 4 this gives true, false, true, false; with firstStarts
    // false, the opposite.
    order.push_back((pair % 2 == 0) == firstStarts);
  }
  return order;
}

bool RunProcesses(ChildRunner& runner, const std::string& program, const TimingPlan& options, std::uint64_t seed,
                  int count, std::vector<SuiteReport>& processes, std::string& problem, const ChildProgress& progress) {
  // Sized up front, so after a failure the vector still has `count` entries, and the ones not
  // reached are empty reports.
  processes.assign(static_cast<std::size_t>(count), SuiteReport{});
  for (int i = 0; i < count; ++i) {
    if (progress) {
      progress(i, count);
    }
    if (!RunChild(runner, ChildArguments(program, options, ProcessSeed(seed, i)), processes[static_cast<std::size_t>(i)],
                  problem)) {
      return false;
    }
  }
  return true;
}

bool RunAgainst(ChildRunner& runner, const std::string& self, const std::string& other, const TimingPlan& options,
                std::uint64_t seed, int pairs, std::vector<SuiteReport>& own, std::vector<SuiteReport>& others,
                std::string& problem, const ChildProgress& progress) {
  own.assign(static_cast<std::size_t>(pairs), SuiteReport{});
  others.assign(static_cast<std::size_t>(pairs), SuiteReport{});
  const std::vector<bool> selfFirst = AgainstOrder(pairs, seed);
  for (std::size_t i = 0; i < own.size(); ++i) {
    const std::uint64_t pairSeed = ProcessSeed(seed, static_cast<int>(i));
    const std::vector<std::string> mine = ChildArguments(self, options, pairSeed);
    const std::vector<std::string> theirs = ChildArguments(other, options, pairSeed);
    if (progress) {
      // Progress counts children but is told once per pair: at the third of 5 pairs it gets 4 of
      // 10.
      progress(static_cast<int>(2 * i), 2 * pairs);
    }
    // The && skips the second child when the first fails. Whichever runs first, the reports land
    // in own[i] and others[i], so equal indexes stay neighbours in time.
    const bool ok = selfFirst[i] ? RunChild(runner, mine, own[i], problem) && RunChild(runner, theirs, others[i], problem)
                                 : RunChild(runner, theirs, others[i], problem) && RunChild(runner, mine, own[i], problem);
    if (!ok) {
      return false;
    }
  }
  return true;
}

std::vector<std::vector<double>> ProcessSlices(const std::vector<double>& samples, const std::vector<int>& processRounds) {
  std::size_t total = 0;
  for (const int rounds : processRounds) {
    total += static_cast<std::size_t>(std::max(rounds, 0));
  }
  // The slices walk through the samples by these counts, so the counts must add up. Five samples
  // with {2, 3} give slices of 2 and 3; with {2, 2} all five come back as one slice.
  if (processRounds.size() < 2 || total != samples.size()) {
    return {samples};
  }
  std::vector<std::vector<double>> slices;
  auto begin = samples.begin();
  for (const int rounds : processRounds) {
    slices.emplace_back(begin, begin + rounds);
    begin += rounds;
  }
  return slices;
}

namespace {

// The mean of the figures that are there; absent when none is.
std::optional<double> MeanOfPresent(const std::vector<std::optional<double>>& figures) {
  double sum = 0;
  int count = 0;
  for (const std::optional<double>& x : figures) {
    if (x) {
      sum += *x;
      ++count;
    }
  }
  return count > 0 ? std::optional<double>(sum / count) : std::nullopt;
}

void PoolResult(const std::vector<SuiteReport>& processes, std::size_t a, ArithmeticResult& pooled) {
  std::vector<double> medians;
  std::vector<std::optional<double>> cycles;
  std::vector<std::optional<double>> instructions;
  bool everyCpu = true;
  for (const SuiteReport& process : processes) {
    const ArithmeticResult& r = process.results[a];
    // `pooled` began as a copy of the first process's result, so appending that one again would
    // count its samples twice.
    if (&process != &processes.front()) {
      pooled.samplesNs.insert(pooled.samplesNs.end(), r.samplesNs.begin(), r.samplesNs.end());
      pooled.cpuSamplesNs.insert(pooled.cpuSamplesNs.end(), r.cpuSamplesNs.begin(), r.cpuSamplesNs.end());
      pooled.contended += r.contended;
      pooled.sampleMinNs = std::min(pooled.sampleMinNs, r.sampleMinNs);
      // Keeps the trend of largest size with its sign: of 0.01 and -0.03 it is -0.03.
      pooled.trend = std::fabs(r.trend) > std::fabs(pooled.trend) ? r.trend : pooled.trend;
    }
    everyCpu = everyCpu && r.cpuSamplesNs.size() == r.samplesNs.size();
    medians.push_back(r.sampleMedianNs);
    cycles.push_back(r.cyclesPerIteration);
    instructions.push_back(r.instructionsPerIteration);
  }
  // CPU samples are matched to the timed samples by position. If one process lacks some,
  // everything after it would be shifted, so all are dropped.
  if (!everyCpu) {
    pooled.cpuSamplesNs.clear();
  }
  // Each process has one vote here, however many samples it took.
  pooled.sampleMedianNs = Median(medians);
  pooled.cyclesPerIteration = MeanOfPresent(cycles);
  pooled.instructionsPerIteration = MeanOfPresent(instructions);
}

}  // namespace

bool PoolProcesses(const std::vector<SuiteReport>& processes, SuiteReport& pooled, std::string& problem) {
  if (processes.empty()) {
    problem = "no process ran";
    return false;
  }
  pooled = processes.front();
  // The copy already holds the first process's counts, and the loop adds that process again, so
  // these start from nothing.
  pooled.processRounds.clear();
  pooled.rounds = 0;
  pooled.clockStepsBack = 0;
  for (const SuiteReport& process : processes) {
    const bool alike = process.results.size() == pooled.results.size() &&
                       std::equal(process.results.begin(), process.results.end(), pooled.results.begin(),
                                  [](const ArithmeticResult& x, const ArithmeticResult& y) { return x.name == y.name; });
    // PoolResult indexes results[a] in every process without a bounds check, so this comparison
    // has to pass first.
    if (!alike) {
      problem = "the processes did not measure the same arithmetics";
      return false;
    }
    // The count is that of the first arithmetic. For an arithmetic whose samples do not add up to
    // these counts, ProcessSlices falls back to a single slice.
    pooled.processRounds.push_back(static_cast<int>(process.results.empty() ? 0 : process.results.front().samplesNs.size()));
    pooled.rounds += process.rounds;
    pooled.processors = std::max(pooled.processors, process.processors);
    pooled.clockStepsBack += process.clockStepsBack;
    pooled.clockStalled = pooled.clockStalled || process.clockStalled;
  }
  for (std::size_t a = 0; a < pooled.results.size(); ++a) {
    PoolResult(processes, a, pooled.results[a]);
  }
  // The summaries and ratios copied from the first process are replaced here by ones computed from
  // the pooled samples.
  FinishResults(pooled);
  return true;
}

}  // namespace kluven::suite
