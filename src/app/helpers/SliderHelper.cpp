/*
 * Snaps and limits a knob position; the stops must ascend. With stops 0, 10 and 30 the snap
 * changes at 5 and 20.
 */
#include "helpers/SliderHelper.h"

int SliderHelper::snapState(double x, const std::array<double, 3>& stops) {
  if (x < (stops[0] + stops[1]) / 2) return 0;
  if (x < (stops[1] + stops[2]) / 2) return 1;
  return 2;
}

bool SliderHelper::clampToStops(double& x, const std::array<double, 3>& stops) {
  if (x < stops[0]) {
    x = stops[0];
    return true;
  }
  if (x > stops[2]) {
    x = stops[2];
    return true;
  }
  return false;
}
