#!/usr/bin/env python3
"""Recomputes the figures that the error-account comments of
platform/real48/maths/ state about constants and sums, from the constants in
the sources themselves and the account terms stated beside the steps:

  sin_cos_core.hpp  the polynomials' bounds in u = 2^-53 and u^2, and the
                    accurate path's total (kAccurateError);
  exp.cpp           the fast path's reduction error and total;
  ln.cpp            the fast path's evaluation and total;
  exact_tier.hpp    the bounds the accurate paths hand to the rounding test.

Run from the repository root: python3 tools/maths/comment_figures.py
(plain Python 3; exact rational arithmetic, log2 to two decimals).
"""
import math
import os
import re
from fractions import Fraction

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MATHS = os.path.join(ROOT, "platform", "real48", "maths")
U = Fraction(1, 2**53)


def constant(file, name):
    """The value of `constexpr double name = <hex float>;` in a file of maths/."""
    with open(os.path.join(MATHS, file)) as f:
        text = f.read()
    match = re.search(r"\b" + name + r"\s*=\s*(-?0x[0-9a-fA-F.]+p[-+]?\d+)", text)
    if not match:
        raise SystemExit(f"{name} not found in {file}")
    return Fraction(float.fromhex(match.group(1)))


def constant_array(file, name):
    """The hex floats of `constexpr double name[n] = {...};` in a file of maths/."""
    with open(os.path.join(MATHS, file)) as f:
        text = f.read()
    body = re.search(r"constexpr double " + name + r"\[\d+\] = \{([^}]*)\}", text).group(1)
    return [float.fromhex(w.strip()) for w in body.split(",") if w.strip()]


def factor_in(file, pattern):
    """The hex float that the regular expression's group 1 matches in a file of maths/."""
    with open(os.path.join(MATHS, file)) as f:
        match = re.search(pattern, f.read())
    if not match:
        raise SystemExit(f"{pattern} not found in {file}")
    return float.fromhex(match.group(1))


def log2(v):
    return math.log2(abs(v))


def show(what, v):
    print(f"  {what}: 2^{log2(v):.3f}")


def sin_cos():
    print("sin_cos_core.hpp")
    fast_sin = constant("sin_cos_core.hpp", "kFastSinError")
    fast_cos = constant("sin_cos_core.hpp", "kFastCosError")
    accurate_sin = constant("sin_cos_core.hpp", "kAccurateSinError")
    accurate_cos = constant("sin_cos_core.hpp", "kAccurateCosError")
    total = constant("sin_cos_core.hpp", "kAccurateError")
    # The accounts beside FastSinOf and FastCosOf.
    for name, value, account in (("kFastSinError", fast_sin, 0.82), ("kFastCosError", fast_cos, 0.58)):
        print(f"  {name} = {float(value / U)}u = 2^{log2(value):.2f}, {float(value / U) / account:.2f} times "
              f"the account's {account}u = 2^{math.log2(account * 2**-53):.2f}")
    for name, value in (("kAccurateSinError", accurate_sin), ("kAccurateCosError", accurate_cos)):
        print(f"  {name} = {float(value / U**2)}u^2 = 2^{log2(value):.2f}")
    # r to 2^-102.4 relative (reduce_half_pi.cpp) moves sin r by as much, cos r
    # by 0.786 of it.
    reduction = 2 ** -102.4
    sin_total = reduction + float(accurate_sin)
    cos_total = 0.786 * reduction + float(accurate_cos)
    print(f"  accurate sin r: 2^-102.4 + kAccurateSinError = 2^{math.log2(sin_total):.2f}")
    print(f"  accurate cos r: 0.786 2^-102.4 + kAccurateCosError = 2^{math.log2(cos_total):.2f}")
    print(f"  kAccurateError = 2^{log2(total):.3f}, above both: {total > max(sin_total, cos_total)}")


def exp():
    print("exp.cpp")
    step_mid = constant("exp_data.inc", "kStepMid")
    step_lo = constant("exp_data.inc", "kStepLo")
    k = 16620  # |k| for |x| <= 90: 90 128/ln2 rounded
    print(f"  |k| <= {k} = 2^{math.log2(k):.3f}; kStepMid = 2^{log2(step_mid):.3f}, kStepLo = 2^{log2(step_lo):.3f}")
    product_mid = k * abs(step_mid)
    omitted = k * abs(step_lo)
    print(f"  k kStepMid below 2^{log2(product_mid):.2f}, rounded by 2^{math.floor(log2(product_mid)) - 53}")
    show("omitted k kStepLo below", omitted)
    # The fast path works on f = x 128/ln2 - k (exp.cpp, FastValue): the
    # roundings of x kInverseStepLo (below 0.79) and of f (below 0.51), 2^-54
    # each, and the split of 128/ln2 times |x| <= 90; then step f, with kStep
    # in place of the step (its product with th and f rounds twice: the
    # evaluation's terms).
    inverse_hi = constant("exp_data.inc", "kInverseStepHi")
    inverse_lo = constant("exp_data.inc", "kInverseStepLo")
    step_double = constant("exp_data.inc", "kStep")
    inverse = 2**7 / mpmath_log2()
    split = abs(inverse - Fraction(inverse_hi) - Fraction(inverse_lo))
    print(f"  90 kInverseStepLo = {90 * float(inverse_lo):.3f}; split of 128/ln2 within 2^{log2(split):.2f}, times 90: 2^{log2(90 * split):.2f}")
    f_error = 2.0**-54 + 2.0**-54 + 90 * float(split)
    step = 1 / inverse
    step_error = abs(step - Fraction(step_double))
    r_error = f_error * float(step) + 0.51 * float(step_error)
    print(f"  f within 2^{math.log2(f_error):.2f}; kStep within 2^{log2(step_error):.2f}; r = f kStep within 2^{math.log2(r_error):.2f}")
    # The rest of the fast account, as stated beside the steps: polynomial
    # 2^-65.36 (Sollya), table 2^-107.14, evaluation (th kStep and its
    # product with f, tl + A and the omitted tl p at 2^-61.5 each, B, C);
    # exp(x) >= th (1 - 2^-8.52) / (1 + 2^-53).
    evaluation = 4 * 2**-61.5 + 2**-69.02 + 2**-69 + 2**-88.8
    print(f"  evaluation 2^{math.log2(evaluation):.3f} th")
    factor = (1 + 2**-53) / (1 - 2**-8.52)
    total = (r_error + 2**-65.36 + evaluation + 2**-107.14) * factor
    print(f"  factor {factor:.4f}; fast total with the table: 2^{math.log2(total):.3f}, 2^{math.log2(total) + 53:.3f} ulp(y)")


def ln():
    print("ln.cpp")
    c2, c3, c4, c5, c6 = (Fraction(v) for v in constant_array("ln_data.inc", "kLnFast"))
    with open(os.path.join(MATHS, "ln_data.inc")) as f:
        approximation = float.fromhex(re.search(r"fast (0x[0-9a-f.]+p-?\d+) on", f.read()).group(1))
    rho = Fraction(1, 2**8)  # |r|, every interval
    rho_off = Fraction(0x106, 2**17)  # |r| off the centre (ln.py)
    m_max = 128 * abs(constant("ln_data.inc", "kLn2Mid")) + Fraction(1, 2**46)
    one = 1 + U

    def pair(c0, c1):
        """c0 + c1 r as computed: its largest value and relative error."""
        product = abs(c1) * rho
        error = U * product + U * (abs(c0) + product * one)
        return abs(c0) + product, error / (abs(c0) - product)

    a_max, a_rel = pair(c2, c3)
    b_max, b_rel = pair(c4, c5)
    # In units of r^2: each term's bound and error.
    first = a_max * one**2 * (1 + a_rel)
    first_error = a_max * (one**2 * (1 + a_rel) - 1)
    second = b_max * rho**2 * one**4 * (1 + b_rel)
    second_error = b_max * rho**2 * (one**4 * (1 + b_rel) - 1)
    third = abs(c6) * rho**4 * one**6
    third_error = abs(c6) * rho**4 * (one**6 - 1)
    sums = U * (first + second) * (2 + U) + U * third * 2 * one
    beta = (first_error + second_error + third_error + sums) / U
    m_error = 2 * U * m_max * one**2  # the two sums with m
    print(f"  |c2 + c3 r| <= {float(a_max):.4f}; first within {float(first_error / U):.3f}u r^2, second 2^{log2(second_error / U):.1f}, "
          f"third below 2^{log2(third):.1f} r^2; sums {float(sums / U):.3f}: {float(beta):.3f} u r^2; |m| <= 2^{log2(m_max):.2f}, u |m| twice 2^{log2(m_error):.2f}")
    m_rounding = float(U * 128 * abs(constant("ln_data.inc", "kLn2Mid")) + U * m_max)
    omitted = float(128 * abs(constant("ln_data.inc", "kLn2Lo"))) + 2.0**-100 + 2.0**-154  # k kLn2Lo, t.lo, residue
    print(f"  m rounded by 2^{math.log2(m_rounding):.2f}; left out 2^{math.log2(omitted):.2f}")
    centre = approximation + float(beta * U * rho) / (1 - 2**-9)
    log1p_off = -math.log1p(-float(rho_off))
    off = approximation * log1p_off + float(beta * U * rho_off**2) + float(m_error) + m_rounding + omitted
    k_nonzero = approximation * float(rho) + float(beta * U * rho**2) + float(m_error) + m_rounding + omitted
    print(f"  centre: 2^{math.log2(centre):.3f}; off the centre: |ln(1 + r)| <= 2^{math.log2(log1p_off):.3f}, 2^{math.log2(off):.3f} absolute, "
          f"2^{math.log2(off) + 9:.3f} relative; k != 0: 2^{math.log2(k_nonzero):.3f} absolute, 2^{math.log2(k_nonzero / 0.31):.2f} relative")
    worst = max(centre, off * 2**9, k_nonzero / 0.31) * (1 + 2**-52)
    print(f"  E <= 2^{math.log2(worst):.3f} |ln x| < 2^{math.log2(worst) + 53:.3f} ulp(y)")


def mpmath_log2():
    """ln 2 to 120 bits, as a Fraction."""
    # ln2 = sum 1 / (k 2^k), k >= 1: 130 terms leave less than 2^-130.
    return sum(Fraction(1, k * 2**k) for k in range(1, 131))


def exact_tier():
    print("exact_tier.hpp: bounds handed to the accurate rounding tests, relative")
    handed = {
        "ln": factor_in("ln.cpp", r"return \{y\.hi, y\.lo, std::fabs\(y\.hi\) \* (0x[0-9a-f.]+p-?\d+)\}"),
        "exp": factor_in("exp.cpp", r"result\.lo \* red\.scale, hi \* (0x[0-9a-f.]+p-?\d+)\}"),
        "arctan": float(constant("arctan.cpp", "kAccurateError")),
        "sin, cos": float(constant("sin_cos_core.hpp", "kAccurateError")),
    }
    for name, value in handed.items():
        print(f"  {name}: 2^{math.log2(value):.2f}")


if __name__ == "__main__":
    sin_cos()
    exp()
    ln()
    exact_tier()
