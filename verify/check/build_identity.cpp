/*
 * Condenses the maths under test into one line of text, by hashing its results at fixed arguments
 * and joining that hash to build constants; the host's name is read separately.
 */
#include "verify/check/build_identity.hpp"

#include <unistd.h>

#include <bit>
#include <climits>
#include <cstdio>

#include "verify/check/maths_fingerprint.inc"

namespace kluven::verify {

namespace {

// The hash of each function's results on 256 arguments per binade of its
// first, middle and last binade of the domain.
std::uint64_t ProbeHash(FunctionUnderTest under_test) {
  std::uint64_t hash = 0xcbf29ce484222325U;
  for (Function fn : kFunctions) {
    const FunctionUnderTest f = under_test ? under_test : ProjectFunction(fn);
    const std::vector<Binade>& domain = Domain(fn);
    // For exp, 48 negative binades come before 48 positive ones, so index 48 is the first positive
    // binade and both signs are probed.
    for (const Binade* b : {&domain.front(), &domain[domain.size() / 2], &domain.back()}) {
      for (std::uint64_t i = 0; i < 256; ++i) {
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(f(Argument(b->sign, b->exponent, i * (b->mEnd / 256))));
        // Bytes are taken by shifting, lowest first, so the hash does not depend on the host's
        // byte order.
        for (int k = 0; k < 8; ++k) {
          hash = (hash ^ ((bits >> (8 * k)) & 0xFF)) * 0x100000001b3U;
        }
      }
    }
  }
  return hash;
}

}  // namespace

std::string BuildIdentity(FunctionUnderTest under_test) {
  char probe[20];
  std::snprintf(probe, sizeof probe, "%016llx", static_cast<unsigned long long>(ProbeHash(under_test)));
  return std::string("kluven ") + KLUVEN_VERSION + ", maths " + KLUVEN_MATHS_CODE_HASH + ", probe " + probe + ", " +
         KLUVEN_COMPILER + ", " + KLUVEN_TARGET + ", " + KLUVEN_FLAGS;
}

std::string HostName() {
  // The call gets one byte less than the zeroed array, so even a name cut short ends in a null.
  char name[HOST_NAME_MAX + 1] = {};
  if (::gethostname(name, sizeof name - 1) != 0) {
    return "unknown";
  }
  return name;
}

}  // namespace kluven::verify
