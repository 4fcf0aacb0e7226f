// Products whose double result is a 40-bit midpoint while the exact product
// lies just above it, by a single bit far below: the exact path must see that
// bit (in its sticky part, or in the bits it keeps) and round up, where a tie
// would go to even, down. Random operands almost never put the only bit
// beyond the tie so low.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "real48/real48.hpp"
#include "reference.hpp"

namespace {

using kluven::Real48;
using namespace real48_reference;

struct TieCase {
  const char* why;
  std::uint64_t a;  // 40-bit significands: the operands are a 2^-39 and b 2^-39
  std::uint64_t b;
};

// a b = M 2^40 + 2^39 + 2^k with M even and an 80-bit product: the double
// product drops bits 0 to 26 and is the midpoint above M 2^40. Found by
// solving a b = 2^39 + 2^k mod 2^40 for random odd b.
const TieCase kTies[] = {
    {"the product's lowest bit, 2^0", 0xB84E5FFB63U, 0xF19E115E4BU},
    {"bit 11, the sticky part's low twelve", 0xFE8527A800U, 0xD04A0FE75DU},
    {"bit 12, the sticky part's top four", 0xED4253B000U, 0xB2F6236BF3U},
    {"bit 15, the sticky part's top bit", 0xE607C98000U, 0xCED18A669BU},
    {"bit 16, the lowest bit kept above the sticky part", 0xD400170000U, 0xEBC9A937A7U},
    {"bit 26, just below the double's rounding position", 0xA8E4000000U, 0xE05DBE4409U},
};

TEST(Real48ExactTies, ProductsJustAboveAMidpointRoundUp) {
  for (const TieCase& c : kTies) {
    for (const double scale : {1.0, 0x1p-60, -0x1p40}) {
      const Real48 a = Real48::FromDouble(std::ldexp(static_cast<double>(c.a), -39) * scale);
      const Real48 b = Real48::FromDouble(std::ldexp(static_cast<double>(c.b), -39));
      const Expected expected = ExpectBinary(mpfr_mul, a, b);
      ASSERT_EQ(expected.outcome, Outcome::kValue) << c.why;
      EXPECT_EQ(Hex((a * b).Bytes()), Hex(expected.bytes)) << c.why << ", scale " << scale;
    }
  }
}

}  // namespace
