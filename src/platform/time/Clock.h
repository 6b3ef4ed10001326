#pragma once
#include <chrono>

namespace plat {

// Milliseconds since an arbitrary start. Everything time-based reads the runtime's clock.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double nowMs() const = 0;
};

class RealClock : public Clock {
 public:
  double nowMs() const override {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// A clock that moves only when told (tests and the headless backend).
class ManualClock : public Clock {
 public:
  double nowMs() const override { return now_; }
  void set(double ms) { now_ = ms; }
  void advance(double ms) { now_ += ms; }

 private:
  double now_ = 0;
};

}  // namespace plat
