# Sourced by the MPI job tests: waits until the status file says a unit is
# done, however long that takes here (at most a minute), and says whether it did.
#   wait_for_unit STATUS_FILE
wait_for_unit() {
  local i
  for ((i = 0; i < 6000; ++i)); do
    if grep -q '"units_done":[1-9]' "$1" 2>/dev/null; then
      return 0
    fi
    sleep 0.01
  done
  return 1
}
