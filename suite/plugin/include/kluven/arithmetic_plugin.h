/*
 * kluven_suite's interface for arithmetics that come as shared libraries.
 *
 * A plugin is a shared library that defines exactly one of two tables, each
 * under its own symbol:
 *
 *   kluven_arithmetic_plugin    a number type of its own: opaque values and
 *                               every operation of the kernel on them;
 *   kluven_double_maths_plugin  a maths library over the host's double: the
 *                               five functions the kernel needs beyond the
 *                               basic operations, which stay the host's.
 *
 * kluven_suite --arith plugin:PATH loads it with dlopen(PATH, RTLD_NOW |
 * RTLD_LOCAL) from exactly that path (it must contain a '/'; nothing is
 * searched) and measures it in every mode. Loading a plugin runs its code
 * with the suite's rights: load only what you would run.
 *
 * The suite checks a table before any run and refuses the plugin with one
 * line and status 2 when a field is out of the limits below, a function
 * pointer is null, or the exact text of a value cannot be read.
 *
 * What every function may rely on and must keep to:
 *  - Threads: the suite calls a plugin from one thread at a time, not
 *    always the same one. Keep no state between calls; if you must, make
 *    it safe for that.
 *  - Purity: a result depends on the operands alone. The step analysis
 *    computes operations again on the same operands and expects the same
 *    result bits.
 *  - Errors: a function returns 0, or one of the fault codes below to end
 *    the run the way the suite's own arithmetics end it ("Runtime error NNN
 *    at SSSS:OOOO" on standard error, exit status NNN, no report written).
 *    Do not print, exit, raise signals, throw or longjmp out of a call, and
 *    leave the floating-point environment (rounding mode, exception flags
 *    you rely on) as you found it.
 *  - Values: value_size bytes at value_alignment, with no resource behind
 *    them. The suite copies values byte for byte and drops them without
 *    telling the plugin, so a value must not own memory or handles.
 *  - Pointers: every pointer argument is valid for the call only. `result`
 *    never overlaps an operand.
 *  - Strings: the table and its name live as long as the library is loaded;
 *    the suite never unloads a plugin.
 */
#ifndef KLUVEN_ARITHMETIC_PLUGIN_H
#define KLUVEN_ARITHMETIC_PLUGIN_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The version of the tables below; a plugin sets abi_version to it. */
#define KLUVEN_ARITHMETIC_ABI_VERSION 1

/* Limits the suite checks. */
#define KLUVEN_ARITHMETIC_MAX_NAME 32       /* bytes of the name, without its NUL */
#define KLUVEN_ARITHMETIC_MIN_PRECISION 2   /* bits of the significand */
#define KLUVEN_ARITHMETIC_MAX_PRECISION 1024
#define KLUVEN_ARITHMETIC_MAX_VALUE_SIZE 64 /* bytes */
#define KLUVEN_ARITHMETIC_MAX_ALIGNMENT 16  /* a power of two, at most this */
#define KLUVEN_ARITHMETIC_TEXT_CAPACITY 512 /* bytes for exact_text, with its NUL */

/* The faults a function may return; the run ends with that exit status. */
#define KLUVEN_ARITHMETIC_DIVISION_BY_ZERO 200
#define KLUVEN_ARITHMETIC_OVERFLOW 205
#define KLUVEN_ARITHMETIC_INVALID_OPERATION 207 /* also what any other non-zero return means */

/* `*result` = op(*x), rounded as the type rounds; 0 or a fault. */
typedef int (*kluven_unary_fn)(void* result, const void* x);
/* `*result` = (*a) op (*b), rounded as the type rounds; 0 or a fault. */
typedef int (*kluven_binary_fn)(void* result, const void* a, const void* b);

/* A number type of its own. Every field is required (none may be null). */
struct kluven_arithmetic {
  uint32_t abi_version; /* KLUVEN_ARITHMETIC_ABI_VERSION */
  /* The rows' name: 1 to KLUVEN_ARITHMETIC_MAX_NAME printable ASCII
   * characters other than space, and no other arithmetic's name in the run. */
  const char* name;
  /* Bits of the significand, for ulps and digits; the step analysis
   * measures against MPFR at 2 * precision_bits + 30 bits. */
  int32_t precision_bits;
  size_t value_size;      /* 1 .. KLUVEN_ARITHMETIC_MAX_VALUE_SIZE */
  size_t value_alignment; /* a power of two, 1 .. KLUVEN_ARITHMETIC_MAX_ALIGNMENT */

  /* The value nearest to a small integer (the kernel's 1, a run's N + 1). */
  int (*from_int)(void* result, int32_t x);
  /* The value nearest to a double: how the step analysis rounds exact
   * results to the type (in pieces of 53 bits when it is wider). */
  int (*from_double)(void* result, double x);

  kluven_binary_fn add;
  kluven_binary_fn subtract;
  kluven_binary_fn multiply;
  kluven_binary_fn divide;
  kluven_unary_fn sqrt;
  kluven_unary_fn log; /* natural logarithm */
  kluven_unary_fn exp;
  kluven_unary_fn atan;
  kluven_unary_fn sin;
  kluven_unary_fn cos;

  /* The exact value of *x as a NUL-terminated text that MPFR's
   * mpfr_strtofr reads whole in base 0: a hexadecimal floating number as
   * C's "%a" writes it ("0x1.8p+1", "-0x0p+0"), or "inf", "-inf", "nan".
   * At most `capacity` (KLUVEN_ARITHMETIC_TEXT_CAPACITY) bytes with the
   * NUL. Every figure of the suite is computed from this text: it must be
   * exact. Returns 0, or a fault. */
  int (*exact_text)(char* text, size_t capacity, const void* x);
};

/* A maths library over the host's double; the basic operations and sqrt
 * are the host's (IEEE, correctly rounded). Every field is required. */
struct kluven_double_maths {
  uint32_t abi_version; /* KLUVEN_ARITHMETIC_ABI_VERSION */
  const char* name;     /* as in struct kluven_arithmetic */
  double (*log)(double);
  double (*exp)(double);
  double (*atan)(double);
  double (*sin)(double);
  double (*cos)(double);
};

#if defined(__GNUC__)
#define KLUVEN_PLUGIN_EXPORT __attribute__((visibility("default")))
#else
#define KLUVEN_PLUGIN_EXPORT
#endif

/* A plugin defines one of these two (declared here so that a C++ plugin's
 * definition gets C linkage and is exported). */
KLUVEN_PLUGIN_EXPORT extern const struct kluven_arithmetic kluven_arithmetic_plugin;
KLUVEN_PLUGIN_EXPORT extern const struct kluven_double_maths kluven_double_maths_plugin;

#ifdef __cplusplus
}
#endif

#endif /* KLUVEN_ARITHMETIC_PLUGIN_H */
