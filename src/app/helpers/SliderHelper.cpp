/*
 * Drags a knob between three ascending stops and, on release, tweens it to the nearest. Nothing is
 * stored here: the caller owns the listeners and the tween.
 */
#include "helpers/SliderHelper.h"

#include <cstddef>
#include <utility>

#include "platform/display/Stage.h"
#include "platform/time/Easing.h"

int SliderHelper::snapState(double x, const std::array<double, 3>& stops) {
  // The limits are the midpoints: stops 0, 10, 30 give 5 and 20, so x = 5 yields 1 and x = 20
  // yields 2.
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

void SliderHelper::follow(plat::Connections& drag, plat::DisplayObject& knob,
                          std::function<void(plat::Event&)> onMove, std::function<void()> onUp) {
  // Without this, a second press would leave the earlier listeners in place and each move would be
  // handled twice.
  drag.clear();
  drag += knob.on(plat::events::MOUSE_MOVE, std::move(onMove));
  drag += knob.on(plat::events::MOUSE_UP, [onUp](plat::Event&) { onUp(); });
  drag += knob.on(plat::events::RELEASE_OUTSIDE, [onUp](plat::Event&) { onUp(); });
}

bool SliderHelper::moveTo(plat::DisplayObject& knob, double x, const std::array<double, 3>& stops) {
  // Clamps the local copy; the caller's x stays as it was.
  const bool atEnd = clampToStops(x, stops);
  knob.setX(x);
  if (auto* s = knob.stage()) s->requestRedraw();
  return atEnd;
}

int SliderHelper::glideToStop(const plat::DisplayObjectPtr& knob, const std::array<double, 3>& stops,
                              plat::Tween& glide, double seconds) {
  const int s = snapState(knob->x(), stops);
  glide = plat::Tween(knob, plat::TweenProp::X, plat::ease::linear, knob->x(), stops[static_cast<std::size_t>(s)],
                      seconds, plat::TweenUnit::Seconds);
  return s;
}
