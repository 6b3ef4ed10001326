/*
 * Draws come from one shared engine until a test source is set; the source then replaces it in
 * next() and between(), while engine() still hands out the real one.
 */
#include "utils/Random.h"

#include <cmath>

void Random::seed(std::uint64_t n) {
  engine_.seed(n);
}

double Random::next() {
  if (source_) return source_();
  // 53 random bits scaled into [0, 1): never 1.
  return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

std::int64_t Random::between(std::int64_t lo, std::int64_t hi) {
  if (hi <= lo) return lo;
  if (!source_) return std::uniform_int_distribution<std::int64_t>(lo, hi)(engine_);
  const double count = static_cast<double>(hi - lo) + 1;
  // With lo 3, hi 5 and a source value of 0.5, count is 3, k is floor(1.5) = 1 and the result is
  // 4.
  double k = std::floor(source_() * count);
  if (!(k >= 0)) k = 0;  // also NaN
  if (k > static_cast<double>(hi - lo)) return hi;
  return lo + static_cast<std::int64_t>(k);
}

void Random::setSourceForTests(std::function<double()> source) {
  source_ = std::move(source);
}
