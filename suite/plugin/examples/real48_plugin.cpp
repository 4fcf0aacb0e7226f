// The project's 48-bit real through the plugin interface: the built-in
// real48's figures in every column but time. Its faults end the run from
// inside the library, as the built-in real48's do.
#include "kluven/arithmetic_plugin.h"
#include "real48/real48.hpp"

#include <cstdio>
#include <new>

namespace {

using kluven::Real48;

Real48 Value(const void* x) { return *static_cast<const Real48*>(x); }
int Set(void* result, Real48 x) {
  new (result) Real48(x);
  return 0;
}

int FromInt(void* r, std::int32_t x) { return Set(r, Real48(x)); }
int FromDouble(void* r, double x) { return Set(r, Real48::FromDouble(x)); }
int Add(void* r, const void* a, const void* b) { return Set(r, Value(a) + Value(b)); }
int Subtract(void* r, const void* a, const void* b) { return Set(r, Value(a) - Value(b)); }
int Multiply(void* r, const void* a, const void* b) { return Set(r, Value(a) * Value(b)); }
int Divide(void* r, const void* a, const void* b) { return Set(r, Value(a) / Value(b)); }
int Sqrt(void* r, const void* x) { return Set(r, sqrt(Value(x))); }
int Log(void* r, const void* x) { return Set(r, ln(Value(x))); }
int Exp(void* r, const void* x) { return Set(r, exp(Value(x))); }
int Atan(void* r, const void* x) { return Set(r, arctan(Value(x))); }
int Sin(void* r, const void* x) { return Set(r, sin(Value(x))); }
int Cos(void* r, const void* x) { return Set(r, cos(Value(x))); }
// The double is exact, so its "%a" is.
int ExactText(char* text, std::size_t capacity, const void* x) {
  const int length = std::snprintf(text, capacity, "%a", Value(x).ToDouble());
  return length >= 0 && static_cast<std::size_t>(length) < capacity ? 0 : KLUVEN_ARITHMETIC_INVALID_OPERATION;
}

}  // namespace

const kluven_arithmetic kluven_arithmetic_plugin = {
    KLUVEN_ARITHMETIC_ABI_VERSION,
    "real48-plugin",
    40,
    sizeof(Real48),
    alignof(Real48),
    FromInt,
    FromDouble,
    Add,
    Subtract,
    Multiply,
    Divide,
    Sqrt,
    Log,
    Exp,
    Atan,
    Sin,
    Cos,
    ExactText,
};
