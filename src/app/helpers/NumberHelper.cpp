/*
 * Shapes draws from Random into integer ranges, reals and points of a ring.
 */
#include "helpers/NumberHelper.h"

#include <cmath>
#include <numbers>

#include "utils/Random.h"

int NumberHelper::randomRange(int l, int h) {
  return static_cast<int>(Random::between(l, h));
}

int NumberHelper::randomUint(int h) {
  return static_cast<int>(Random::between(0, h));
}

double NumberHelper::randomNumber(double low, double high) {
  const double v = Random::next() * (high - low) + low;
  // Rounding can reach high itself; high stays excluded.
  if (high > low && v >= high) return std::nextafter(high, low);
  return v;
}

plat::Point NumberHelper::randomAnglePoint(double min, double max) {
  const double a = Random::next() * 2 * std::numbers::pi;
  // The square root evens out the area: for min 0, max 2 and a draw of 0.75 the radius is 1, and a
  // quarter of the disc lies within it.
  const double rho = std::sqrt(max * max + Random::next() * (min * min - max * max));
  return {std::cos(a) * rho, std::sin(a) * rho};
}
