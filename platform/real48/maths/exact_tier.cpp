// The exact tier (exact_tier.hpp): fixed-point series in BigNumber.
//
// A value is carried as a magnitude M and a sign, worth M * 2^-F with F
// fractional bits; "units" are 2^-F. Every operation truncates, so each has
// an error below one unit, and each function adds up its errors in units as
// it goes (the comments give the account; the code keeps the same sum in
// `err`, rounded up generously). The decision (DecideRounding) then asks
// whether the interval [M - err, M + err] holds a rounding boundary.
//
// The working precision is F = p + 200 with p = 128, 256, 512, ...: the 200
// bits hold every argument of the format exactly (its lowest bit is at least
// 2^-167) and leave room for results as small as 2^-128 and for the
// error's growth, so that each round's relative error is below 2^-(p - 40).
#include "real48/maths/exact_tier.hpp"

#include <bit>
#include <cstdint>

#include "real48/maths/big_number.hpp"
#include "real48/maths/exact_tier_steps.hpp"

namespace kluven::real48_detail {

namespace {

struct Fixed {
  BigNumber magnitude;
  bool negative = false;
};

Fixed Sum(const Fixed& a, const Fixed& b) {
  if (a.negative == b.negative) {
    return {a.magnitude + b.magnitude, a.negative};
  }
  if (a.magnitude < b.magnitude) {
    return {b.magnitude - a.magnitude, b.negative};
  }
  return {a.magnitude - b.magnitude, a.negative};
}

// a - b, or zero when the truncations made b the larger (a difference that
// small is then within the error bound, and zero is never decided).
BigNumber Difference(const BigNumber& a, const BigNumber& b) { return a < b ? BigNumber() : a - b; }

Fixed Negated(Fixed a) {
  a.negative = !a.negative;
  return a;
}

// x = significand * 2^exponent with a 40-bit significand (x != 0, a value of
// the format).
struct Argument {
  std::uint64_t significand;
  int exponent;
  bool negative;
};

Argument Decompose(double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const std::uint64_t significand53 = (bits & 0x000FFFFFFFFFFFFFU) | (std::uint64_t{1} << 52);
  const int biased = static_cast<int>((bits >> 52) & 0x7FFU);
  return {significand53 >> 13, biased - 1023 - 39, (bits >> 63) != 0};
}

// x in units of 2^-f, exactly (f + exponent >= 0 for every value when f >= 167).
BigNumber Scaled(const Argument& a, int f) { return BigNumber(a.significand).ShiftedLeft(a.exponent + f); }

// The sum of the series c - c^3/3 + c^5/5 - ... (alternating) or
// c + c^3/3 + c^5/5 + ... for a first power c and a step p -> p * c^2, with
// the number of terms taken. With c^2 <= 1/4 and c within one unit: when
// the step multiplies by an exact ratio, each power is truncated once (one
// unit, plus the previous power's error times c^2, so below 4/3 units) and
// each quotient by 2k+1 once more: every term within 3 units, the tail after
// the last nonzero power below 4/3: 3 * terms + 2 units. When the step
// multiplies by a computed c^2 within 2 units, each power gains at most
// 2 units more (the power is at most 1): 5 * terms + 2. The alternating sum
// is positive (its terms decrease).
template <typename Step>
BigNumber OddPowerSeries(const BigNumber& c, Step timesSquare, bool alternating, int& terms) {
  BigNumber positive;
  BigNumber negative;
  BigNumber power = c;
  terms = 0;
  for (std::uint64_t k = 0; !power.IsZero(); ++k, ++terms) {
    const BigNumber term = power.DividedBySmall(2 * k + 1);
    if (alternating && (k & 1U) != 0) {
      negative = negative + term;
    } else {
      positive = positive + term;
    }
    power = timesSquare(power);
  }
  return Difference(positive, negative);
}

// ln 2 = 2 atanh(1/3) and pi/4 = 4 arctan(1/5) - arctan(1/239), each
// computed with 32 more bits and cut: error below 2 units (the series'
// 3 * terms + 2 units of 2^-(f+32) are far below one unit of 2^-f, and the
// cut adds one).
BigNumber LnTwo(int f) {
  int terms = 0;
  const BigNumber atanhThird = OddPowerSeries(
      BigNumber::PowerOfTwo(f + 32).DividedBySmall(3), [](const BigNumber& p) { return p.DividedBySmall(9); }, false,
      terms);
  return atanhThird.ShiftedLeft(1).ShiftedRight(32);
}

BigNumber ArctanOfReciprocal(std::uint64_t n, int f) {
  int terms = 0;
  return OddPowerSeries(
      BigNumber::PowerOfTwo(f).DividedBySmall(n), [n](const BigNumber& p) { return p.DividedBySmall(n * n); }, true,
      terms);
}

BigNumber QuarterPi(int f) {
  return (ArctanOfReciprocal(5, f + 32).TimesSmall(4) - ArctanOfReciprocal(239, f + 32)).ShiftedRight(32);
}

// 2^e as a double, for results of the format (|e| < 1000).
double PowerOfTwoDouble(int e) { return std::bit_cast<double>(static_cast<std::uint64_t>(e + 1023) << 52); }

// The 40-bit rounding of (M +- err) * 2^-g when every value in the interval
// has the same rounding. Around a power of two 2^b (M - err below it, M + err
// at or above) the rounding is 2^b itself, the interval being far narrower
// than the spacing there. Otherwise, with n the bit length of M, the 40-bit
// values are the multiples of 2^(n-40) and the boundaries the odd multiples
// of 2^(n-41): both ends must give the same index (M + 2^(n-41)) / 2^(n-40).
bool DecideRounding(const Fixed& value, std::uint64_t err, int g, double& out) {
  const BigNumber error(err);
  if (!(error < value.magnitude)) {
    return false;
  }
  const BigNumber low = value.magnitude - error;
  const BigNumber high = value.magnitude + error;
  const int n = high.BitLength();
  if (n < 64 + 41) {  // not enough bits to speak of: more precision
    return false;
  }
  double magnitude = 0;
  if (low.BitLength() != n) {
    if (error.BitLength() > n - 44) {
      return false;
    }
    magnitude = PowerOfTwoDouble(n - 1 - g);
  } else {
    const BigNumber half = BigNumber::PowerOfTwo(n - 41);
    const BigNumber lowIndex = (low + half).ShiftedRight(n - 40);
    const BigNumber highIndex = (high + half).ShiftedRight(n - 40);
    if (!(lowIndex == highIndex)) {
      return false;
    }
    // index <= 2^40, exact in a double; the scaling is exact.
    magnitude = static_cast<double>(lowIndex.BitsFrom(0)) * PowerOfTwoDouble(n - 40 - g);
  }
  out = value.negative ? -magnitude : magnitude;
  return true;
}

// The working precision: F = p + kReserve fractional bits, p = kFirstPrecision,
// then doubled each round.
constexpr int kFirstPrecision = 128;
constexpr int kReserve = 200;

// Ziv's loop: evaluate at p = firstPrecision, twice that, ... until the
// rounding is decided; `rounds` counts the evaluations.
template <typename Evaluate>
double DecideByDoubling(Evaluate evaluate, int firstPrecision, int reserve, int& rounds) {
  rounds = 0;
  for (int p = firstPrecision;; p *= 2) {
    ++rounds;
    std::uint64_t err = 0;
    int g = 0;
    const Fixed value = evaluate(p + reserve, err, g);
    double out = 0;
    if (DecideRounding(value, err, g, out)) {
      return out;
    }
  }
}

// exp x = 2^k exp(r), r = x - k ln2 with k the integer nearest x / ln2, so
// |r| <= ln2/2 + 2^-40 < 0.35. exp(r) = exp(r/2^8)^(2^8): Taylor for
// exp(u), |u| < 2^-9, then eight squarings.
Fixed ExpFixed(double x, int f, std::uint64_t& err, int& g) {
  const Argument a = Decompose(x);
  const double nearest = x * 1.4426950408889634;
  const auto k = static_cast<std::int64_t>(nearest < 0 ? nearest - 0.5 : nearest + 0.5);
  const std::uint64_t absK = static_cast<std::uint64_t>(k < 0 ? -k : k);
  // r: x exact, k ln2 within 2|k| <= 260 units.
  const Fixed r = Sum({Scaled(a, f), a.negative}, {LnTwo(f).TimesSmall(absK), k >= 0});
  // u = r / 2^8: within 260/256 + 1 < 3 units.
  const Fixed u = {r.magnitude.ShiftedRight(8), r.negative};
  // Taylor: term_n = term_(n-1) * |u| / n: two truncations a step, the
  // previous term's error times |u| / n < 2^-9, and u's 3 units times the
  // previous term (at most 1) / n: each term within 5.1 units; the tail
  // after the last nonzero term below one unit: 6 * terms + 4.
  BigNumber positive = BigNumber::PowerOfTwo(f);
  BigNumber negative;
  BigNumber term = BigNumber::PowerOfTwo(f);
  std::uint64_t terms = 0;
  for (std::uint64_t n = 1; !term.IsZero(); ++n, ++terms) {
    term = (term * u.magnitude).ShiftedRight(f).DividedBySmall(n);
    if (u.negative && (n & 1U) != 0) {
      negative = negative + term;
    } else {
      positive = positive + term;
    }
  }
  BigNumber e = Difference(positive, negative);
  std::uint64_t error = 6 * terms + 4;
  // Squaring v (v < 1.42 throughout) with error d gives error
  // 2 v d + d^2 + 1 < 3 d + 1 (d << 1): eight squarings multiply the error
  // by at most 3^8 = 6561 and add less than 3^8 units.
  for (int i = 0; i < 8; ++i) {
    e = (e * e).ShiftedRight(f);
    error = 3 * error + 1;
  }
  err = error;
  g = f - static_cast<int>(k);  // exp x = e * 2^(k - f)
  return {e, false};
}

// ln x = e ln2 + ln m, x = m 2^e, m in [1, 2): ln m = 2 atanh(z) with
// z = (m - 1)/(m + 1) in [0, 1/3), a quotient of two integers.
Fixed LnFixed(double x, int f, std::uint64_t& err, int& g) {
  const Argument a = Decompose(x);
  const int e = a.exponent + 39;
  const std::uint64_t m = a.significand;  // m / 2^39
  const std::uint64_t one = std::uint64_t{1} << 39;
  // z within one unit (one truncating division); z^2 within 1 + 2/3 units.
  const BigNumber z = BigNumber(m - one).ShiftedLeft(f).DividedBySmall(m + one);
  const BigNumber z2 = (z * z).ShiftedRight(f);
  int terms = 0;
  // The series with a computed c^2 <= 1/9: 5 * terms + 2, doubled.
  const BigNumber lnM =
      OddPowerSeries(z, [&](const BigNumber& p) { return (p * z2).ShiftedRight(f); }, false, terms).ShiftedLeft(1);
  // |e| ln2 within 2 |e| <= 256 units.
  const Fixed result = Sum({LnTwo(f).TimesSmall(static_cast<std::uint64_t>(e < 0 ? -e : e)), e < 0}, {lnM, false});
  err = 2 * (5 * static_cast<std::uint64_t>(terms) + 2) + 256 + 1;
  g = f;
  return result;
}

// arctan |x| = arctan(c) + arctan(t') with t = |x| (or 1/|x| when |x| > 1,
// then arctan |x| = pi/2 - arctan t), c = j/8 the nearest eighth to t and
// t' = (t - c)/(1 + c t), |t'| <= 1/16: a quotient of two integers below
// 2^47 (for j = 0, t' = t, exact or one division).
Fixed ArctanFixed(double x, int f, std::uint64_t& err, int& g) {
  const Argument a = Decompose(x);
  const double magnitude = x < 0 ? -x : x;
  const bool reciprocal = magnitude > 1;
  const double t = reciprocal ? 1 / magnitude : magnitude;
  const auto j = static_cast<std::uint64_t>(8 * t + 0.5);  // 0..8
  // Exponent of t's integer form: t = s / 2^w (or 2^w / s for 1/|x|).
  const std::uint64_t s = a.significand;
  const int w = -a.exponent;
  Fixed reduced;
  if (j == 0) {
    reduced.magnitude = reciprocal ? BigNumber::PowerOfTwo(f + w).DividedBySmall(s) : Scaled(a, f);
  } else {
    // t = s/2^w: t' = (8 s - j 2^w) / (8 2^w + j s);
    // t = 2^w/s:  t' = (8 2^w - j s) / (8 s + j 2^w).  w <= 43 when j > 0.
    const std::uint64_t pow = std::uint64_t{1} << w;
    const std::uint64_t up = reciprocal ? 8 * pow : 8 * s;
    const std::uint64_t down = reciprocal ? j * s : j * pow;
    const std::uint64_t divisor = reciprocal ? 8 * s + j * pow : 8 * pow + j * s;
    reduced.negative = up < down;
    reduced.magnitude = BigNumber(reduced.negative ? down - up : up - down).ShiftedLeft(f).DividedBySmall(divisor);
  }
  // arctan t' (t' within one unit, t'^2 <= 1/256 within 1 + 1/8 units):
  // 5 * terms + 2 units.
  const BigNumber t2 = (reduced.magnitude * reduced.magnitude).ShiftedRight(f);
  int terms = 0;
  const Fixed arctanReduced = {
      OddPowerSeries(reduced.magnitude, [&](const BigNumber& p) { return (p * t2).ShiftedRight(f); }, true, terms),
      reduced.negative};
  std::uint64_t error = 5 * static_cast<std::uint64_t>(terms) + 3;
  // arctan(j/8): pi/4 for j = 8; the series in (j/8)^2 <= 1/4 for j <= 4;
  // pi/4 - arctan((8-j)/(8+j)) for j = 5..7, the series in ((8-j)/(8+j))^2.
  // Each within 3 * terms + 2 (+ 2 for pi/4).
  BigNumber arctanC;
  if (j == 8) {
    arctanC = QuarterPi(f);
    error += 2;
  } else if (j >= 1 && j <= 4) {
    arctanC = OddPowerSeries(
        BigNumber(j).ShiftedLeft(f - 3), [j](const BigNumber& p) { return p.TimesSmall(j * j).ShiftedRight(6); },
        true, terms);
    error += 3 * static_cast<std::uint64_t>(terms) + 2;
  } else if (j >= 5) {
    const std::uint64_t num = 8 - j;
    const std::uint64_t den = 8 + j;
    const BigNumber complement = OddPowerSeries(
        BigNumber(num).ShiftedLeft(f).DividedBySmall(den),
        [num, den](const BigNumber& p) { return p.TimesSmall(num * num).DividedBySmall(den * den); }, true, terms);
    arctanC = Difference(QuarterPi(f), complement);
    error += 3 * static_cast<std::uint64_t>(terms) + 4;
  }
  Fixed result = Sum({arctanC, false}, arctanReduced);
  if (reciprocal) {
    result = Sum({QuarterPi(f).ShiftedLeft(1), false}, Negated(result));
    error += 4;
  }
  result.negative = a.negative;
  err = error;
  g = f;
  return result;
}

// sin and cos: r = |x| mod pi/2 with pi/2 to f + 140 bits, so that the
// quotient (below 2^128) times pi/2's error of 4 units of 2^-(f+140) stays
// below 2^-(f+10); quadrant = quotient mod 4; then the Taylor series of sin r
// and cos r, 0 <= r < pi/2.
Fixed SinOrCosFixed(double x, bool cosine, int f, std::uint64_t& err, int& g) {
  const Argument a = Decompose(x);
  const int wide = f + 140;
  const BigNumber halfPi = QuarterPi(wide).ShiftedLeft(1);
  unsigned quadrant = 0;
  // x = s 2^e: (s 2^(e + wide)) mod (pi/2 2^wide); s < pi/2 2^wide.
  const BigNumber r = BigNumber(a.significand).ScaledRemainder(a.exponent + wide, halfPi, quadrant).ShiftedRight(140);
  // r within 2 units. r^2 within 1 + 2 r 2 < 8 units.
  const BigNumber r2 = (r * r).ShiftedRight(f);
  // sin x = sin r, cos r, -sin r, -cos r in quadrants 0..3; cos x = the same
  // one quadrant on. sin is odd, cos even.
  const unsigned q = (quadrant + (cosine ? 1U : 0U)) & 3U;
  const bool useCos = (q & 1U) != 0;
  bool negative = q >= 2;
  if (!cosine && a.negative) {
    negative = !negative;
  }
  // Taylor: term_n = term_(n-2) r^2 / ((n-1) n). With r^2 < 2.47 the factor
  // r^2/((n-1)n) is below 1.24 at n = 2 and below 0.42 after, so a term's
  // error (its own 3 truncations plus the previous error times that factor
  // plus term * 8 units / r^2-relative) stays below 16 units: 16 per term,
  // plus the tail below one unit.
  BigNumber positive = useCos ? BigNumber::PowerOfTwo(f) : r;
  BigNumber negativeSum;
  BigNumber term = positive;
  std::uint64_t terms = 0;
  for (std::uint64_t n = useCos ? 2 : 3; !term.IsZero(); n += 2, ++terms) {
    term = (term * r2).ShiftedRight(f).DividedBySmall((n - 1) * n);
    if (((n / 2) & 1U) != 0) {
      negativeSum = negativeSum + term;
    } else {
      positive = positive + term;
    }
  }
  err = 16 * (terms + 1) + 4;
  g = f;
  return {Difference(positive, negativeSum), negative};
}

Fixed Evaluate(ExactFunction function, double x, int f, std::uint64_t& err, int& g) {
  switch (function) {
    case ExactFunction::kLn:
      return LnFixed(x, f, err, g);
    case ExactFunction::kExp:
      return ExpFixed(x, f, err, g);
    case ExactFunction::kArctan:
      return ArctanFixed(x, f, err, g);
    case ExactFunction::kSin:
      return SinOrCosFixed(x, false, f, err, g);
    case ExactFunction::kCos:
      return SinOrCosFixed(x, true, f, err, g);
  }
  return {};
}

double DecideFrom(ExactFunction function, double x, int firstPrecision, int reserve, int& rounds) {
  return DecideByDoubling(
      [function, x](int f, std::uint64_t& err, int& g) { return Evaluate(function, x, f, err, g); }, firstPrecision,
      reserve, rounds);
}

}  // namespace

double LnExactly(double x) {
  int rounds = 0;
  return DecideFrom(ExactFunction::kLn, x, kFirstPrecision, kReserve, rounds);
}

double ExpExactly(double x) {
  int rounds = 0;
  return DecideFrom(ExactFunction::kExp, x, kFirstPrecision, kReserve, rounds);
}

double ArctanExactly(double x) {
  int rounds = 0;
  return DecideFrom(ExactFunction::kArctan, x, kFirstPrecision, kReserve, rounds);
}

double SinExactly(double x) {
  int rounds = 0;
  return DecideFrom(ExactFunction::kSin, x, kFirstPrecision, kReserve, rounds);
}

double CosExactly(double x) {
  int rounds = 0;
  return DecideFrom(ExactFunction::kCos, x, kFirstPrecision, kReserve, rounds);
}

ExactApproximation EvaluateExactly(ExactFunction function, double x, int f) {
  ExactApproximation a;
  const Fixed value = Evaluate(function, x, f, a.err, a.g);
  a.magnitude = value.magnitude;
  a.negative = value.negative;
  return a;
}

bool DecideRoundingOf(const ExactApproximation& a, double& out) {
  return DecideRounding({a.magnitude, a.negative}, a.err, a.g, out);
}

ExactDecision DecideExactly(ExactFunction function, double x, int firstPrecision, int reserve) {
  ExactDecision d;
  d.value = DecideFrom(function, x, firstPrecision, reserve, d.rounds);
  return d;
}

}  // namespace kluven::real48_detail
