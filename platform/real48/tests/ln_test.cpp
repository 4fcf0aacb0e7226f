// Tests of the maths function at the level of its double value: to be written.
#include <gtest/gtest.h>
