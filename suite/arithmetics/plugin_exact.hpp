// A plugin value in MPFR, read from its exact text. Needs MPFR.
#pragma once

#include "suite/arithmetics/mpfr_real.hpp"
#include "suite/arithmetics/plugin_values.hpp"

#include <mpfr.h>

#include <string>

namespace kluven::suite {

// Whether MPFR reads `text` whole (base 0, so "0x..." is hexadecimal) into
// `x`, rounded to its precision.
bool ReadWhole(const std::string& text, mpfr_ptr x);

// The value at `bits`. A text MPFR does not read whole ends the run with
// one line and status 2: no figure can be computed from it.
MpfrReal ExactValue(const PluginValue& value, mpfr_prec_t bits);

}  // namespace kluven::suite
