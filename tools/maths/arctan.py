#!/usr/bin/env python3
"""Writes platform/real48/maths/arctan_data.inc: the grid tables and the
polynomial coefficients of the 48-bit real's arctan.

Run from the top of the tree: python3 tools/maths/arctan.py
(needs mpmath and the sollya command; takes about a minute).

The grid is c_i = i/32 for i = 0..32; the cells split each binade
[2^e, 2^(e+1)), e = -7..6, in 32, and b is a cell's middle,
(64 + 2m + 1) 2^(e-6) for cell m. Each table entry is a double-double hi + lo
with hi = RN(v) and lo = RN(v - hi), v computed with 300 bits, so
|hi + lo - v| <= 2^-53 |lo| <= 2^-106 |v|.
"""
import math
import pathlib
import subprocess

from mpmath import mp, mpf, atan, pi

GRID = 32
CELLS = 32
CELL_EXPONENTS = range(-7, 7)
ROOT = pathlib.Path(__file__).resolve().parents[2]
OUTPUT = ROOT / "platform/real48/maths/arctan_data.inc"
SOLLYA_SCRIPT = ROOT / "tools/maths/arctan.sollya"

mp.prec = 300


def nearest_double(v):
    with mp.workprec(53):
        return float(+v)  # unary plus rounds to the working precision, to nearest


def double_double(v):
    hi = nearest_double(v)
    lo = nearest_double(v - mpf(hi))
    return hi, lo


def nearest_forty_bits(v):
    with mp.workprec(40):
        return float(+v)


def dd_literal(pair):
    return "{%s, %s}" % (pair[0].hex(), pair[1].hex())


def cell_middles():
    return [mpf(64 + 2 * m + 1) * mpf(2) ** (e - 6) for e in CELL_EXPONENTS for m in range(CELLS)]


def table(name, comment, values, labels=None):
    labels = labels or ["i = %d" % i for i in range(len(values))]
    lines = ["// %s" % comment, "inline constexpr DoubleDouble %s[%d] = {" % (name, len(values))]
    lines += ["    %s,  // %s" % (dd_literal(double_double(v)), label) for v, label in zip(values, labels)]
    lines.append("};")
    return lines


def double_coefficients(name, comment, terms, error):
    """A polynomial's coefficients as doubles (their high parts), with its certified error."""
    bound = math.log2(float(error))
    return ["// %s;" % comment,
            "// relative error below %.6g = 2^%.2f (Sollya supnorm)." % (error, bound),
            "inline constexpr double %s[%d] = {%s};" % (name, len(terms), ", ".join(hi.hex() for hi, _ in terms))]


def run_sollya():
    text = subprocess.run(["sollya", str(SOLLYA_SCRIPT)], check=True, stdin=subprocess.DEVNULL, capture_output=True, text=True).stdout
    coefficients = {"fast": [], "cell": [], "accurate": []}
    errors = {}
    for line in text.splitlines():
        words = line.split()
        if words and words[0] in coefficients:
            coefficients[words[0]].append((float.fromhex(words[2]), float.fromhex(words[3])))
        elif words and words[0].endswith("_error"):
            errors[words[0]] = mpf(words[1])
    return coefficients, errors


def main():
    coefficients, errors = run_sollya()
    half_pi = pi / 2
    arctans = [atan(mpf(i) / GRID) for i in range(GRID + 1)]
    out = [
        "// Made by tools/maths/arctan.py (run: python3 tools/maths/arctan.py from the top of the tree).",
        "// Tables and coefficients of platform/real48/maths/arctan.cpp; do not edit.",
        "",
    ]
    out += table("kArctanOfGrid", "arctan(i/32), double-double, within 2^-106 relative.", arctans)
    out.append("")
    out += table("kComplementOfGrid", "pi/2 - arctan(i/32), double-double, within 2^-106 relative.",
                 [half_pi - v for v in arctans])
    out.append("")
    out += table("kArctanOfCellMiddle",
                 "arctan(b) for the middle b of each cell, binades 2^-7 .. 2^6 in turn, double-double,"
                 " within 2^-106 relative.",
                 [atan(b) for b in cell_middles()],
                 ["b = %s" % nearest_double(b).hex() for b in cell_middles()])
    out.append("")
    out += double_coefficients("kCellCoefficients", "c3, c5 of r + c3 r^3 + c5 r^5 ~ arctan r for |r| <= 2^-7",
                               coefficients["cell"], errors["cell_error"])
    out.append("")
    out += double_coefficients("kFastCoefficients",
                               "c3, c5, c7 of r + c3 r^3 + c5 r^5 + c7 r^7 ~ arctan r for |r| <= 2^-6 + 2^-45",
                               coefficients["fast"], errors["fast_error"])
    out.append("")
    accurate_bound = math.log2(float(errors["accurate_error"]))
    out.append("// c3 ... c15 of r + c3 r^3 + ... + c15 r^15 ~ arctan r for |r| <= 2^-6 + 2^-45,")
    out.append("// c3, c5, c7 double-doubles; relative error below %.6g = 2^%.2f (Sollya supnorm)." %
               (errors["accurate_error"], accurate_bound))
    out.append("inline constexpr DoubleDouble kAccurateCoefficients[7] = {")
    out += ["    %s,  // c%d" % (dd_literal(c), 2 * k + 3) for k, c in enumerate(coefficients["accurate"])]
    out.append("};")
    out.append("")
    out.append("// pi/2 rounded to 40 bits: arctan x for x >= 2^40.")
    out.append("inline constexpr double kHalfPiRounded = %s;" % nearest_forty_bits(half_pi).hex())
    OUTPUT.write_text("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
