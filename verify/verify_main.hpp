// kluven_verify's command line and run.
#pragma once

namespace kluven::verify {

int Main(int argc, char** argv);

}  // namespace kluven::verify
