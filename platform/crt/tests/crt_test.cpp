#include "crt/math.hpp"
#include "crt/run_time.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>

namespace {

namespace crt = kluven::crt;

// Each error case: the call, the line it must write, the errno it must set
// and its default result (NaN compared as NaN).
struct MathErrorCase {
  const char* name;
  std::function<long double()> call;
  const char* message;
  int error;
  long double result;
};

const MathErrorCase kMathErrorCases[] = {
    {"sqrt_negative", [] { return crt::sqrt(-1.0); }, "sqrt: DOMAIN error\n", EDOM,
     std::numeric_limits<long double>::quiet_NaN()},
    {"log_zero", [] { return crt::log(0.0); }, "log: SING error\n", ERANGE, -HUGE_VALL},
    {"log_negative", [] { return crt::log(-2.0); }, "log: DOMAIN error\n", EDOM,
     std::numeric_limits<long double>::quiet_NaN()},
    {"exp_overflow", [] { return crt::exp(710.0); }, "exp: OVERFLOW error\n", ERANGE, HUGE_VALL},
    {"exp_underflow", [] { return crt::exp(-746.0); }, "exp: UNDERFLOW error\n", ERANGE, 0.0L},
    {"tan_total_loss", [] { return crt::tan(1e19); }, "tan: TLOSS error\n", ERANGE, 0.0L},
};

void PrintTo(const MathErrorCase& c, std::ostream* out) { *out << c.name; }

class MathError : public ::testing::TestWithParam<MathErrorCase> {};

TEST_P(MathError, IsReportedAndTheComputationGoesOn) {
  const MathErrorCase& c = GetParam();
  crt::StartRunTime("crt_test");
  ::testing::internal::CaptureStderr();
  errno = 0;
  const long double result = c.call();
  const int error = errno;
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.message);
  EXPECT_EQ(error, c.error);
  if (std::isnan(c.result)) {
    EXPECT_TRUE(std::isnan(result));
  } else {
    EXPECT_EQ(result, c.result);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MathError, ::testing::ValuesIn(kMathErrorCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(MathFunctions, InRangeArgumentsAreComputedQuietly) {
  crt::StartRunTime("crt_test");
  ::testing::internal::CaptureStderr();
  errno = 0;
  EXPECT_EQ(crt::sqrt(6.25), 2.5L);
  EXPECT_EQ(crt::log(1.0), 0.0L);
  EXPECT_EQ(crt::exp(0.0), 1.0L);
  EXPECT_NEAR(static_cast<double>(crt::atan(1.0)), M_PI / 4, 1e-16);
  EXPECT_NEAR(static_cast<double>(crt::tan(M_PI / 4)), 1.0, 1e-15);
  EXPECT_NEAR(static_cast<double>(crt::exp(709.0)), std::exp(709.0), 1e295);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(errno, 0);
}

TEST(RunTime, LoadsTheControlWord) {
  crt::StartRunTime("crt_test");
#if defined(__x86_64__) || defined(__i386__)
  // Bit 6 is reserved and reads as 1 on x87 units.
  EXPECT_EQ(crt::ReadControlWord() & ~0x40U, crt::kControlWord);
#else
  GTEST_SKIP() << "no x87 control word on this host";
#endif
}

TEST(RunTime, MasksUnderflowAndPrecisionLoss) {
  crt::StartRunTime("crt_test");
  volatile double tiny = DBL_MIN;
  volatile double third = 1.0 / 3.0;
  volatile long double tinyExtended = LDBL_MIN;
  EXPECT_EQ(tiny * tiny, 0.0);
  EXPECT_GT(third, 0.333);
  EXPECT_EQ(static_cast<double>(tinyExtended * tinyExtended), 0.0);
}

// A trapped exception, in SSE (double) and in the x87 unit (long double).
struct TrapCase {
  const char* name;
  void (*raise)();
  const char* message;
};

volatile double Zero = 0.0;
volatile double Huge = DBL_MAX;
volatile long double ZeroExtended = 0.0L;
volatile long double HugeExtended = LDBL_MAX;
volatile double Sink;
volatile long double SinkExtended;

const TrapCase kTrapCases[] = {
    {"divide_by_zero", [] { Sink = 1.0 / Zero; }, "Floating point error: Divide by 0\\.\n"},
    {"overflow", [] { Sink = Huge * 2.0; }, "Floating point error: Overflow\\.\n"},
    {"invalid", [] { Sink = Zero / Zero; }, "Floating point error: Domain\\.\n"},
    {"extended_divide_by_zero", [] { SinkExtended = 1.0L / ZeroExtended; },
     "Floating point error: Divide by 0\\.\n"},
    {"extended_overflow", [] { SinkExtended = HugeExtended * 2.0L; }, "Floating point error: Overflow\\.\n"},
    // The x87 unit reports an exception at its next instruction: the load
    // after the store that overflowed.
    {"extended_to_double_overflow",
     [] {
       Sink = static_cast<double>(HugeExtended);
       SinkExtended = ZeroExtended;
     },
     "Floating point error: Overflow\\.\n"},
};

void PrintTo(const TrapCase& c, std::ostream* out) { *out << c.name; }

// Trapping is optional: most aarch64 cores have no floating-point traps, and
// qemu-user delivers none for aarch64 or i386. There the unmask has no effect
// and the arithmetic goes on with an infinity or a NaN.
bool DivisionByZeroTraps() {
  const pid_t child = ::fork();
  if (child == 0) {
    crt::StartRunTime("crt_test");
    Sink = 1.0 / Zero;
    std::_Exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

class FloatingPointTrap : public ::testing::TestWithParam<TrapCase> {};

TEST_P(FloatingPointTrap, IsReportedAndEndsWithStatusOne) {
  const TrapCase& c = GetParam();
  if (!DivisionByZeroTraps()) {
    GTEST_SKIP() << "this processor does not trap floating-point exceptions";
  }
  EXPECT_EXIT(
      {
        crt::StartRunTime("crt_test");
        c.raise();
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(1), c.message);
}

INSTANTIATE_TEST_SUITE_P(Cases, FloatingPointTrap, ::testing::ValuesIn(kTrapCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
