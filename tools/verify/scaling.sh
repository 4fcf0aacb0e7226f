#!/usr/bin/env bash
# kluven_verify's scaling on this machine, beside the machine's own ceiling.
#
# One fixed set of units (384 units of 2^22 arguments: 77 each of ln, exp,
# arctan and sin, 76 of cos; 48 units a thread at 8 threads, so that the last
# units leave the other threads idle for a small part of the run) is checked
# with 1 to 8 threads and, with an MPI build, over 1 to 8 working ranks
# (mpirun -np 2 to 9: rank 0 hands out the units). Before each of those, at
# the same count, compute_ceiling (bench/compute_ceiling.cpp) runs threads
# that compute in registers alone ("registers"), then threads that run the
# project's functions alone over the same kind of arguments ("maths"): their
# efficiency is what the machine gives at that moment (other tenants of the
# host, hyperthreads, a clock that drops as more cores are busy), for plain
# arithmetic and for the instructions kluven_verify checks, measured
# interleaved with kluven_verify's so that all see the same load.
#
# Per run: the wall time T, the efficiency T1 / (N TN) against the same
# program's one-thread run (the first count's, C TC / (N TN), when the counts
# do not start at 1), and the processor time (user and system, every
# thread or rank) against its one-thread run's: when that stays the same the
# program loses nothing to its threads, and what the wall time loses is
# waiting for a processor. kluven_verify's runs also take a fixed time S that
# does not shrink with the threads (MPI's start, about 0.4 s even for a
# threaded run of an MPI build, which MPI_Init makes a singleton; the settled
# ranges' checks; the report): measured right after each run as the same
# command again, which finds every unit in the ledger and runs none, and
# taken out in the last column, the efficiency of the units' work alone,
# (T1 - S1) / (N (TN - SN)). The units' own times, summed from the ledger's
# report (thread seconds), tell the rest apart: against N TN, the share of
# the threads' time spent in units ("in units"; the rest is waiting: the
# fixed time, the last units' tail, the ledger, MPI's messages), and against
# the one-thread run's, how much longer the same units took when N ran at
# once ("unit ratio"). Run it on an idle machine, and read it with the
# load averages it prints. The ranks are not bound to cores (--bind-to none,
# as the threads are not).
#
# The sweep over the counts runs ROUNDS times (default 2), a line per run as
# it ends; then the summary: per program and count the median time and the
# range over the rounds, the efficiencies and ratios of the medians.
#
#   ROUNDS=R tools/verify/scaling.sh [BUILD] [COUNTS...]   (default build/test, 1 2 4 6 8)
set -euo pipefail
build="${1:-build/test}"
shift || true
counts=("${@:-1 2 4 6 8}")
counts=(${counts[*]})
rounds="${ROUNDS:-2}"
verify="$build/programs/kluven_verify"
ceiling="$build/bench/compute_ceiling"
units="ln:+:3:400-476,exp:+:0:400-476,arctan:+:3:400-476,sin:+:0:400-476,cos:+:0:400-475"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mpi_flags=(--oversubscribe --bind-to none)
[[ $(id -u) -eq 0 ]] && mpi_flags+=(--allow-run-as-root)
hows=(registers maths threads)
if ldd "$verify" | grep -q libmpi; then
  hows+=(mpi)
else
  echo "mpi: $verify is built without MPI"
fi

seconds() {  # command... : wall seconds and processor seconds of one run
  /usr/bin/time -f "%e %U %S" -o "$work/time" "$@" >/dev/null
  read -r wall user system <"$work/time"
  echo "$wall $(echo "$user + $system" | bc -l)"
}

set_run() {  # how n : the command of one run, into `run`
  local check=(--units "$units" --slice-bits 22 --ledger "$work/ledger")
  case $1 in
    registers) run=("$ceiling" "$2") ;;
    maths) run=("$ceiling" --maths "$2") ;;
    threads) run=("$verify" --threads "$2" "${check[@]}") ;;
    mpi) run=(mpirun "${mpi_flags[@]}" -np $(($2 + 1)) "$verify" "${check[@]}") ;;
  esac
}

percent() { printf '%.0f%%' "$(echo "100 * $1" | bc -l)"; }
unit_seconds() {  # the units' own times in the ledger, summed
  "$verify" --report --ledger "$work/ledger" --json - |
    python3 -c 'import json, sys; print(sum(c["thread_seconds"] for c in json.load(sys.stdin)["coverage"]))'
}
median() { tr ' ' '\n' | awk NF | sort -g | awk '{v[NR] = $1} END {print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2)}'; }
range() { tr ' ' '\n' | awk NF | sort -g | awk 'NR == 1 {low = $1} {high = $1} END {printf "%.2f-%.2f", low, high}'; }

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) processors; $rounds rounds"
echo "round how         N  seconds  cpu seconds  fixed  unit seconds"
declare -A times cpus fixeds units_in
for round in $(seq "$rounds"); do
  for n in "${counts[@]}"; do
    for how in "${hows[@]}"; do
      rm -f "$work/ledger"
      set_run "$how" "$n"
      read -r t u < <(seconds "${run[@]}")
      s=0
      if [[ $how == threads || $how == mpi ]]; then
        read -r s _ < <(seconds "${run[@]}")
        w=$(unit_seconds)
      else
        w=$u  # a ceiling's pieces are the whole run
      fi
      times[$how:$n]+=" $t" && cpus[$how:$n]+=" $u" && fixeds[$how:$n]+=" $s" && units_in[$how:$n]+=" $w"
      printf '%5d %-9s %3d %8.2f %12.2f %6.2f %13.2f\n' "$round" "$how" "$n" "$t" "$u" "$s" "$w"
    done
  done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

echo
echo "medians of $rounds rounds"
printf '%-9s %3s %8s %12s %11s %10s %6s %11s %9s %11s\n' how N seconds range efficiency "cpu ratio" fixed \
  "work alone" "in units" "unit ratio"
for how in "${hows[@]}"; do
  c=${counts[0]}
  t1=$(median <<<"${times[$how:$c]}") u1=$(median <<<"${cpus[$how:$c]}") s1=$(median <<<"${fixeds[$how:$c]}")
  w1=$(median <<<"${units_in[$how:$c]}")
  for n in "${counts[@]}"; do
    t=$(median <<<"${times[$how:$n]}") u=$(median <<<"${cpus[$how:$n]}") s=$(median <<<"${fixeds[$how:$n]}")
    w=$(median <<<"${units_in[$how:$n]}")
    printf '%-9s %3d %8.2f %12s %11s %10.2f %6.2f %11s %9s %11.2f\n' "$how" "$n" "$t" \
      "$(range <<<"${times[$how:$n]}")" "$(percent "$c * $t1 / ($n * $t)")" "$(echo "$u / $u1" | bc -l)" "$s" \
      "$(percent "$c * ($t1 - $s1) / ($n * ($t - $s))")" "$(percent "$w / ($n * $t)")" "$(echo "$w / $w1" | bc -l)"
  done
done
