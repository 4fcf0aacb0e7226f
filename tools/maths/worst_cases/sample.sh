#!/bin/sh
# Sin and cos of huge arguments (2^20 and up), where consecutive arguments are
# far apart in the period and no local polynomial covers a run: random
# arguments, each evaluated with MPFR; keeps the cases with d < 2^-20 ulp.
# Usage: sample.sh SEARCH_BINARY RAW_DIR COUNT
set -eu
for fn in sin cos; do
  "$1" sample $fn 20 126 "$3" 8 -20 > "$2/${fn}_huge.txt"
  tail -n 1 "$2/${fn}_huge.txt"
done
