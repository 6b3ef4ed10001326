#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/time/Clock.h"
#include "platform/core/EventDispatcher.h"
#include "platform/display/Stage.h"

namespace plat {

// The main loop. One runtime exists at a time (Runtime::get()); it owns the stage and the clock.
// A loop turn: (1) platform events, fed by the backend; (2) due tasks (timers, finished loads and
// sounds) in due order; then, when a frame is due: (3) every clip in the view advances one frame,
// (4) frame subscribers, then tweens, (5) render when the view changed.
class Runtime {
 public:
  explicit Runtime(std::unique_ptr<Clock> clock);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& get();  // the current runtime; aborts when none exists
  static bool exists();

  Clock& clock() { return *clock_; }
  double now() const { return clock_->nowMs(); }
  // The manual clock when the runtime runs on one, else nullptr.
  ManualClock* manualClock();
  Stage& stage() { return *stage_; }
  const std::shared_ptr<Stage>& stagePtr() { return stage_; }

  // Work for a later loop turn, never inside the call that posts it. Dropping the connection cancels.
  [[nodiscard]] Connection post(std::function<void()> fn);
  // Work for when the clock reaches now + delayMs (a later turn even for 0).
  [[nodiscard]] Connection schedule(double delayMs, std::function<void()> fn);
  // Runs on every frame (step 4), in registration order; one registered during a frame first runs
  // on the next frame.
  [[nodiscard]] Connection onFrame(std::function<void()> fn);
  // Runs on every frame after the frame subscribers (the tweens' step).
  [[nodiscard]] Connection onTweenStep(std::function<void()> fn);

  // What is registered and still live: tasks waiting, frame subscribers, tween steps.
  struct Pending {
    std::size_t tasks = 0, frames = 0, tweens = 0;
    bool operator==(const Pending&) const = default;
  };
  Pending pending() const;

  double frameRate() const { return fps_; }
  void setFrameRate(double fps);
  std::uint64_t frameCount() const { return frames_; }
  // Frames that have run to their end (render step included).
  std::uint64_t framesCompleted() const { return framesDone_; }

  // Runs due tasks and, when a frame is due, one frame. Returns whether a frame ran.
  bool turn();
  // Manual clock only: moves time forward by ms, running every task at its due time and every
  // frame at its frame time on the way.
  void advance(double ms);
  // Runs whole frames (manual clock: advances time frame by frame).
  void runFrames(int n);
  // Time until the next task or frame is due (for a real-clock backend to sleep); 0 when due now.
  double msUntilNextWork() const;
  // The clock time at which the next task or frame is due.
  double nextWorkAt() const;

  // Asks the runner to end the run; advance() stops early once asked. Device::requestQuit() counts too.
  void requestQuit(int exitCode = 0) { quit_ = true, exitCode_ = exitCode; }
  bool quitRequested() const;
  int exitCode() const { return exitCode_; }

  // Called in step 5 with the stage when it must be drawn (set by the backend).
  void setRenderer(std::function<void(Stage&)> r) { render_ = std::move(r); }
  // Draws the stage now and clears its dirty flag.
  void renderNow();
  // Draws the stage on a later loop turn, once for any number of calls, and at most once per frame
  // interval counted from the last render (what pointer handlers that asked for a redraw get).
  void renderSoon();
  std::uint64_t renderCount() const { return renders_; }

  struct Impl;

 private:
  std::unique_ptr<Clock> clock_;
  std::shared_ptr<Stage> stage_;
  std::unique_ptr<Impl> impl_;
  std::function<void(Stage&)> render_;
  double fps_ = 20;
  std::uint64_t frames_ = 0;
  std::uint64_t framesDone_ = 0;
  std::uint64_t renders_ = 0;
  double lastRenderAt_ = -1e300;
  Connection soon_;
  bool quit_ = false;
  int exitCode_ = 0;
  void runFrame();
};

inline Runtime& rt() {
  return Runtime::get();
}

}  // namespace plat
