#pragma once

namespace plat {

// Maps progress 0..1 to eased progress (0 at 0, 1 at 1).
using Easing = double (*)(double);

namespace ease {
inline double linear(double p) {
  return p;
}
// "Regular": quadratic.
inline double regularIn(double p) {
  return p * p;
}
inline double regularOut(double p) {
  return p * (2 - p);
}
inline double regularInOut(double p) {
  return p < 0.5 ? 2 * p * p : 1 - 2 * (1 - p) * (1 - p);
}
// "Strong": quintic, a fast start that settles slowly.
inline double strongOut(double p) {
  double q = 1 - p;
  return 1 - q * q * q * q * q;
}
}  // namespace ease

}  // namespace plat
