#!/usr/bin/env python3
"""The 48-bit real's closest approach to a nonzero multiple of pi/2.

Every value of the format from 1 up is x = q * 2^e with an integer q < 2^40
and -39 <= e <= 87 (larger exponents are the same values with q even); those
in [pi/4, 1) are at least pi/2 - 1 from pi/2 and are left out. For a
fixed e, |x - p pi/2| = (pi/2) |q a - p| with a = 2^(e+1)/pi. Over q < 2^40 the
smallest |q a - p| is reached at the last convergent p/q of a's continued
fraction with q < 2^40 (best approximations), so the absolute minimum is exact.
Relative to x < 2^(e+40) it is at least that minimum / 2^(e+40): a lower
bound, which is what the reduction's account needs.

Run from the repository root:
    python3 tools/maths/closest_to_half_pi_multiple.py > tools/maths/closest_to_half_pi_multiple.txt
"""
import mpmath

mpmath.mp.prec = 600
LIMIT = 2**40


def convergents(a):
    """(p, q, |q a - p|) of a's convergents with 1 <= q < LIMIT."""
    p0, q0, p1, q1 = 1, 0, int(mpmath.floor(a)), 1
    rest = a - p1
    out = [(p1, q1, abs(q1 * a - p1))]
    while True:
        if rest == 0:
            return out
        inv = 1 / rest
        digit = int(mpmath.floor(inv))
        rest = inv - digit
        p0, q0, p1, q1 = p1, q1, digit * p1 + p0, digit * q1 + q0
        if q1 >= LIMIT:
            return out
        out.append((p1, q1, abs(q1 * a - p1)))


def log2(v):
    return float(mpmath.log(v, 2))


def main():
    half_pi = mpmath.pi / 2
    rows = []
    for e in range(-39, 88):
        a = mpmath.ldexp(1, e + 1) / mpmath.pi
        p, q, d = convergents(a)[-1]
        assert p >= 1
        absolute = half_pi * d
        rows.append((e, q, p, mpmath.ldexp(q, e), absolute, absolute / mpmath.ldexp(1, e + 40)))
    print("# exponent e, q (x = q 2^e), multiple p, x, log2 |x - p pi/2|, log2 of the relative lower bound")
    for e, q, p, x, absolute, rel in rows:
        print("%4d %14d %40d %.17g %8.2f %8.2f" % (e, q, p, float(x), log2(absolute), log2(rel)))
    best = min(rows, key=lambda r: r[4])
    small = min((r for r in rows if r[3] < 2**20), key=lambda r: r[4])
    print("# smallest |x - p pi/2|: x = %d * 2^%d = %.17g, 2^%.2f" % (best[1], best[0], float(best[3]), log2(best[4])))
    print("# below 2^20: x = %d * 2^%d = %.17g, 2^%.2f" % (small[1], small[0], float(small[3]), log2(small[4])))
    print("# smallest relative |x - p pi/2| / x over all x >= 1: at least 2^%.2f" % min(log2(r[5]) for r in rows))


if __name__ == "__main__":
    main()
