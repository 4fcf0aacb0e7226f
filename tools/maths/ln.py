#!/usr/bin/env python3
"""Writes platform/real48/maths/ln_data.inc: the logarithm's table and the
coefficients of its two polynomials (from tools/maths/ln.sollya).

Run from the repository root: python3 tools/maths/ln.py

The reduction (maths/ln.cpp): x = 2^k z with z in [0.6875, 1.375), split into
256 intervals by the bits of x minus 0.6875's bits: interval i < 160 is
[0.6875 + i/512, 0.6875 + (i+1)/512), interval i >= 160 is
[1 + (i-160)/256, 1 + (i-159)/256). Each interval has an inverse c (13
significant bits, so that z * c is exact for a 40-bit z) and -ln c as three
parts: hi a multiple of 2^-45 (so that k * ln2hi + hi is exact), mid and lo
doubles. The intervals 159 and 160 around 1 have c = 1 and -ln c = 0, so that
ln z = ln(1 + (z - 1)) keeps its relative accuracy next to 1.

The tables are stored in the order of x's own top 8 fraction bits, which are
i + 96 modulo 256 (0.6875's fraction bits are 96 in those 8), so that the
index is read from x without the subtraction.
"""
import re
import subprocess
import sys
from fractions import Fraction

import mpmath

mpmath.mp.prec = 400
OUTPUT = "platform/real48/maths/ln_data.inc"
INTERVALS = 256
CENTRE = (159, 160)  # c = 1 around 1
SLOT_OFFSET = 96  # 0.6875's top 8 fraction bits
QUANTUM = Fraction(1, 2**45)  # the grid of ln2hi and of every hi part


def round_to_bits(value, bits):
    """value (Fraction > 0) rounded to nearest with `bits` significant bits."""
    exponent = 0
    while value >= 2**bits:
        value /= 2
        exponent += 1
    while value < 2 ** (bits - 1):
        value *= 2
        exponent -= 1
    return Fraction(round(value)) * Fraction(2) ** exponent


def mpf_to_fraction(v):
    sign, man, exp, _ = mpmath.mpf(v)._mpf_
    return (-1) ** sign * Fraction(int(man)) * (Fraction(2) ** int(exp))


def three_parts(value):
    exact_value = mpf_to_fraction(value)
    hi = Fraction(round(exact_value / QUANTUM)) * QUANTUM
    mid = float(exact_value - hi)
    lo = float(exact_value - hi - Fraction(mid))
    residue = abs(exact_value - hi - Fraction(mid) - Fraction(lo))
    return float(hi), mid, lo, residue


def interval(i):
    if i < 160:
        return Fraction(11, 16) + Fraction(i, 512), Fraction(11, 16) + Fraction(i + 1, 512)
    return 1 + Fraction(i - 160, 256), 1 + Fraction(i - 159, 256)


def main():
    entries = []
    r_low, r_high = Fraction(0), Fraction(0)
    off_centre_r = Fraction(0)
    worst_residue = Fraction(0)
    for i in range(INTERVALS):
        a, b = interval(i)
        c = Fraction(1) if i in CENTRE else round_to_bits(2 / (a + b), 13)
        # r = z c - 1 over the interval (z < b, and the largest z is b - 2^-40 ulp)
        low, high = a * c - 1, b * c - 1
        r_low, r_high = min(r_low, low), max(r_high, high)
        log_c = -mpmath.log(mpmath.mpf(c.numerator) / c.denominator)
        hi, mid, lo, residue = three_parts(log_c)
        worst_residue = max(worst_residue, residue)
        if i not in CENTRE:
            off_centre_r = max(off_centre_r, abs(low), abs(high))
            # the accurate path's FastTwoSum(k ln2hi + hi, mid) needs |hi| > 2^-9 for k = 0
            assert abs(Fraction(hi)) > Fraction(1, 512), i
        assert abs(mid) <= 2.0**-46 and abs(lo) <= 2.0**-100, i
        assert float(c) == c and round_to_bits(c, 13) == c
        entries.append((float(c), hi, mid, lo))
    # the fast polynomial's interval (ln.sollya): the centre's r in [-2^-9, 2^-8), the others' inside 0x1.06p-9
    assert off_centre_r <= Fraction(0x106, 2**17) and r_high <= Fraction(1, 256)
    entries = [entries[(slot - SLOT_OFFSET) % INTERVALS] for slot in range(INTERVALS)]

    ln2 = three_parts(mpmath.log(2))
    text = subprocess.run(["sollya", "tools/maths/ln.sollya"], check=True, capture_output=True, text=True).stdout
    fast = {}
    accurate = {}
    errors = {}
    for line in text.splitlines():
        words = line.split()
        if not words:
            continue
        if words[0] == "fast":
            fast[round(float.fromhex(words[1]))] = words[2]
        elif words[0] == "accurate":
            accurate[round(float.fromhex(words[1]))] = (words[2], words[3])
        elif words[0].endswith("error"):
            errors[words[0]] = words[1]
    assert sorted(fast) == list(range(2, 7)) and sorted(accurate) == list(range(2, 14))

    def hex_double(d):
        return float.hex(d) if d != 0 else "0.0"

    def c_double(word):
        return hex_double(float.fromhex(word)) if word not in ("0", "-0") else "0.0"

    lines = [
        "// Made by tools/maths/ln.py (run from the repository root: python3 tools/maths/ln.py); do not edit.",
        f"// Reduced argument r of every interval in [{float(r_low)!r}, {float(r_high)!r}];",
        f"// largest table residue |-ln c - hi - mid - lo| = 2^{float(mpmath.log(mpmath.mpf(worst_residue.numerator) / worst_residue.denominator, 2)):.1f};",
        f"// certified relative errors of the polynomials (Sollya supnorm): fast {errors['fasterror']} on",
        f"// [-0x1.06p-9, 2^-8], accurate {errors['accurateerror']} on [-2^-8, 2^-7].",
        "",
        f"inline constexpr double kLn2Hi = {hex_double(ln2[0])};",
        f"inline constexpr double kLn2Mid = {hex_double(ln2[1])};",
        f"inline constexpr double kLn2Lo = {hex_double(ln2[2])};",
        "",
        "// c of the interval in slot s (x's top 8 fraction bits): z c - 1 is exact for a 40-bit z.",
        f"inline constexpr double kLnInverse[{INTERVALS}] = {{",
    ]
    for i in range(0, INTERVALS, 4):
        lines.append("    " + " ".join(f"{hex_double(e[0])}," for e in entries[i : i + 4]))
    lines += ["};", "", "// -ln c of the interval in slot s as hi + mid + lo.", f"inline constexpr LnTableEntry kLnTable[{INTERVALS}] = {{"]
    for e in entries:
        lines.append(f"    {{{hex_double(e[1])}, {hex_double(e[2])}, {hex_double(e[3])}}},")
    lines += ["};", "", "// ln(1 + r) ~ r + r^2 (c2 + c3 r + ... + c6 r^4)."]
    lines.append("inline constexpr double kLnFast[5] = {" + ", ".join(c_double(fast[j]) for j in range(2, 7)) + "};")
    lines += ["", "// ln(1 + r) ~ r + r^2 (c2 + c3 r + ... + c13 r^11), coefficients as hi + lo."]
    lines.append("inline constexpr DoubleDouble kLnAccurate[12] = {")
    for j in range(2, 14):
        hi, lo = accurate[j]
        lines.append(f"    {{{c_double(hi)}, {c_double(lo)}}},")
    lines.append("};")
    with open(OUTPUT, "w", encoding="ascii") as out:
        out.write("\n".join(lines) + "\n")
    print(f"wrote {OUTPUT}; r in [{float(r_low)}, {float(r_high)}]", file=sys.stderr)


if __name__ == "__main__":
    main()
