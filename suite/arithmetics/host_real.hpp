// A host floating-point type dressed for the kernel: every operation and
// maths function in the type itself, the functions those of `Maths`, found
// by argument-dependent lookup. Nothing wider is carried between steps.
#pragma once

#include <cmath>
#include <cstdint>

namespace kluven::suite {

// The standard library's overloads for float, double and long double.
struct StandardMaths {
  template <typename T> static T Sqrt(T x) { return std::sqrt(x); }
  template <typename T> static T Log(T x) { return std::log(x); }
  template <typename T> static T Exp(T x) { return std::exp(x); }
  template <typename T> static T Atan(T x) { return std::atan(x); }
  template <typename T> static T Sin(T x) { return std::sin(x); }
  template <typename T> static T Cos(T x) { return std::cos(x); }
};

template <typename T, typename Maths = StandardMaths>
struct HostReal {
  T value;

  constexpr explicit HostReal(std::int32_t integer) : value(static_cast<T>(integer)) {}
  static constexpr HostReal Of(T x) {
    HostReal r(0);
    r.value = x;
    return r;
  }

  friend HostReal operator+(HostReal a, HostReal b) { return Of(a.value + b.value); }
  friend HostReal operator*(HostReal a, HostReal b) { return Of(a.value * b.value); }
  friend HostReal operator/(HostReal a, HostReal b) { return Of(a.value / b.value); }
  friend HostReal sqrt(HostReal x) { return Of(Maths::Sqrt(x.value)); }
  friend HostReal ln(HostReal x) { return Of(Maths::Log(x.value)); }
  friend HostReal exp(HostReal x) { return Of(Maths::Exp(x.value)); }
  friend HostReal arctan(HostReal x) { return Of(Maths::Atan(x.value)); }
  friend HostReal sin(HostReal x) { return Of(Maths::Sin(x.value)); }
  friend HostReal cos(HostReal x) { return Of(Maths::Cos(x.value)); }
};

}  // namespace kluven::suite
