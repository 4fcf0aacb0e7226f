// What a ledger's results depend on besides the arguments: the build of the
// maths checked (its code, compiler, target and flags, and its results on a
// fixed set of probe arguments), and the host, recorded for the reader.
#pragma once

#include <string>

#include "verify/check/check_unit.hpp"

namespace kluven::verify {

// One line, e.g. "kluven 0.1.0, maths 0123456789abcdef, probe 89abcdef01234567,
// GNU 12.2.0, x86_64, Release -O3 -DNDEBUG"; the probe is of `under_test`
// when given (the project's functions otherwise).
std::string BuildIdentity(FunctionUnderTest under_test = {});

// This machine's name.
std::string HostName();

}  // namespace kluven::verify
