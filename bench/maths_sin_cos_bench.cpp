// Benchmarks of the maths function against the host double function: to be written.
#include <benchmark/benchmark.h>
