#pragma once
#include <functional>
#include <memory>

#include "platform/display/DisplayObject.h"
#include "platform/time/Easing.h"
#include "platform/core/EventDispatcher.h"

namespace plat {

enum class TweenProp { X, Y, ScaleX, ScaleY, Rotation, Alpha };
enum class TweenUnit { Frames, Seconds };

// Animates one value from `begin` to `finish` over `duration` frames or seconds, stepping once a frame
// after the frame subscribers. The begin value is set at construction; the last step sets the finish
// value exactly. A display object target is held weakly: when it is gone the tween ends quietly.
// The handle is scoped: destroying it (or assigning another tween to it) stops the tween.
class Tween {
 public:
  Tween() = default;
  Tween(const DisplayObjectPtr& target, TweenProp prop, Easing ease, double begin, double finish,
        double duration, TweenUnit unit = TweenUnit::Frames);
  // Animates any value through a setter (which must not outlive what it captures; the handle's owner
  // keeps the tween, so the setter ends with it).
  Tween(std::function<void(double)> setter, Easing ease, double begin, double finish, double duration,
        TweenUnit unit = TweenUnit::Frames);
  Tween(Tween&& o) noexcept = default;
  Tween& operator=(Tween&& o) noexcept;
  ~Tween();

  // A wait before the value starts to move, in the tween's unit (counted from construction).
  Tween& delay(double d);
  // Runs `times` more times after the first (-1: forever), each run reversed when `reverse`.
  Tween& repeat(int times, bool reverse = true);
  // Called once after the last step of the last run (not when stopped or when the target is gone).
  Tween& onComplete(std::function<void()> fn);

  void stop();
  bool running() const;
  double value() const;  // the value last set

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace plat
