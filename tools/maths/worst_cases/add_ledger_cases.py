#!/usr/bin/env python3
"""Adds the hard cases of a kluven_verify ledger to the tables here.

    kluven_verify --report --ledger LEDGER --cases CASES
    tools/maths/worst_cases/add_ledger_cases.py CASES [TABLE_DIR]
    tools/maths/worst_cases/make_test_data.py

CASES holds, per function, a "# covered by kluven_verify" line for each run
of units the ledger checked and every case found there with d < 2^-30 ulp.
Each table keeps its scan lines and cases; the ledger's coverage lines are
added (replacing those of an earlier ledger), and its cases join the kept
ones (all below 2^-30, which select.py keeps too).

Where a ledger unit lies inside a range a scan covered, both found every
case below 2^-30 there, independently: the script checks that they found
the same ones (same d, same result) and stops if not.
"""
import math
import os
import re
import sys

FUNCTIONS = ["ln", "exp", "arctan", "sin", "cos"]
LIMIT = -30.0
RANGE = re.compile(r"# covered (?:by kluven_verify )?(\w+) sign (-?1) exponent (-?\d+) m \[(\d+), (\d+)\)")


def ranges_of(lines):
    out = []
    for line in lines:
        match = RANGE.match(line)
        if match:
            fn, sign, exponent, begin, end = match.groups()
            out.append((int(sign), int(exponent), int(begin), int(end)))
    return out


def key_of(x_hex):
    """(sign, exponent, m) of an argument in %a."""
    x = float.fromhex(x_hex)
    mantissa, exponent = math.frexp(abs(x))
    return (-1 if x < 0 else 1, exponent - 1, int(mantissa * 2 ** 40) - 2 ** 39)


def inside(key, ranges):
    sign, exponent, m = key
    return any(s == sign and e == exponent and b <= m < end for s, e, b, end in ranges)


def main():
    cases_path = sys.argv[1]
    tables = sys.argv[2] if len(sys.argv) > 2 else os.path.dirname(os.path.abspath(__file__))
    ledger_lines = [line.rstrip("\n") for line in open(cases_path) if line.strip()]
    failures = 0
    for fn in FUNCTIONS:
        path = os.path.join(tables, fn + ".txt")
        header, rows = [], {}
        for line in open(path):
            line = line.rstrip("\n")
            if line.startswith("# covered by kluven_verify"):
                continue  # an earlier ledger's: replaced below
            if line.startswith("#"):
                header.append(line)
            elif line.strip():
                fields = line.split()
                rows[fields[6]] = (float(fields[7]), " ".join(fields[:6]), " ".join(fields[8:14]))
        scans = ranges_of(header)
        coverage = [line for line in ledger_lines if line.startswith(f"# covered by kluven_verify {fn} ")]
        checked = ranges_of(coverage)
        found = {}
        for line in ledger_lines:
            fields = line.split()
            # Below 2^-30 as printed (two decimals), as select.py decides.
            if not line.startswith("#") and fields[0] == fn and float(fields[8]) < LIMIT:
                found[fields[7]] = (float(fields[8]), " ".join(fields[1:7]), " ".join(fields[9:15]))
        # Cross-check where both looked.
        for x_hex, row in found.items():
            if inside(key_of(x_hex), scans) and rows.get(x_hex) != row:
                print(f"{fn}({x_hex}): the ledger has {row}, the scan {rows.get(x_hex)}")
                failures += 1
        for x_hex, row in rows.items():
            if row[0] < LIMIT and inside(key_of(x_hex), checked) and inside(key_of(x_hex), scans) and x_hex not in found:
                print(f"{fn}({x_hex}): the scan found d = 2^{row[0]}, the ledger did not")
                failures += 1
        added = [x for x in found if x not in rows]
        for x_hex in added:
            rows[x_hex] = found[x_hex]
        # Every row the table kept stays, in its order among equal d; the new ones are all below 2^-30.
        kept = sorted(rows.items(), key=lambda item: item[1][0])
        columns = header.index("# argument (6 bytes)   argument (%a)   log2(d)   rounded result (6 bytes)")
        note = "# The kluven_verify lines: units checked argument by argument against its reference, every case below 2^-30 kept (add_ledger_cases.py)."
        head = [line for line in header[:columns] if not line.startswith("# The kluven_verify lines")]
        with open(path, "w") as f:
            for line in head + [note] + coverage + header[columns:]:
                f.write(line + "\n")
            for x_hex, (log2_d, x_bytes, r_bytes) in kept:
                f.write(f"{x_bytes}  {x_hex}  {log2_d:.2f}  {r_bytes}\n")
        arguments = sum(end - begin for _, _, begin, end in checked)
        print(f"{fn}: {len(coverage)} ledger ranges, {arguments} arguments, {len(found)} cases below 2^-30, {len(added)} new")
    if failures:
        sys.exit(f"{failures} disagreements between the ledger and the scans")


main()
