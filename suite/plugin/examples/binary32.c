/* A number type of its own, written from the header alone: IEEE binary32
 * in the C library's float functions. */
#include <kluven/arithmetic_plugin.h>

#include <math.h>
#include <stdio.h>

static float value(const void* x) { return *(const float*)x; }
static int set(void* result, float x) {
  *(float*)result = x;
  /* The value is stored either way. An infinity of either sign is the fault: 1e39 is past the
     largest float, about 3.4e38, so from_double reports overflow for it. */
  return isinf(x) ? KLUVEN_ARITHMETIC_OVERFLOW : 0;
}

/* Beyond 24 bits the conversion rounds: 16777217 becomes 16777216. */
static int from_int(void* r, int32_t x) { return set(r, (float)x); }
static int from_double(void* r, double x) { return set(r, (float)x); }
static int add(void* r, const void* a, const void* b) { return set(r, value(a) + value(b)); }
static int subtract(void* r, const void* a, const void* b) { return set(r, value(a) - value(b)); }
static int multiply(void* r, const void* a, const void* b) { return set(r, value(a) * value(b)); }
static int divide(void* r, const void* a, const void* b) {
  /* Tested before dividing, because 1/0 would give an infinity that set reports as overflow. A
     divisor of -0 compares equal to 0 and counts too; on this fault the result is not written. */
  return value(b) == 0 ? KLUVEN_ARITHMETIC_DIVISION_BY_ZERO : set(r, value(a) / value(b));
}
static int root(void* r, const void* x) { return set(r, sqrtf(value(x))); }
static int logarithm(void* r, const void* x) { return set(r, logf(value(x))); }
static int power(void* r, const void* x) { return set(r, expf(value(x))); }
static int arctangent(void* r, const void* x) { return set(r, atanf(value(x))); }
static int sine(void* r, const void* x) { return set(r, sinf(value(x))); }
static int cosine(void* r, const void* x) { return set(r, cosf(value(x))); }
/* "%a" of a float widened to double: exact. */
static int exact_text(char* text, size_t capacity, const void* x) {
  /* snprintf returns the length it needed without the NUL, so a length equal to capacity means the
     text was cut. */
  return snprintf(text, capacity, "%a", (double)value(x)) < (int)capacity ? 0 : KLUVEN_ARITHMETIC_INVALID_OPERATION;
}

/* 24 bits are the 23 stored ones and the implied leading one. */
const struct kluven_arithmetic kluven_arithmetic_plugin = {
    .abi_version = KLUVEN_ARITHMETIC_ABI_VERSION,
    .name = "binary32",
    .precision_bits = 24,
    .value_size = sizeof(float),
    .value_alignment = _Alignof(float),
    .from_int = from_int,
    .from_double = from_double,
    .add = add,
    .subtract = subtract,
    .multiply = multiply,
    .divide = divide,
    .sqrt = root,
    .log = logarithm,
    .exp = power,
    .atan = arctangent,
    .sin = sine,
    .cos = cosine,
    .exact_text = exact_text,
};
