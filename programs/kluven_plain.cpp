// kluven_plain: the kernel in double precision, untimed, one printed value.
//
// 2499 passes of the chain from A = 1 with the maths library's own tangent,
// then A / 2500 printed with 14 decimals; the exit status is the print's
// character count (22 for any value from 0 to below 10).
//
// The floating-point unit computes at extended precision: the square is
// formed in extended and rounded to double as the argument of sqrt; every
// function result is rounded to double when passed on, except the tangent,
// which stays extended until the sum u + 1.0 is rounded once, to double, when
// stored in A. Where long double is no wider than double these roundings are
// plain double operations.
#include "crt/math.hpp"
#include "crt/run_time.hpp"

#include <cstdint>

int main() {
  kluven::crt::StartRunTime("kluven_plain");

  const std::int16_t LoopLimit = 2500;
  double A = 1.0;
  std::int16_t counter = 1;
  while (counter < LoopLimit) {
    const double s = static_cast<double>(static_cast<long double>(A) * A);
    const double r = static_cast<double>(kluven::crt::sqrt(s));
    const double l = static_cast<double>(kluven::crt::log(r));
    const double e = static_cast<double>(kluven::crt::exp(l));
    const double t = static_cast<double>(kluven::crt::atan(e));
    const long double u = kluven::crt::tan(t);
    A = static_cast<double>(u + 1.0);
    ++counter;
  }
  const double q = static_cast<double>(static_cast<long double>(A) / LoopLimit);

  const int printed = kluven::crt::printf("\na = %15.14f\n", q);
  return kluven::crt::ExitRunTime(printed);
}
