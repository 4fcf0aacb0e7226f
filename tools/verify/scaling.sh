#!/usr/bin/env bash
# kluven_verify's scaling on this machine: one fixed set of units (96 units
# of 2^24 arguments, ln, exp, arctan, sin and cos alike), run with 1 to 8
# threads and, with an MPI build, over 1 to 8 working ranks (mpirun -np 2 to
# 9: rank 0 hands out the units); prints the wall time of each run, the
# efficiency T1 / (N TN), and the processor time of the whole run (user and
# system, every thread or rank) against the one-thread run's: when it stays
# the same, the program itself loses nothing to its threads (contention for
# the cache, the memory or the ledger), and what the wall time loses is the
# machine's other load. The wall-time figures depend on that load: run it on
# an idle machine, and read them with the load average it prints.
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

seconds() {  # command... : wall seconds and processor seconds of one run in a fresh ledger
  rm -f "$work/ledger"
  /usr/bin/time -f "%e %U %S" -o "$work/time" "$@" --units "$units" --slice-bits 24 --ledger "$work/ledger" >/dev/null
  read -r wall user system <"$work/time"
  echo "$wall $(echo "$user + $system" | bc -l)"
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) processors"
printf '%-8s %6s %10s %10s %12s %10s\n' how N seconds efficiency "cpu seconds" "cpu ratio"
for how in threads mpi; do
  if [[ $how == mpi ]] && ! ldd "$verify" | grep -q libmpi; then
    echo "mpi: $verify is built without MPI"
    continue
  fi
  t1=""
  u1=""
  for n in "${counts[@]}"; do
    if [[ $how == threads ]]; then
      read -r t u < <(seconds "$verify" --threads "$n")
    else
      read -r t u < <(seconds mpirun "${mpi_flags[@]}" -np $((n + 1)) "$verify")
    fi
    [[ -z $t1 ]] && t1=$t && u1=$u
    printf '%-8s %6d %10.2f %9.0f%% %12.2f %10.2f\n' "$how" "$n" "$t" "$(echo "100 * $t1 / ($n * $t)" | bc -l)" \
      "$u" "$(echo "$u / $u1" | bc -l)"
  done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
