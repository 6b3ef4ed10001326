#pragma once
#include <array>

// A knob that slides along x between three stops (the letter-case and speed sliders).
class SliderHelper {
 public:
  // The stop a knob at x snaps to: the nearest one, a tie going to the higher stop.
  static int snapState(double x, const std::array<double, 3>& stops);
  // Keeps x within the first and the last stop; true when it reached past either end.
  static bool clampToStops(double& x, const std::array<double, 3>& stops);
};
