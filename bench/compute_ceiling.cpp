// What this machine gives threads that share nothing: N threads take pieces
// of work from one counter, as kluven_verify's threads take its units, and
// share nothing else. A piece is either a loop that computes in registers
// alone (integer multiplies and floating-point multiply-adds, no memory
// traffic), or with --maths the project's own ln, exp, arctan, sin and cos
// over consecutive arguments, as kluven_verify calls them, without the
// reference, the ledger or anything else of the checker.
// tools/measure/verify-scaling runs both beside kluven_verify at the same thread counts: their
// efficiency at N threads is what the machine gives at that moment (a virtual
// machine's processors may be hyperthreads, or share their host with other
// tenants), for plain arithmetic and for the instructions of the functions
// checked.
//
//   build/test/bench/compute_ceiling [--maths] THREADS [PIECES]   (default 384 pieces of about 20 ms)
//
// Prints the pieces' checksum, so that the loop is not optimised away; the
// script times the run.
#include <atomic>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <thread>
#include <vector>

#include "real48/maths/maths.hpp"

namespace {

constexpr std::uint64_t kIterations = std::uint64_t{1} << 23;

// Independent chains of integer and floating-point steps, so that the core
// keeps several of its units busy at once, as the real work does (a loop of
// one chain would leave room that a hyperthread sibling fills for free).
std::uint64_t Piece(std::uint64_t seed) {
  std::uint64_t a = seed | 1;
  std::uint64_t b = seed ^ 0x9e3779b97f4a7c15;
  std::uint64_t c = seed * 3 + 7;
  double x = static_cast<double>(seed & 0xffff) * 0x1p-16;
  double y = 0.5;
  double z = 0.25;
  for (std::uint64_t i = 0; i < kIterations; ++i) {
    a = a * 6364136223846793005 + 1442695040888963407;
    b ^= b << 13;
    b ^= b >> 7;
    c = (c + a) * 0xff51afd7ed558ccd;
    x = x * 0.9999999 + 1e-7;
    y = y * 0.9999998 + 2e-7;
    z = z * 0.9999997 + 3e-7;
  }
  return a ^ b ^ c ^ static_cast<std::uint64_t>((x + y + z) * 0x1p32);
}

// 2^21 consecutive arguments of one function, in the binades that
// tools/measure/verify-scaling checks: ln and arctan on [8, 16), exp, sin and cos on [1, 2).
double MathsPiece(unsigned index) {
  using namespace kluven::real48_detail;
  constexpr double (*kFunctions[])(double) = {&Ln, &Exp, &Arctan, &Sin, &Cos};
  constexpr double kBase[] = {8, 1, 8, 1, 1};
  constexpr std::uint64_t kArguments = std::uint64_t{1} << 21;
  const unsigned which = index % 5;
  const double base = kBase[which];
  const double step = base * 0x1p-39;  // one ulp of the argument's binade
  const std::uint64_t m0 = std::uint64_t{index} * kArguments;
  double sum = 0;
  for (std::uint64_t i = 0; i < kArguments; ++i) {
    sum += kFunctions[which](base + static_cast<double>(m0 + i) * step);
  }
  return sum;
}

bool ParseCount(std::string_view text, unsigned& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc{} && end == text.data() + text.size() && out > 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool maths = argc > 1 && std::string_view(argv[1]) == "--maths";
  const int first = maths ? 2 : 1;
  unsigned threads = 0;
  unsigned pieces = 384;
  if (argc < first + 1 || argc > first + 2 || !ParseCount(argv[first], threads) ||
      (argc == first + 2 && !ParseCount(argv[first + 1], pieces))) {
    std::fprintf(stderr, "usage: compute_ceiling [--maths] THREADS [PIECES]\n");
    return 2;
  }
  std::atomic<unsigned> next{0};
  std::atomic<std::uint64_t> checksum{0};
  auto work = [&] {
    for (unsigned i; (i = next.fetch_add(1)) < pieces;) {
      checksum ^= maths ? std::bit_cast<std::uint64_t>(MathsPiece(i)) : Piece(i);
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) {
    pool.emplace_back(work);
  }
  work();
  for (std::thread& t : pool) {
    t.join();
  }
  std::printf("%016llx\n", static_cast<unsigned long long>(checksum.load()));
  return 0;
}
