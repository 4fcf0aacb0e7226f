#!/usr/bin/env bash
# kill -9 of one worker of `mpirun --enable-recovery -np 3`: rank 0 lives
# on, hands the dead rank's unit to the other worker once its deadline has
# passed, finishes every unit, names the lost rank in the report and in the
# status file, and leaves a ledger that holds every unit. (Without
# --enable-recovery Open MPI ends the whole job when a rank dies.)
#   mpi_killed_rank.sh KLUVEN_VERIFY MPIEXEC WORK
set -euo pipefail
source "$(dirname "$0")/wait_for_unit.sh"
verify="$1" mpiexec="$2" work="$3"
rm -rf "$work"
mkdir -p "$work"
flags=(-np 3 --oversubscribe --enable-recovery)
[[ $(id -u) -eq 0 ]] && flags+=(--allow-run-as-root)
units='ln:+:0:0-511'
"$mpiexec" "${flags[@]}" "$verify" --units "$units" --slice-bits 20 --unit-deadline 1 --grace 1 \
  --ledger "$work/ledger" --status "$work/status" >"$work/out" 2>"$work/err" &
launcher=$!
wait_for_unit "$work/status" || true
victim=""
for pid in $(pgrep -P "$launcher"); do
  if tr '\0' '\n' <"/proc/$pid/environ" | grep -qx 'OMPI_COMM_WORLD_RANK=2'; then
    victim=$pid
  fi
done
[[ -n $victim ]] || { echo "no rank 2 to kill: $(cat "$work/err")"; kill "$launcher"; exit 1; }
kill -KILL "$victim"
wait "$launcher" || true  # Open MPI's own status says nothing once recovery is on
grep -q '^lost, never reported their unit: rank 2$' "$work/out" || { echo "rank 2 not named lost:"; cat "$work/out" "$work/err"; exit 1; }
grep -q '"state":"lost"' "$work/status" || { echo "status file: $(cat "$work/status")"; exit 1; }
"$verify" --units "$units" --slice-bits 20 --threads 1 --ledger "$work/ledger" --status "$work/again" >/dev/null
grep -q '"units_total":0' "$work/again" || { echo "units left after the lost rank: $(cat "$work/again")"; exit 1; }
echo "a killed rank: named lost, its unit checked by another, the ledger whole"
