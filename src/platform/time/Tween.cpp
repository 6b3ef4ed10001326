#include "platform/time/Tween.h"

#include <algorithm>
#include <utility>

#include "platform/time/Runtime.h"

namespace plat {

struct Tween::State {
  std::function<void(double)> setter;
  std::weak_ptr<DisplayObject> target;
  bool hasTarget = false;
  Easing ease = ease::linear;
  double begin = 0, finish = 0, duration = 0;
  TweenUnit unit = TweenUnit::Frames;
  double delay = 0;       // still to wait before the current run moves
  double framesDone = 0;  // frames stepped in the current run
  double runStartMs = 0;  // clock time the current run (with its delay) began
  int repeats = 0;        // runs still to come; -1: forever
  bool reverse = true;
  std::function<void()> done;
  double value = 0;
  std::uint64_t bornInFrame = 0;  // a tween made during a frame first steps on the next one
  Connection step;                // the per-frame step; ends when the tween ends or its handle dies

  void set(double v) {
    value = v;
    setter(v);
  }

  // One frame of the tween; ends it after the last step of the last run.
  void advance() {
    if (hasTarget && target.expired()) {
      step.disconnect();
      return;
    }
    if (Runtime::get().frameCount() == bornInFrame) return;
    double p;
    if (unit == TweenUnit::Frames) {
      if (delay >= 1) {
        delay -= 1;
        return;
      }
      framesDone += 1;
      p = duration > 0 ? framesDone / duration : 1;
    } else {
      double t = (Runtime::get().now() - runStartMs) / 1000.0 - delay;
      if (t < 0) return;
      p = duration > 0 ? t / duration : 1;
    }
    if (p < 1) {
      set(begin + (finish - begin) * ease(p));
      return;
    }
    set(finish);
    if (repeats != 0) {
      if (repeats > 0) --repeats;
      if (reverse) std::swap(begin, finish);
      delay = 0;
      framesDone = 0;
      runStartMs = Runtime::get().now();
      return;
    }
    step.disconnect();
    if (done) {
      auto fn = std::move(done);  // the callback may destroy the handle
      fn();
    }
  }
};

namespace {
std::function<void(double)> propertySetter(const std::weak_ptr<DisplayObject>& w, TweenProp prop) {
  return [w, prop](double v) {
    auto o = w.lock();
    if (!o) return;
    switch (prop) {
      case TweenProp::X:
        o->setX(v);
        break;
      case TweenProp::Y:
        o->setY(v);
        break;
      case TweenProp::ScaleX:
        o->setScaleX(v);
        break;
      case TweenProp::ScaleY:
        o->setScaleY(v);
        break;
      case TweenProp::Rotation:
        o->setRotation(v);
        break;
      case TweenProp::Alpha:
        o->setAlpha(v);
        break;
    }
  };
}
}  // namespace

Tween::Tween(const DisplayObjectPtr& target, TweenProp prop, Easing ease, double begin, double finish,
             double duration, TweenUnit unit)
    : Tween(propertySetter(target, prop), ease, begin, finish, duration, unit) {
  state_->target = target;
  state_->hasTarget = true;
  if (!target) state_->step.disconnect();
}

Tween::Tween(std::function<void(double)> setter, Easing ease, double begin, double finish, double duration,
             TweenUnit unit)
    : state_(std::make_shared<State>()) {
  auto& s = *state_;
  s.setter = std::move(setter);
  s.ease = ease ? ease : ease::linear;
  s.begin = begin;
  s.finish = finish;
  s.duration = duration;
  s.unit = unit;
  s.runStartMs = Runtime::get().now();
  s.bornInFrame = Runtime::get().frameCount();
  s.set(begin);
  // The step holds the state, so a callback that destroys the handle leaves it intact while it runs.
  s.step = Runtime::get().onTweenStep([st = state_] { st->advance(); });
}

Tween& Tween::operator=(Tween&& o) noexcept {
  if (this != &o) {
    stop();
    state_ = std::move(o.state_);
  }
  return *this;
}

Tween::~Tween() {
  stop();
}

Tween& Tween::delay(double d) {
  if (state_) state_->delay = std::max(0.0, d);
  return *this;
}

Tween& Tween::repeat(int times, bool reverse) {
  if (state_) state_->repeats = times, state_->reverse = reverse;
  return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
  if (state_) state_->done = std::move(fn);
  return *this;
}

void Tween::stop() {
  if (state_) state_->step.disconnect();
}

bool Tween::running() const {
  return state_ && state_->step.connected();
}

double Tween::value() const {
  return state_ ? state_->value : 0;
}

}  // namespace plat
