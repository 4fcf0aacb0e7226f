// kluven_plain: the kernel in double precision, untimed, one printed value.
//
// 2499 passes of the chain from A = 1 with the maths library's own tangent,
// then q = A / 2500, formed in extended and rounded to double, printed with
// 14 decimals. The exit status is the print's character count: 22 for any q
// from 0 to below 10.
#include "crt/run_time.hpp"
#include "plain_kernel.hpp"

#include <cstdint>

int main() {
  kluven::crt::StartRunTime("kluven_plain");

  const std::int16_t LoopLimit = 2500;
  const double A = kluven::RunPlainKernel(LoopLimit);
  const double q = static_cast<double>(static_cast<long double>(A) / LoopLimit);

  const int printed = kluven::crt::printf("\na = %15.14f\n", q);
  return kluven::crt::ExitRunTime(printed);
}
