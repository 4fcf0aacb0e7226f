// A seeded generator that gives the same numbers on every host and with
// every standard library: mt19937_64 is fixed by the standard, the
// distributions are not, so the bounded draw is our own.
#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace kluven::suite {

class SuiteRandom {
 public:
  explicit SuiteRandom(std::uint64_t seed) : engine_(seed) {}

  // Uniform in [0, bound), bound > 0: draws above the largest multiple of
  // `bound` are drawn again, so that no value is favoured.
  std::uint64_t Below(std::uint64_t bound) {
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    std::uint64_t draw = engine_();
    while (draw >= limit) {
      draw = engine_();
    }
    return draw % bound;
  }

  // Fisher-Yates.
  template <typename T>
  void Shuffle(std::vector<T>& items) {
    for (std::size_t i = items.size(); i > 1; --i) {
      std::swap(items[i - 1], items[static_cast<std::size_t>(Below(i))]);
    }
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace kluven::suite
