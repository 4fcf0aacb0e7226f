// A program's source with its main renamed ProgramMain, so that a test can
// run the main body in its own process.
#define main ProgramMain
#include KLUVEN_PROGRAM_SOURCE
