#!/usr/bin/env python3
"""Writes kluven_verify's units that hold the hardest-to-round arguments of
the committed worst-case tables (tools/maths/worst_cases/<fn>.txt), the N
smallest d of each function, one unit a line (for --units @FILE).

    tools/maths/verify_hard_units.py SLICE_BITS [N] > hard.units
"""
import math
import pathlib
import sys

TABLES = pathlib.Path(__file__).resolve().parent / "worst_cases"
FUNCTIONS = ["ln", "exp", "arctan", "sin", "cos"]
# The binades each function's units cover (verify/domain.cpp).
DOMAIN = {"ln": (1, 1, -128, 126), "exp": (-1, 1, -41, 6), "arctan": (1, 1, -21, 39),
          "sin": (1, 1, -21, 126), "cos": (1, 1, -21, 126)}


def unit(fn, x, slice_bits):
    mantissa, exponent = math.frexp(abs(x))  # abs(x) = mantissa 2^exponent, mantissa in [1/2, 1)
    e = exponent - 1
    m = int(mantissa * 2 ** 40) - 2 ** 39
    low_sign, high_sign, low_e, high_e = DOMAIN[fn]
    sign = -1 if x < 0 else 1
    if not (low_sign <= sign <= high_sign and low_e <= e <= high_e):
        return None
    if fn == "exp" and e == 6 and m > (214748364800 if sign > 0 else 223338299392):
        return None
    return f"{fn}:{'-' if sign < 0 else '+'}:{e}:{m >> slice_bits}"


def main():
    slice_bits = int(sys.argv[1])
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 32
    seen = set()
    for fn in FUNCTIONS:
        rows = []
        for line in (TABLES / f"{fn}.txt").read_text().splitlines():
            if line.startswith("#") or not line.strip():
                continue
            fields = line.split()
            rows.append((float(fields[7]), float.fromhex(fields[6])))
        for _, x in sorted(rows)[:count]:
            u = unit(fn, x, slice_bits)
            if u and u not in seen:
                seen.add(u)
                print(u)


main()
