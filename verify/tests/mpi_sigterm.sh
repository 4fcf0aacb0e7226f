#!/usr/bin/env bash
# SIGTERM to every rank of `mpirun -np 3`, as a scheduler's time limit sends
# it: rank 0 stops handing out units, the running ones finish and are
# recorded, the worker ranks carry on until released, and the job ends with
# status 3 and a report that says it stopped early.
#   mpi_sigterm.sh KLUVEN_VERIFY MPIEXEC WORK
set -euo pipefail
source "$(dirname "$0")/wait_for_unit.sh"
verify="$1" mpiexec="$2" work="$3"
rm -rf "$work"
mkdir -p "$work"
flags=(-np 3 --oversubscribe)
[[ $(id -u) -eq 0 ]] && flags+=(--allow-run-as-root)
"$mpiexec" "${flags[@]}" "$verify" --units 'ln:+:0:*' --slice-bits 20 --ledger "$work/ledger" \
  --status "$work/status" >"$work/out" 2>"$work/err" &
launcher=$!
wait_for_unit "$work/status" || { echo "no unit done: $(cat "$work/err")"; kill "$launcher"; exit 1; }
kill -TERM $(pgrep -P "$launcher")
status=0
wait "$launcher" || status=$?
if [[ $status -ne 3 ]]; then
  echo "mpirun: status $status, not 3: $(cat "$work/err")"
  exit 1
fi
grep -q '^stopped early: ' "$work/out" || { echo "no 'stopped early' in the report:"; cat "$work/out"; exit 1; }
grep -q '"state":"stopped"' "$work/status" || { echo "status file: $(cat "$work/status")"; exit 1; }
"$verify" --report --ledger "$work/ledger" --without-times >/dev/null
echo "SIGTERM to three ranks: stopped early, status 3, the ledger whole"
