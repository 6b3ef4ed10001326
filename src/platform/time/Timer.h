#pragma once
#include <memory>

#include "platform/core/EventDispatcher.h"

namespace plat {

// Fires TIMER every `delay` ms on the runtime's clock, `repeatCount` times (0: until stopped), then
// TIMER_COMPLETE. Destroying the timer stops it; a handler may stop, reset or destroy it.
class Timer : public EventDispatcher {
 public:
  explicit Timer(double delayMs, int repeatCount = 0);
  ~Timer() override;

  void start();  // no effect while running; goes on from currentCount()
  void stop();   // keeps currentCount()
  void reset();  // stops and sets currentCount() to 0

  bool running() const { return running_; }
  int currentCount() const { return count_; }
  double delay() const { return delay_; }
  int repeatCount() const { return repeatCount_; }
  // A new delay applies from now when running.
  void setDelay(double ms);
  void setRepeatCount(int n) { repeatCount_ = n; }

 private:
  double delay_;
  int repeatCount_;
  int count_ = 0;
  bool running_ = false;
  Connection task_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  void scheduleNext();
  void fire();
};

}  // namespace plat
