// Search for the hardest-to-round arguments of ln, exp, arctan, sin and cos
// in the 48-bit real's format (40 significant bits, results rounded to
// nearest).
//
// For an argument x let F(x) = f(x) / ulp(f(x)), the value in units of the
// 40-bit ulp of the result; the rounding boundaries are the half-integers, and
// d(x) = distance of F(x) from the nearest half-integer, in [0, 1/2].
//
// Method. The arguments of one binade are x_i = x0 + i*h, h = ulp(x0), and a
// run of N consecutive ones is scanned with the degree-2 Taylor polynomial of
// G(i) = F(x0 + i*h) - 1/2 at i = 0, stepped by forward differences in 64-bit
// fixed point modulo 1 (2^64 units per ulp; only the fraction of G matters, so
// the integer part may wrap). A run is only scanned when f's result stays in
// one binade (one ulp) over it; otherwise, or when the run's error bound is
// above kMaxRunError, the run is halved. Runs of kDirectRun arguments or fewer
// are evaluated one argument at a time with MPFR.
//
// The error of the scanned value of G(i) against the exact one is bounded in
// verify/reference/local_polynomial.hpp, which the runs' coefficients come from.
// Every argument whose scanned |G(i) mod 1| is below T + bound is a candidate,
// and each candidate's d is computed again with MPFR at 256 bits; the cases
// with d < T are kept (an argument with d < T always becomes a candidate, as
// the scanned value is within the bound of the exact one).
//
// Sin and cos of huge arguments are searched by random sampling instead.
#include "verify/reference/local_polynomial.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using kluven::verify::polynomial::Evaluate;
using kluven::verify::polynomial::Fn;
using kluven::verify::polynomial::LocalPolynomial;

const char* FnName(Fn fn) {
  switch (fn) {
    case Fn::kLn: return "ln";
    case Fn::kExp: return "exp";
    case Fn::kArctan: return "arctan";
    case Fn::kSin: return "sin";
    case Fn::kCos: return "cos";
  }
  return "?";
}

constexpr int kFractionBits = 39;  // stored fraction bits of a 40-bit significand
constexpr std::uint64_t kBinadeSize = std::uint64_t{1} << kFractionBits;
constexpr int kPrecision = 256;             // confirming a candidate
constexpr std::uint64_t kDirectRun = 32;
constexpr double kMaxRunError = 0x1p-32;

// The argument sign * 2^exponent * (1 + m * 2^-39), exactly a double.
double Argument(int sign, int exponent, std::uint64_t m) {
  return sign * std::ldexp(1.0 + std::ldexp(static_cast<double>(m), -kFractionBits), exponent);
}

// The format's six bytes of a 40-bit double (exponent byte, fraction low to
// high, sign in the top bit of the last byte).
std::string FormatBytes(double value) {
  unsigned char b[6] = {};
  if (value != 0) {
    int exponent = 0;
    const double half = std::frexp(std::fabs(value), &exponent);
    const auto fraction = static_cast<std::uint64_t>(std::ldexp(2 * half - 1, kFractionBits));
    b[0] = static_cast<unsigned char>(exponent - 1 + 129);
    for (int i = 1; i <= 5; ++i) {
      b[i] = static_cast<unsigned char>(fraction >> (8 * (i - 1)));
    }
    if (value < 0) {
      b[5] = static_cast<unsigned char>(b[5] | 0x80U);
    }
  }
  char text[32];
  std::snprintf(text, sizeof text, "%02X %02X %02X %02X %02X %02X", b[0], b[1], b[2], b[3], b[4], b[5]);
  return text;
}

struct Case {
  double x;
  double log2_d;
  double result;  // f(x) rounded to 40 bits
};

// Per-thread MPFR scratch.
class Scratch {
 public:
  Scratch() {
    for (mpfr_ptr v : {x, y, t}) {
      mpfr_init2(v, kPrecision);
    }
    mpfr_init2(rounded, 40);
  }
  ~Scratch() {
    for (mpfr_ptr v : {x, y, t, rounded}) {
      mpfr_clear(v);
    }
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  mpfr_t x, y, t, rounded;
};

// d(x) of one argument at 256 bits; false for an exact result (no rounding).
bool Distance(Fn fn, double arg, Scratch& s, Case& out) {
  mpfr_set_d(s.x, arg, MPFR_RNDN);
  if (Evaluate(fn, s.y, s.x, MPFR_RNDN) == 0) {
    return false;
  }
  const mpfr_exp_t e = mpfr_get_exp(s.y);  // |y| in [2^(e-1), 2^e)
  mpfr_abs(s.t, s.y, MPFR_RNDN);
  mpfr_mul_2si(s.t, s.t, 40 - e, MPFR_RNDN);  // in [2^39, 2^40), exact
  mpfr_frac(s.t, s.t, MPFR_RNDN);
  mpfr_sub_d(s.t, s.t, 0.5, MPFR_RNDN);
  mpfr_abs(s.t, s.t, MPFR_RNDN);
  out.x = arg;
  out.log2_d = mpfr_zero_p(s.t) != 0 ? -1000.0 : std::log2(mpfr_get_d(s.t, MPFR_RNDN));
  mpfr_set(s.rounded, s.y, MPFR_RNDN);  // d > 2^-200, so one rounding is right
  out.result = mpfr_get_d(s.rounded, MPFR_RNDN);
  return true;
}

// The value of the fraction of `v` (any real) times 2^64, modulo 2^64.
std::uint64_t FixedPointModOne(mpfr_ptr v, mpfr_ptr scratch) {
  mpfr_floor(scratch, v);
  mpfr_sub(scratch, v, scratch, MPFR_RNDN);  // [0, 1), exact
  mpfr_mul_2ui(scratch, scratch, 64, MPFR_RNDN);
  mpfr_rint(scratch, scratch, MPFR_RNDN);
  if (mpfr_cmp_ui_2exp(scratch, 1, 64) >= 0) {
    return 0;
  }
  return static_cast<std::uint64_t>(mpfr_get_uj(scratch, MPFR_RNDN));
}

struct Scan {
  Fn fn;
  int sign;
  int exponent;  // arguments in sign * [2^exponent, 2^(exponent+1))
  std::uint64_t m_begin, m_end;
  double threshold;  // T, in ulps
  bool direct_only;  // every argument by MPFR (to check the scan against)
};

class Searcher {
 public:
  Searcher(const Scan& scan, Scratch& s, std::vector<Case>& found)
      : scan_(scan), s_(s), found_(found), polynomial_(scan.fn) {
    mpfr_init2(fraction_, LocalPolynomial::kCoefficientPrecision);
  }
  ~Searcher() { mpfr_clear(fraction_); }
  Searcher(const Searcher&) = delete;
  Searcher& operator=(const Searcher&) = delete;

  void Run(std::uint64_t m0, std::uint64_t n) {
    if (n <= kDirectRun || scan_.direct_only) {
      Direct(m0, n);
      return;
    }
    if (!ScanRun(m0, n)) {
      Run(m0, n / 2);
      Run(m0 + n / 2, n - n / 2);
    }
  }

  std::uint64_t direct_arguments = 0;

 private:
  double At(std::uint64_t m) const { return Argument(scan_.sign, scan_.exponent, m); }

  void Direct(std::uint64_t m0, std::uint64_t n) {
    direct_arguments += n;
    for (std::uint64_t i = 0; i < n; ++i) {
      Confirm(At(m0 + i));
    }
  }

  void Confirm(double arg) {
    Case c{};
    if (Distance(scan_.fn, arg, s_, c) && c.log2_d < std::log2(scan_.threshold)) {
      found_.push_back(c);
    }
  }

  // Scans the run if it is in one result binade and its error bound is below
  // kMaxRunError; false if not.
  bool ScanRun(std::uint64_t m0, std::uint64_t n) {
    const double x0 = At(m0);
    const double x_last = At(m0 + n - 1);
    const int ulp_exponent = static_cast<int>(polynomial_.BinadeOf(x0).exponent) - 40;
    const int h_exponent = scan_.exponent - kFractionBits;  // |h| = 2^h_exponent
    const double bound = polynomial_.RunError(x0, x_last, n, h_exponent, ulp_exponent);
    if (!(bound <= kMaxRunError) || !polynomial_.OneResultBinade(x0, x_last)) {
      return false;
    }
    polynomial_.Differences(x0, scan_.sign, h_exponent, ulp_exponent);
    std::uint64_t value = FixedPointModOne(polynomial_.D0(), fraction_);
    std::uint64_t step = FixedPointModOne(polynomial_.D1(), fraction_);
    const std::uint64_t step_change = FixedPointModOne(polynomial_.D2(), fraction_);

    // |G mod 1| < W  <=>  (G + W) mod 1 < 2W.
    const auto half_width = static_cast<std::uint64_t>(std::ldexp(scan_.threshold + bound, 64)) + 1;
    const std::uint64_t width = 2 * half_width;
    for (std::uint64_t i = 0; i < n; ++i) {
      if (value + half_width < width) {
        Confirm(At(m0 + i));
      }
      value += step;
      step += step_change;
    }
    return true;
  }

  const Scan& scan_;
  Scratch& s_;
  std::vector<Case>& found_;
  LocalPolynomial polynomial_;
  mpfr_t fraction_;
};

constexpr std::uint64_t kChunk = std::uint64_t{1} << 22;
constexpr std::uint64_t kFirstRun = std::uint64_t{1} << 18;

// Scans the arguments of `scan` with `threads` threads; returns the cases.
std::vector<Case> RunScan(const Scan& scan, int threads, std::uint64_t& direct) {
  std::atomic<std::uint64_t> next{scan.m_begin};
  std::mutex mutex;
  std::vector<Case> all;
  std::atomic<std::uint64_t> direct_total{0};
  auto work = [&] {
    Scratch s;
    std::vector<Case> found;
    Searcher searcher(scan, s, found);
    for (;;) {
      const std::uint64_t begin = next.fetch_add(kChunk);
      if (begin >= scan.m_end) {
        break;
      }
      const std::uint64_t end = std::min(begin + kChunk, scan.m_end);
      for (std::uint64_t m = begin; m < end; m += kFirstRun) {
        searcher.Run(m, std::min(kFirstRun, end - m));
      }
    }
    direct_total += searcher.direct_arguments;
    const std::lock_guard<std::mutex> lock(mutex);
    all.insert(all.end(), found.begin(), found.end());
  };
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back(work);
  }
  for (std::thread& t : pool) {
    t.join();
  }
  direct = direct_total;
  return all;
}

// Random arguments with exponents in [low, high] for sin or cos.
std::vector<Case> SampleHuge(Fn fn, int low, int high, std::uint64_t count, double threshold, int threads) {
  std::mutex mutex;
  std::vector<Case> all;
  auto work = [&](int t) {
    Scratch s;
    std::mt19937_64 engine(0x5eed0000U + static_cast<unsigned>(t));
    std::vector<Case> found;
    const std::uint64_t share = count / static_cast<std::uint64_t>(threads);
    for (std::uint64_t k = 0; k < share; ++k) {
      const int exponent = low + static_cast<int>(engine() % static_cast<std::uint64_t>(high - low + 1));
      const std::uint64_t m = engine() & (kBinadeSize - 1);
      Case c{};
      if (Distance(fn, Argument(1, exponent, m), s, c) && c.log2_d < std::log2(threshold)) {
        found.push_back(c);
      }
    }
    const std::lock_guard<std::mutex> lock(mutex);
    all.insert(all.end(), found.begin(), found.end());
  };
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back(work, t);
  }
  for (std::thread& t : pool) {
    t.join();
  }
  return all;
}

Fn ParseFn(const char* text) {
  for (Fn fn : {Fn::kLn, Fn::kExp, Fn::kArctan, Fn::kSin, Fn::kCos}) {
    if (std::strcmp(text, FnName(fn)) == 0) {
      return fn;
    }
  }
  std::fprintf(stderr, "unknown function %s\n", text);
  std::exit(2);
}

void Usage() {
  std::fprintf(stderr,
               "usage: search scan|direct FN SIGN EXPONENT M_BEGIN M_END [THREADS] [LOG2_T]\n"
               "         arguments SIGN * 2^EXPONENT * (1 + m 2^-39), M_BEGIN <= m < M_END\n"
               "         (M_END = 'all' for the whole binade, 2^39); 'direct' evaluates every\n"
               "         argument with MPFR, to check the scan\n"
               "       search sample FN EXP_LOW EXP_HIGH COUNT [THREADS] [LOG2_T]\n"
               "Prints one line per case with d < 2^LOG2_T (default -26):\n"
               "  FN BYTES(x) %%a(x) log2(d) BYTES(f(x) rounded)\n");
  std::exit(2);
}

std::uint64_t ParseCount(const char* text) {
  if (std::strcmp(text, "all") == 0) {
    return kBinadeSize;
  }
  return std::strtoull(text, nullptr, 0);
}

void Print(Fn fn, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    std::printf("%s %s %a %.2f %s\n", FnName(fn), FormatBytes(c.x).c_str(), c.x, c.log2_d,
                FormatBytes(c.result).c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    Usage();
  }
  const auto start = std::chrono::steady_clock::now();
  auto seconds = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  const bool direct = std::strcmp(argv[1], "direct") == 0;
  if ((std::strcmp(argv[1], "scan") == 0 || direct) && argc >= 7) {
    const int threads = argc > 7 ? std::min(8, std::atoi(argv[7])) : 8;
    const double threshold = std::ldexp(1.0, argc > 8 ? std::atoi(argv[8]) : -26);
    const Scan scan{ParseFn(argv[2]), std::atoi(argv[3]) < 0 ? -1 : 1, std::atoi(argv[4]), ParseCount(argv[5]),
                    ParseCount(argv[6]), threshold, direct};
    std::uint64_t by_mpfr = 0;
    std::vector<Case> cases = RunScan(scan, threads, by_mpfr);
    std::sort(cases.begin(), cases.end(), [](const Case& a, const Case& b) { return a.x < b.x; });
    Print(scan.fn, cases);
    const double count = static_cast<double>(scan.m_end - scan.m_begin);
    std::printf("# covered %s sign %d exponent %d m [%llu, %llu) = [%a, %a], %.0f arguments, %llu by MPFR alone,"
                " threshold 2^%g, %zu cases, %.1f s, %.3g arguments/s with %d threads\n",
                FnName(scan.fn), scan.sign, scan.exponent, static_cast<unsigned long long>(scan.m_begin),
                static_cast<unsigned long long>(scan.m_end), Argument(scan.sign, scan.exponent, scan.m_begin),
                Argument(scan.sign, scan.exponent, scan.m_end - 1), count, static_cast<unsigned long long>(by_mpfr),
                std::log2(threshold), cases.size(), seconds(), count / seconds(), threads);
    return 0;
  }
  if (std::strcmp(argv[1], "sample") == 0 && argc >= 6) {
    const int threads = argc > 6 ? std::min(8, std::atoi(argv[6])) : 8;
    const double threshold = std::ldexp(1.0, argc > 7 ? std::atoi(argv[7]) : -26);
    const Fn fn = ParseFn(argv[2]);
    const int low = std::atoi(argv[3]);
    const int high = std::atoi(argv[4]);
    const std::uint64_t count = ParseCount(argv[5]);
    std::vector<Case> cases = SampleHuge(fn, low, high, count, threshold, threads);
    std::sort(cases.begin(), cases.end(), [](const Case& a, const Case& b) { return a.x < b.x; });
    Print(fn, cases);
    std::printf("# sampled %s: %llu random arguments, exponents %d..%d (uniform exponent, uniform significand),"
                " threshold 2^%g, %zu cases, %.1f s, %.3g arguments/s with %d threads\n",
                FnName(fn), static_cast<unsigned long long>(count / static_cast<std::uint64_t>(threads) *
                                                            static_cast<std::uint64_t>(threads)),
                low, high, std::log2(threshold), cases.size(), seconds(), static_cast<double>(count) / seconds(),
                threads);
    return 0;
  }
  Usage();
}
