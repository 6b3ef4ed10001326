#include "platform/time/Timer.h"

#include <algorithm>

#include "platform/time/Runtime.h"

namespace plat {

namespace {
// A repeating timer of 0 ms would keep the manual clock from ever moving on.
double clampDelay(double ms) {
  return std::max(1.0, ms);
}
}  // namespace

Timer::Timer(double delayMs, int repeatCount) : delay_(clampDelay(delayMs)), repeatCount_(repeatCount) {}

Timer::~Timer() {
  *alive_ = false;
}

void Timer::start() {
  if (running_) return;
  running_ = true;
  scheduleNext();
}

void Timer::stop() {
  running_ = false;
  task_.disconnect();
}

void Timer::reset() {
  stop();
  count_ = 0;
}

void Timer::setDelay(double ms) {
  delay_ = clampDelay(ms);
  if (running_) scheduleNext();
}

void Timer::scheduleNext() {
  // The task dies with task_, so it never runs after this timer is gone.
  task_ = Runtime::get().schedule(delay_, [this] { fire(); });
}

void Timer::fire() {
  int n = ++count_;
  bool last = repeatCount_ > 0 && n >= repeatCount_;
  if (last) {
    running_ = false;
  } else {
    scheduleNext();  // before the handlers, so that their stop() cancels it
  }
  auto alive = alive_;
  Event tick(events::TIMER);
  dispatch(tick);
  // Completes unless a handler destroyed, reset or restarted the timer.
  if (!*alive || !last || running_ || count_ != n) return;
  Event done(events::TIMER_COMPLETE);
  dispatch(done);
}

}  // namespace plat
