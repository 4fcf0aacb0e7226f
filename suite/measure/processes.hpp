// A run as several processes. One process of a build differs from the next
// (where its code and data fall in memory, the processor it is given, a
// neighbour's load) by more than its own rounds show, so a figure that
// holds beyond one process needs several: the suite runs each as a child,
// a normal run with the same options writing its JSON report to a pipe,
// and pools them. Head to head (--against), this build and another run as
// alternating processes, A B B A ..., so that the machine's drift falls on
// both alike, and each pair's two neighbours in time are compared.
#pragma once

#include "suite/base/run_plans.hpp"
#include "suite/measure/suite_report.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kluven::suite {

// Runs a program: an interface, so that a test can hand out reports
// without starting processes.
class ChildRunner {
 public:
  virtual ~ChildRunner() = default;
  // Runs arguments[0] with the rest and gives its standard output; false
  // with `problem` (one line) when it cannot start or does not end with 0.
  virtual bool Run(const std::vector<std::string>& arguments, std::string& output, std::string& problem) = 0;
};

// The host's: posix_spawnp, standard output through a pipe, standard error
// kept for the problem. A child that ended with a status of its own (a
// fault of an arithmetic, bad input) leaves its status and standard error,
// for the run to end as the child did.
class HostChildRunner final : public ChildRunner {
 public:
  bool Run(const std::vector<std::string>& arguments, std::string& output, std::string& problem) override;
  int FailedStatus() const { return failedStatus_; }  // 0 while no child failed so
  const std::string& FailedError() const { return failedError_; }

 private:
  int failedStatus_ = 0;
  std::string failedError_;
};

// The arguments of one child: `program` with the options that shape the
// measurement, one process, JSON to standard output, no progress line.
std::vector<std::string> ChildArguments(const std::string& program, const TimingPlan& timing, std::uint64_t seed);

// The seed of the index-th process of a run seeded `seed`.
std::uint64_t ProcessSeed(std::uint64_t seed, int index);

// For each of `count` pairs, whether this build runs first: A B, B A, A B,
// ... from a first order drawn from `seed`.
std::vector<bool> AgainstOrder(int count, std::uint64_t seed);

// Told before each child starts: how many have run, of how many.
using ChildProgress = std::function<void(int started, int total)>;

// Runs `count` children of `program` and reads their reports, in order.
bool RunProcesses(ChildRunner& runner, const std::string& program, const TimingPlan& timing, std::uint64_t seed,
                  int count, std::vector<SuiteReport>& processes, std::string& problem,
                  const ChildProgress& progress = nullptr);

// Runs `pairs` pairs of this build's (`self`) and `other`'s children in
// AgainstOrder, the two of a pair with the same seed.
bool RunAgainst(ChildRunner& runner, const std::string& self, const std::string& other, const TimingPlan& timing,
                std::uint64_t seed, int pairs, std::vector<SuiteReport>& own, std::vector<SuiteReport>& others,
                std::string& problem, const ChildProgress& progress = nullptr);

// One report of the processes' results, each arithmetic's samples in
// process order (processRounds says where each begins); the settings and
// host of the first. The processes must have the same arithmetics in the
// same order.
bool PoolProcesses(const std::vector<SuiteReport>& processes, SuiteReport& pooled, std::string& problem);

// The samples of each process.
std::vector<std::vector<double>> ProcessSlices(const std::vector<double>& samples, const std::vector<int>& processRounds);

}  // namespace kluven::suite
