// kluven_verify: the 48-bit real's maths functions checked argument by
// argument against an independent reference (verify/).
#include "verify/verify_main.hpp"

int main(int argc, char** argv) { return kluven::verify::Main(argc, argv); }
