#pragma once

namespace kluven::suite {

// The time unit of the table, Markdown and Google Benchmark formats; the
// suite's JSON and CSV keep nanoseconds, which their names carry.
enum class TimeUnit { Nanoseconds, Microseconds, Milliseconds, Seconds };

const char* UnitName(TimeUnit unit);  // "ns", "us", "ms", "s"
double InUnit(double nanoseconds, TimeUnit unit);

}  // namespace kluven::suite
