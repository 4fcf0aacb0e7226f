/*
 * Compares results with MPFR's on pseudo-random arguments, sharing the work between threads. Each
 * thread owns a generator, walks the functions in the same order and collects counts and
 * mismatches locally, then adds them to the shared totals under a mutex. After the join,
 * mismatches are sorted by argument, so their order does not depend on which thread finished
 * first.
 */
#include "verify/check/sample.hpp"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <random>
#include <thread>

#include "verify/reference/reference.hpp"

namespace kluven::verify {

namespace {

double Draw(Function fn, bool from_domain, std::mt19937_64& engine) {
  if (from_domain) {
    const std::vector<Binade>& domain = Domain(fn);
    const Binade& b = domain[static_cast<std::size_t>(engine() % domain.size())];
    return Argument(b.sign, b.exponent, engine() % b.mEnd);
  }
  const int exponent = -128 + static_cast<int>(engine() % 255);
  const int sign = fn == Function::kLn || (engine() & 1U) == 0 ? 1 : -1;
  return Argument(sign, exponent, engine() & (kBinadeSize - 1));
}

}  // namespace

std::vector<SampleResult> RunSample(std::uint64_t per_function, std::uint64_t seed, int threads,
                                    FunctionUnderTest under_test) {
  std::vector<SampleResult> results;
  for (Function fn : kFunctions) {
    results.push_back({fn, 0, {}, 0});
  }
  const auto count = static_cast<std::uint64_t>(std::max(1, threads));
  std::mutex mutex;
  auto work = [&](std::uint64_t t) {
    // The draws depend on the seed and the thread number, so repeating a run takes the same seed
    // and the same thread count.
    std::mt19937_64 engine(seed * 0x9E3779B97F4A7C15U + t);
    for (SampleResult& total : results) {
      const auto start = std::chrono::steady_clock::now();
      const FunctionUnderTest f = under_test ? under_test : ProjectFunction(total.fn);
      Reference reference(total.fn, 1, 0, Method::kMpfr, 0);
      SampleResult mine{total.fn, 0, {}, 0};
      // Threads take interleaved k: of 10 samples, thread 1 of 4 takes 1, 5 and 9. With an even
      // count a thread keeps to one parity, and so to one kind of draw, but the halves still
      // balance overall.
      for (std::uint64_t k = t; k < per_function; k += count) {
        const double x = Draw(total.fn, k % 2 == 0, engine);
        const double got = f(x);
        const double want = reference.OfArgument(x).want;
        if (!(got == want)) {
          mine.mismatches.push_back({x, got, want});
        }
        ++mine.checked;
      }
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      const std::lock_guard<std::mutex> lock(mutex);
      total.checked += mine.checked;
      total.threadSeconds += seconds;
      total.mismatches.insert(total.mismatches.end(), mine.mismatches.begin(), mine.mismatches.end());
    }
    ReleaseThreadCaches();
  };
  std::vector<std::thread> pool;
  for (std::uint64_t t = 1; t < count; ++t) {
    pool.emplace_back(work, t);
  }
  // The calling thread does share 0, so a count of one starts no other thread.
  work(0);
  for (std::thread& t : pool) {
    t.join();
  }
  for (SampleResult& r : results) {
    std::sort(r.mismatches.begin(), r.mismatches.end(),
              [](const Mismatch& a, const Mismatch& b) { return a.argument < b.argument; });
  }
  return results;
}

}  // namespace kluven::verify
