// The host, one schema for both reports: as fields for JSON and CSV, and
// as labelled lines for the table and Markdown. The --steps report gives
// only where the program was built and run; the timing report also what
// bears on its times.
#pragma once

#include "suite/base/text_columns.hpp"
#include "suite/measure/host_info.hpp"
#include "suite/report/fields.hpp"

#include <string>
#include <vector>

namespace kluven::suite {

// processor, compiler, build_type, build_flags, c_library, date_utc.
std::vector<Field> BuildFields(const HostInfo& host, const std::string& group);
// The build fields, then the name, kernel, processors, frequency, load
// and hypervisor.
std::vector<Field> HostFields(const HostInfo& host, const std::string& group);

// {"processor", "AMD EPYC (x86_64)"}, then compiler, build, C library, date.
LabelledLines BuildLines(const HostInfo& host);
// The build lines with processors, frequency, load and system after the
// processor.
LabelledLines HostLines(const HostInfo& host);

}  // namespace kluven::suite
