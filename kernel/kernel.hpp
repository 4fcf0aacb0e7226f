// The benchmark kernel: one chain of operations applied N times to an
// accumulator. With exact arithmetic every iteration gives back its input
// plus one (sqrt(A*A) = A, exp(ln A) = A, tan(arctan A) = A), so the
// distance of the result from N + 1 is the accumulated error of the number
// type's arithmetic and elementary functions.
//
// The kernel names no particular number type. Its maths functions are found
// by overload: `sqrt`, `ln`, `exp`, `arctan`, `sin` and `cos` by
// argument-dependent lookup for class types, and the overloads below for
// double. Every intermediate is a value of the number type, so nothing wider
// than the type is carried from one step to the next.
#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace kluven {

// The programs' N: the iterations of one run.
inline constexpr std::int32_t kKernelIterations = 2500;

inline double ln(double x) { return std::log(x); }
inline double arctan(double x) { return std::atan(x); }

// sin(x) / cos(x); cos is evaluated first and is the divisor. A number type
// whose `SinCos(x)` (found by argument-dependent lookup) gives both from one
// reduction of x, each as sin and cos give it, has them from there. Declared
// inline for the compiler's larger inlining limit, so that RunKernel's call
// through a pointer to it is inlined where the pointer is known.
template <typename RealT>
inline RealT Tangent(RealT x) {
  if constexpr (requires { SinCos(x).sine / SinCos(x).cosine; }) {
    const auto both = SinCos(x);
    return both.sine / both.cosine;
  } else {
    using std::cos;
    using std::sin;
    const RealT divisor = cos(x);
    const RealT dividend = sin(x);
    return dividend / divisor;
  }
}

// Runs the chain n times (n >= 1) from `start` and returns the final
// accumulator. The tangent step is `tangentFn`; the number type is taken from
// `start` alone, so an overloaded name such as `kluven::Tangent` can be passed.
// This is the programs' loop, kept as it is for their speed; IterateKernel
// below is the same chain with an observer, and gives the same values.
template <typename RealT>
RealT RunKernel(std::int32_t n, RealT start, std::type_identity_t<RealT (*)(RealT)> tangentFn) {
  using std::exp;
  using std::sqrt;
  const RealT one = RealT(1);
  RealT a = start;
  std::int32_t i = 1;
  for (;;) {
    const RealT s = a * a;
    const RealT r = sqrt(s);
    const RealT l = ln(r);
    const RealT e = exp(l);
    const RealT t = arctan(e);
    const RealT u = tangentFn(t);
    a = u + one;
    if (i == n) {
      break;
    }
    ++i;
  }
  return a;
}

// The chain's operations. An iteration performs them in this order but for
// cos, which Tangent forms before sin.
enum class KernelStep { Square, Sqrt, Ln, Exp, Arctan, Sin, Cos, Divide, PlusOne };

// The operation of `step` on its operands (y is x again for a function).
template <typename RealT>
RealT ApplyKernelStep(KernelStep step, const RealT& x, const RealT& y) {
  using std::cos;
  using std::exp;
  using std::sin;
  using std::sqrt;
  switch (step) {
    case KernelStep::Square:
      return x * y;
    case KernelStep::Sqrt:
      return sqrt(x);
    case KernelStep::Ln:
      return ln(x);
    case KernelStep::Exp:
      return exp(x);
    case KernelStep::Arctan:
      return arctan(x);
    case KernelStep::Sin:
      return sin(x);
    case KernelStep::Cos:
      return cos(x);
    case KernelStep::Divide:
      return x / y;
    case KernelStep::PlusOne:
      break;
  }
  return x + y;
}

// The observer of an iteration that nobody watches; it compiles to nothing.
struct NoKernelObserver {
  template <typename RealT>
  void operator()(KernelStep, RealT&, const RealT&, const RealT&) const {}
};

// One iteration of RunKernel with Tangent from `a`: each step's result goes
// to `observe(step, result, x, y)` with its operands, and the chain goes on
// with the result as `observe` leaves it.
template <typename RealT, typename Observer = NoKernelObserver>
RealT IterateKernel(const RealT& a, Observer&& observe = {}) {
  const auto step = [&observe](KernelStep s, const RealT& x, const RealT& y) {
    RealT result = ApplyKernelStep(s, x, y);
    observe(s, result, x, y);
    return result;
  };
  const RealT square = step(KernelStep::Square, a, a);
  const RealT root = step(KernelStep::Sqrt, square, square);
  const RealT logarithm = step(KernelStep::Ln, root, root);
  const RealT power = step(KernelStep::Exp, logarithm, logarithm);
  const RealT angle = step(KernelStep::Arctan, power, power);
  const RealT cosine = step(KernelStep::Cos, angle, angle);
  const RealT sine = step(KernelStep::Sin, angle, angle);
  const RealT tangent = step(KernelStep::Divide, sine, cosine);
  return step(KernelStep::PlusOne, tangent, RealT(1));
}

}  // namespace kluven
