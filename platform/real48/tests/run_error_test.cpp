// The run-time faults: message, address form and exit status.
#include "real48/run_error.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>

#include "real48/real48.hpp"

namespace {

using kluven::Real48;
using kluven::RunError;

TEST(RunErrorMessage, SplitsTheOffsetIntoSegmentAndOffset) {
  EXPECT_EQ(kluven::FormatRunErrorMessage(RunError::kDivisionByZero, 0x0001ABCD), "Runtime error 200 at 0001:ABCD");
  EXPECT_EQ(kluven::FormatRunErrorMessage(RunError::kFloatingPointOverflow, 0x12345678),
            "Runtime error 205 at 1234:5678");
  // Bits above 31 (on a 64-bit host) are not shown.
  EXPECT_EQ(kluven::FormatRunErrorMessage(RunError::kInvalidFloatingPointOperation,
                                          static_cast<std::uintptr_t>(UINT64_C(0xFFFF0000FFFF0042))),
            "Runtime error 207 at FFFF:0042");
}

// Volatile so that the compiler cannot fold the faulting operations.
volatile int zeroInt = 0;

Real48 Zero() { return Real48(zeroInt); }
Real48 Largest() { return Real48::FromBytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}); }

struct FaultCase {
  const char* name;
  RunError error;
  std::function<void()> fault;
};

// Test names and failure reports show the case, not its bytes.
void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class RunErrorDeath : public testing::TestWithParam<FaultCase> {};

TEST_P(RunErrorDeath, ReportsAndExitsWithTheErrorNumber) {
  const FaultCase& c = GetParam();
  const std::string pattern =
      "^Runtime error " + std::to_string(static_cast<int>(c.error)) + " at [0-9A-F]{4}:[0-9A-F]{4}\n$";
  EXPECT_EXIT(c.fault(), testing::ExitedWithCode(static_cast<int>(c.error)), pattern);
}

const FaultCase kFaults[] = {
    {"DivideByZero", RunError::kDivisionByZero, [] { (void)(Real48(1) / Zero()); }},
    {"DivideZeroByZero", RunError::kDivisionByZero, [] { (void)(Zero() / Zero()); }},
    {"AddOverflow", RunError::kFloatingPointOverflow, [] { (void)(Largest() + Largest()); }},
    {"SubtractOverflow", RunError::kFloatingPointOverflow, [] { (void)(Largest() - -Largest()); }},
    {"MultiplyOverflow", RunError::kFloatingPointOverflow, [] { (void)(Largest() * Real48(2)); }},
    {"DivideOverflow", RunError::kFloatingPointOverflow,
     [] {
       (void)(Largest() / Real48::FromBytes({0x80, 0, 0, 0, 0, 0}));
     }},
    // Largest + half an ulp is a tie that rounds up, beyond the range.
    {"RoundingOverflow", RunError::kFloatingPointOverflow,
     [] {
       (void)(Largest() + Real48::FromBytes({0xD7, 0, 0, 0, 0, 0}));
     }},
    // Below 2^127, but it rounds up to it (a carry into the exponent).
    {"MultiplyRoundingOverflow", RunError::kFloatingPointOverflow,
     [] {
       (void)(Real48::FromDouble(0x1.a3cd87e672p63) * Real48::FromDouble(0x1.383905dc1p63));
     }},
    {"FromDoubleOverflow", RunError::kFloatingPointOverflow, [] { (void)Real48::FromDouble(0x1p127); }},
    {"FromDoubleInfinity", RunError::kFloatingPointOverflow,
     [] { (void)Real48::FromDouble(-std::numeric_limits<double>::infinity()); }},
    {"FromDoubleNaN", RunError::kInvalidFloatingPointOperation,
     [] { (void)Real48::FromDouble(std::numeric_limits<double>::quiet_NaN()); }},
    {"SqrtOfNegative", RunError::kInvalidFloatingPointOperation, [] { (void)kluven::sqrt(Real48(-1)); }},
    {"LnOfZero", RunError::kInvalidFloatingPointOperation, [] { (void)kluven::ln(Zero()); }},
    {"LnOfNegative", RunError::kInvalidFloatingPointOperation,
     [] {
       (void)kluven::ln(-Real48::FromBytes({0x01, 0, 0, 0, 0, 0}));
     }},
    {"ExpOverflow", RunError::kFloatingPointOverflow, [] { (void)kluven::exp(Real48(89)); }},
    // exp(88.03) is just above the largest value: overflow found by rounding.
    {"ExpRoundingOverflow", RunError::kFloatingPointOverflow, [] { (void)kluven::exp(Real48(8803) / Real48(100)); }},
    {"ExpHuge", RunError::kFloatingPointOverflow, [] { (void)kluven::exp(Largest()); }},
};

INSTANTIATE_TEST_SUITE_P(Faults, RunErrorDeath, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<FaultCase>& param) { return param.param.name; });

TEST(RunErrorDeath, RunsTheHookBeforeTheReport) {
  kluven::RunErrorHook = [] { std::fputs("flushed\n", stderr); };
  EXPECT_EXIT((void)(Real48(1) / Zero()), testing::ExitedWithCode(200), "^flushed\nRuntime error 200 at ");
  kluven::RunErrorHook = nullptr;
}

TEST(RunErrorAddress, IsAnOffsetIntoTheExecutable) {
  // Code of this executable lies a little above its load base, whatever
  // address the loader chose.
  const auto offset = kluven::OffsetFromLoadBase(reinterpret_cast<const void*>(&Largest));
  EXPECT_GT(offset, 0U);
  EXPECT_LT(offset, std::uintptr_t{64} << 20);
}

}  // namespace
