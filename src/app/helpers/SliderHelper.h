#pragma once
#include <array>
#include <functional>

#include "platform/core/EventDispatcher.h"
#include "platform/display/DisplayObject.h"
#include "platform/time/Tween.h"

// A knob that slides along x between three stops (the letter-case and speed sliders).
class SliderHelper {
 public:
  // The stop a knob at x snaps to: the nearest one, a tie going to the higher stop.
  static int snapState(double x, const std::array<double, 3>& stops);
  // Keeps x within the first and the last stop; true when it reached past either end.
  static bool clampToStops(double& x, const std::array<double, 3>& stops);

  // The drag of a pressed knob: its moves go to onMove, its release (on it or anywhere else) to
  // onUp, through listeners kept in drag (cleared first; the drag lasts while drag holds them).
  static void follow(plat::Connections& drag, plat::DisplayObject& knob,
                     std::function<void(plat::Event&)> onMove, std::function<void()> onUp);
  // Puts the knob at x kept within the stops and has the view drawn at once; true when x reached
  // past either end (the drag then ends as if released).
  static bool moveTo(plat::DisplayObject& knob, double x, const std::array<double, 3>& stops);
  // The stop the released knob snaps to; glide takes it there, linearly, in that many seconds.
  static int glideToStop(const plat::DisplayObjectPtr& knob, const std::array<double, 3>& stops,
                         plat::Tween& glide, double seconds);
};
