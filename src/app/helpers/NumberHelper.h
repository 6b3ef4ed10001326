#pragma once

#include "platform/core/Geometry.h"

// Random numbers, all drawn from the app's random source (Random).
class NumberHelper {
 public:
  NumberHelper() = delete;

  // An integer from l to h, both included.
  static int randomRange(int l, int h);
  // An integer from 0 to h, both included.
  static int randomUint(int h);
  // A real from low (included) to high (excluded).
  static double randomNumber(double low = 0, double high = 1);
  // A point of the ring between the radii min and max around (0, 0), uniform over the ring's area.
  static plat::Point randomAnglePoint(double min, double max);
};
