// What this machine gives threads that share nothing: N threads take pieces
// of a loop that computes in registers alone (integer multiplies and
// floating-point multiply-adds, no memory traffic) from one counter, as
// kluven_verify's threads take its units. tools/verify/scaling.sh runs it
// beside kluven_verify at the same thread counts; its efficiency at N threads
// is the most kluven_verify could reach on the machine at that moment (a
// virtual machine's processors may be hyperthreads, or share their host with
// other tenants).
//
//   build/test/bench/compute_ceiling THREADS [PIECES]   (default 384 pieces of about 20 ms)
//
// Prints the pieces' checksum, so that the loop is not optimised away; the
// script times the run.
#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <thread>
#include <vector>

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

bool ParseCount(std::string_view text, unsigned& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc{} && end == text.data() + text.size() && out > 0;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned threads = 0;
  unsigned pieces = 384;
  if (argc < 2 || argc > 3 || !ParseCount(argv[1], threads) || (argc == 3 && !ParseCount(argv[2], pieces))) {
    std::fprintf(stderr, "usage: compute_ceiling THREADS [PIECES]\n");
    return 2;
  }
  std::atomic<unsigned> next{0};
  std::atomic<std::uint64_t> checksum{0};
  auto work = [&] {
    for (unsigned i; (i = next.fetch_add(1)) < pieces;) {
      checksum ^= Piece(i);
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
