#!/usr/bin/env python3
"""Makes <fn>.txt from the raw scan outputs of run_scans.sh (and sample.sh):
the coverage lines of every scan, then the kept cases, smallest d first: the
KEEP smallest of all, every one below 2^LIMIT ulp, and the KEEP smallest of
the sampled huge arguments (whose d are larger: far fewer were tried).

Usage: select.py RAW_DIR OUT_DIR [COMMAND_NOTE]"""
import datetime
import glob
import os
import sys

KEEP = 32
LIMIT = -30.0
FUNCTIONS = ["ln", "exp", "arctan", "sin", "cos"]


def main():
    raw, out = sys.argv[1], sys.argv[2]
    for fn in FUNCTIONS:
        coverage, cases = [], []
        for path in sorted(glob.glob(os.path.join(raw, fn + "_*.txt"))):
            for line in open(path):
                if line.startswith("#"):
                    coverage.append(line.strip())
                elif line.strip():
                    name, *rest = line.split()
                    assert name == fn, path
                    x_bytes, x_hex, log2_d, r_bytes = " ".join(rest[:6]), rest[6], float(rest[7]), " ".join(rest[8:14])
                    cases.append((log2_d, x_bytes, x_hex, r_bytes, path.endswith("_huge.txt")))
        cases.sort()
        scanned = sum(int(line.split(" arguments,")[0].split()[-1]) for line in coverage if line.startswith("# covered"))
        sampled = sum(int(line.split(" random arguments")[0].split()[-1]) for line in coverage if line.startswith("# sampled"))
        if cases:
            print(f"{fn}: {scanned} arguments scanned, {sampled} sampled; smallest d = 2^{cases[0][0]:.2f} at {cases[0][2]}")
        huge = sorted(c for c in cases if c[4])[:KEEP]
        kept = [c for i, c in enumerate(cases) if i < KEEP or c[0] < LIMIT or c in huge]
        with open(os.path.join(out, fn + ".txt"), "w") as f:
            f.write(f"# Hardest-to-round arguments of {fn} at 40 bits, to nearest.\n")
            f.write(f"# d(x) = distance of {fn}(x) from the nearest midpoint of two 40-bit values, in ulps of the result.\n")
            f.write(f"# Made {datetime.date.today().isoformat()} by tools/maths/worst_cases/run_scans.sh and sample.sh,\n")
            f.write("# then select.py; each scan line below is the search tool's own account of what it covered.\n")
            f.write(f"# Kept: the {KEEP} smallest d found, every case with d < 2^{LIMIT:g}, and the {KEEP} smallest of\n")
            f.write(f"# the sampled huge arguments, if any ({len(kept)} of {len(cases)} found).\n")
            for line in coverage:
                f.write(line + "\n")
            f.write("# argument (6 bytes)   argument (%a)   log2(d)   rounded result (6 bytes)\n")
            for log2_d, x_bytes, x_hex, r_bytes, _ in kept:
                f.write(f"{x_bytes}  {x_hex}  {log2_d:.2f}  {r_bytes}\n")


if __name__ == "__main__":
    main()
