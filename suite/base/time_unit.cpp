/*
 * Gives the short name of a time unit and converts nanoseconds to it.
 */
#include "suite/base/time_unit.hpp"

namespace kluven::suite {

const char* UnitName(TimeUnit unit) {
  switch (unit) {
    case TimeUnit::Nanoseconds: return "ns";
    case TimeUnit::Milliseconds: return "ms";
    case TimeUnit::Seconds: return "s";
    // Leaves the switch for the return below, so that every path returns a value.
    case TimeUnit::Microseconds: break;
  }
  return "us";
}

double InUnit(double nanoseconds, TimeUnit unit) {
  switch (unit) {
    case TimeUnit::Nanoseconds: return nanoseconds;
    case TimeUnit::Milliseconds: return nanoseconds / 1e6;
    case TimeUnit::Seconds: return nanoseconds / 1e9;
    case TimeUnit::Microseconds: break;
  }
  // 2500 ns become 2.5 us.
  return nanoseconds / 1e3;
}

}  // namespace kluven::suite
