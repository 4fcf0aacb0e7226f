/* A double through the plugin interface's own-type table, with one fault of
 * a plugin chosen when it is compiled (see plugin_tests.cmake). */
#include <kluven/arithmetic_plugin.h>

#include <math.h>
#include <stdio.h>

#ifndef PLUGIN_NAME
#define PLUGIN_NAME "test-double"
#endif
#ifndef PLUGIN_ABI
/* Overriding this changes what the table declares; the functions below stay the same. */
#define PLUGIN_ABI KLUVEN_ARITHMETIC_ABI_VERSION
#endif
#ifndef PLUGIN_PRECISION
#define PLUGIN_PRECISION 53
#endif
#ifndef PLUGIN_SIZE
/* Size and alignment overrides alter the declared layout alone: value and set still read and write
   a whole double through the pointers they get. */
#define PLUGIN_SIZE sizeof(double)
#endif
#ifndef PLUGIN_ALIGNMENT
#define PLUGIN_ALIGNMENT _Alignof(double)
#endif

static double value(const void* x) { return *(const double*)x; }
/* The conversions, operations and functions from from_int to cosine all store through here, so one
   compiled-in limit applies to each of them. exact_text does not store a number and bypasses it. */
static int set(void* result, double x) {
#ifdef PLUGIN_OVERFLOW_ABOVE
  /* The test is strict and leaves the result unwritten on overflow. With a limit of 100, 100 is
     stored, while -101 and infinity are refused; NaN compares false and is stored. */
  if (fabs(x) > PLUGIN_OVERFLOW_ABOVE) {
    return KLUVEN_ARITHMETIC_OVERFLOW;
  }
#endif
  *(double*)result = x;
  return 0;
}

static int from_int(void* r, int32_t x) { return set(r, x); }
static int from_double(void* r, double x) { return set(r, x); }
static int add(void* r, const void* a, const void* b) { return set(r, value(a) + value(b)); }
static int subtract(void* r, const void* a, const void* b) { return set(r, value(a) - value(b)); }
static int multiply(void* r, const void* a, const void* b) { return set(r, value(a) * value(b)); }
static int divide(void* r, const void* a, const void* b) { return set(r, value(a) / value(b)); }
static int root(void* r, const void* x) { return set(r, sqrt(value(x))); }
static int logarithm(void* r, const void* x) {
#ifdef PLUGIN_WRONG_LN
  /* The step is towards positive infinity whatever the sign, so log(1) gives the smallest positive
     subnormal instead of 0. */
  return set(r, nextafter(log(value(x)), INFINITY)); /* one ulp high, then rounded as ever */
#else
  return set(r, log(value(x)));
#endif
}
static int power(void* r, const void* x) { return set(r, exp(value(x))); }
static int arctangent(void* r, const void* x) { return set(r, atan(value(x))); }
#ifndef PLUGIN_NULL_SIN
/* Compiled out together with its table entry, which would otherwise leave an unused static
   function. */
static int sine(void* r, const void* x) { return set(r, sin(value(x))); }
#endif
static int cosine(void* r, const void* x) { return set(r, cos(value(x))); }
static int exact_text(char* text, size_t capacity, const void* x) {
#if defined(PLUGIN_DECIMAL_TEXT)
  /* Three decimals and a trailing word: 2.5 becomes "2.500 units", which strtod does not consume
     to the end. */
  snprintf(text, capacity, "%.3f units", value(x));
#elif defined(PLUGIN_DOUBLED_TEXT)
  /* Well-formed text of the wrong number: 1.5 is written as hexadecimal 3. */
  snprintf(text, capacity, "%a", 2 * value(x));
#elif defined(PLUGIN_TEXT_OF_WHOLE_NUMBERS_ONLY)
  /* Both formats take one double, so the choice needs no second argument list: 3 is written in
     hexadecimal, 2.5 as "2.500 units". */
  snprintf(text, capacity, value(x) == floor(value(x)) ? "%a" : "%.3f units", value(x));
#else
  /* Without a precision, %a writes enough hexadecimal digits to give a binary double exactly. */
  snprintf(text, capacity, "%a", value(x));
#endif
  return 0;
}

#ifndef PLUGIN_SYMBOL
#define PLUGIN_SYMBOL kluven_arithmetic_plugin
#endif
KLUVEN_PLUGIN_EXPORT extern const struct kluven_arithmetic PLUGIN_SYMBOL;
const struct kluven_arithmetic PLUGIN_SYMBOL = {
    .abi_version = PLUGIN_ABI,
#ifdef PLUGIN_UNPRINTABLE_NAME
    .name = "tab\there",
#else
    .name = PLUGIN_NAME,
#endif
    .precision_bits = PLUGIN_PRECISION,
    .value_size = PLUGIN_SIZE,
    .value_alignment = PLUGIN_ALIGNMENT,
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
#ifdef PLUGIN_NULL_SIN
    .sin = NULL,
#else
    .sin = sine,
#endif
    .cos = cosine,
    .exact_text = exact_text,
};

#ifdef PLUGIN_BOTH_TABLES
/* Defined beside the first table, so one library holds both. The initialisers are positional and
   must follow the struct's member order. */
const struct kluven_double_maths kluven_double_maths_plugin = {
    KLUVEN_ARITHMETIC_ABI_VERSION, "both", log, exp, atan, sin, cos,
};
#endif
