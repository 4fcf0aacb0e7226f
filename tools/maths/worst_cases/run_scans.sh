#!/bin/sh
# Runs the scans, one after the other, each with 8 threads, writing each one's
# raw output (every case with d < 2^-28 ulp, and its coverage line) to
# $RAW/<fn>_<sign>_<exponent>_<m_begin>.txt; select.py then makes <fn>.txt.
# Usage: run_scans.sh SEARCH_BINARY RAW_DIR
set -eu
SEARCH=$1
RAW=$2
mkdir -p "$RAW"
LOG2_T=-28
scan() {  # fn sign exponent m_begin m_end
  out="$RAW/$1_$2_$3_$4.txt"
  [ -s "$out" ] && return 0
  "$SEARCH" scan "$1" "$2" "$3" "$4" "$5" 8 $LOG2_T > "$out.part"
  mv "$out.part" "$out"
  tail -n 1 "$out"
}
# pi/4 and pi/2 in the format's steps: [pi/4, 1) is 2^-1 * (1 + m 2^-39) for
# m >= PI_M, [1, pi/2) is 1 + m 2^-39 for m < PI_M.
PI_M=313798599202
# 2501 = 2^11 * (1 + 453 * 2^28 * 2^-39); 7.83 >= 4 * (1 + 526391191797 * 2^-39)
LN_END=121601261569
EXP_END=526391191798

# (sin and cos of huge arguments: sample.sh)
for fn in sin cos; do
  scan $fn 1 -1 $PI_M all
  scan $fn 1 0 0 $PI_M
done
for e in 0 1 2 3 4 5 6 7 8 9 10; do scan ln 1 $e 0 all; done
scan ln 1 11 0 $LN_END
scan exp 1 2 0 $EXP_END
scan exp 1 1 0 all
scan exp 1 0 0 all
for e in 0 1 2 3 4 5 6 7 8 9 10; do scan arctan 1 $e 0 all; done
scan arctan 1 11 0 $LN_END
scan ln 1 -100 0 all
scan exp -1 5 0 all
scan arctan 1 -10 0 all
scan sin 1 -10 0 all
scan cos 1 -10 0 all
e=-1
while [ $e -ge -41 ]; do scan exp 1 $e 0 all; e=$((e - 1)); done
