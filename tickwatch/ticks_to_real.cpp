/*
 * Joins a sample's three bytes into one number, high byte first: 12h, 34h, 56h give 123456h.
 */
#include "tickwatch/tickwatch.hpp"

namespace kluven::tickwatch {

Real48 TicksToReal(TickSample sample) {
  const Real48 byteRange = Real48(256);
  return (Real48(sample.TickHigh) * byteRange + Real48(sample.TickMid)) * byteRange + Real48(sample.TickLow);
}

}  // namespace kluven::tickwatch
