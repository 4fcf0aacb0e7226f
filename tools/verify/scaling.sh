#!/usr/bin/env bash
# kluven_verify's scaling on this machine: one fixed set of units (96 units
# of 2^24 arguments, ln, exp, arctan, sin and cos alike), run with 1 to 8
# threads and, with an MPI build, over 1 to 8 working ranks (mpirun -np 2 to
# 9: rank 0 hands out the units); prints the wall time of each run, the
# efficiency T1 / (N TN), and the units' own time summed over the threads or
# ranks (from the ledger) against the one-thread run's: the share of the
# slowdown that is the program's (contention between its threads for the
# cache, the memory or the ledger) rather than the machine's other load. The
# wall-time figures depend on that load: run it on an idle machine, and read
# them with the load average it prints.
#
#   tools/verify/scaling.sh [KLUVEN_VERIFY] [COUNTS...]   (default build/test/programs/kluven_verify, 1 2 4 6 8)
set -euo pipefail
verify="${1:-build/test/programs/kluven_verify}"
shift || true
counts=("${@:-1 2 4 6 8}")
counts=(${counts[*]})
units="ln:+:3:100-119,exp:+:0:100-118,arctan:+:3:100-118,sin:+:0:100-118,cos:+:0:100-118"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mpi_flags=(--oversubscribe)
[[ $(id -u) -eq 0 ]] && mpi_flags+=(--allow-run-as-root)

seconds() {  # command... : wall seconds of one run in a fresh ledger, then the units' summed seconds
  rm -f "$work/ledger"
  local start end
  start=$(date +%s.%N)
  "$@" --units "$units" --slice-bits 24 --ledger "$work/ledger" >/dev/null
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
  "$verify" --report --ledger "$work/ledger" --json - |
    python3 -c 'import json, sys; print(sum(r["thread_seconds"] for r in json.load(sys.stdin)["coverage"]))'
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) processors"
printf '%-8s %6s %10s %10s %14s %12s\n' how N seconds efficiency "unit seconds" "unit ratio"
for how in threads mpi; do
  if [[ $how == mpi ]] && ! ldd "$verify" | grep -q libmpi; then
    echo "mpi: $verify is built without MPI"
    continue
  fi
  t1=""
  u1=""
  for n in "${counts[@]}"; do
    if [[ $how == threads ]]; then
      read -r -d '' t u < <(seconds "$verify" --threads "$n") || true
    else
      read -r -d '' t u < <(seconds mpirun "${mpi_flags[@]}" -np $((n + 1)) "$verify") || true
    fi
    [[ -z $t1 ]] && t1=$t && u1=$u
    printf '%-8s %6d %10.2f %9.0f%% %14.2f %12.2f\n' "$how" "$n" "$t" "$(echo "100 * $t1 / ($n * $t)" | bc -l)" \
      "$u" "$(echo "$u / $u1" | bc -l)"
  done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
