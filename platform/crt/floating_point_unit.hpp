#pragma once

namespace kluven::crt {

// Loads the run time's control word (see run_time.hpp), unmasks the same
// exceptions for SSE and installs the trap handler.
void SetUpFloatingPointUnit();

}  // namespace kluven::crt
