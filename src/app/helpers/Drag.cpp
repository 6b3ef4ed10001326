/*
 * Tracks a press along one axis and moves content on after the release, in two ways. Coast hands
 * shrinking moves to its owner's step callback, while EasedFollow reads and writes the position
 * through callbacks and chases a target. Both run from one frame connection, and whether it is
 * connected is their running state.
 */
#include "helpers/Drag.h"

#include <cmath>
#include <utility>

#include "platform/time/Runtime.h"

bool TapLimit::allows(double travel) const {
  const double d = std::abs(travel);
  return atLimit ? d <= limit : d < limit;
}

void DragTrack::press(double at) {
  pressed_ = true;
  from_ = prev_ = last_ = at;
}

void DragTrack::move(double at) {
  prev_ = last_;
  last_ = at;
}

Coast::Coast(Rules rules, plat::Connection* frame) : rules_(rules), frame_(frame ? frame : &own_) {}

bool Coast::start(double v, std::function<bool(double)> step, std::function<void()> rest) {
  stop();
  step_ = std::move(step);
  rest_ = std::move(rest);
  // Too slow a release still runs rest, before start returns false.
  if (std::abs(v) <= rules_.flick) {
    finish();
    return false;
  }
  speed_ = rules_.launch * v;
  *frame_ = plat::rt().onFrame([this] { frame(); });
  return true;
}

void Coast::stop() {
  frame_->disconnect();
  speed_ = 0;
}

void Coast::frame() {
  // Only the move is cut to whole pixels; the speed keeps its fraction. With friction 0.9 and
  // speed 10 the moves are 9, then 8 (from 8.1).
  if (!step_ || !step_(std::trunc(rules_.friction * speed_))) {
    finish();
    return;
  }
  speed_ *= rules_.friction;
  if (std::abs(speed_) < rules_.stop) finish();
}

void Coast::finish() {
  stop();
  // Calls a copy, since rest may start a new coast and so replace rest_.
  if (auto rest = rest_) rest();
}

EasedFollow::EasedFollow(Rules rules, plat::Connection* frame)
    : rules_(rules), frame_(frame ? frame : &own_), ease_(rules.dragEase) {}

void EasedFollow::grab(double pointer, double offset, DragBounds bounds, std::function<double()> at,
                       std::function<void(double)> place) {
  pointer_ = target_ = pointer;
  offset_ = offset;
  bounds_ = bounds;
  at_ = std::move(at);
  place_ = std::move(place);
  ease_ = rules_.dragEase;
  held_ = true;
  if (!frame_->connected()) *frame_ = plat::rt().onFrame([this] { frame(); });
}

void EasedFollow::release() {
  if (!held_) return;
  held_ = false;
  ease_ = rules_.coastEase;
  // The step is position minus goal, so subtracting pushes the target onward: a step of -4 with
  // push 3 adds 12.
  target_ -= rules_.push * step_;
}

void EasedFollow::stop() {
  frame_->disconnect();
  held_ = false;
  step_ = 0;
}

void EasedFollow::frame() {
  if (!at_ || !place_) {
    frame_->disconnect();
    return;
  }
  if (held_) target_ = pointer_;
  const double pos = at_();
  // At position 100 with goal 0 and divisor 5 the step is 20, and the position moves to 90.
  step_ = (pos - (target_ - offset_)) / ease_;
  double next = pos - step_ / 2;
  const double kept = bounds_.clamp(next);
  if (kept != next) {
    next = kept;
    step_ = 0;
  }
  place_(next);
  if (!held_ && std::abs(step_) < rules_.settled) frame_->disconnect();
}
