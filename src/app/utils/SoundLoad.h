#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/EventDispatcher.h"

namespace plat {
class Sound;
class SoundChannel;
}  // namespace plat

// The file of one requested sound: loads it (or takes it decoded from SoundCache) and reports on a
// later loop turn. A file that cannot be loaded or decoded is logged and then plays as a short
// silence (FAILED_LENGTH_MS), so nothing waits for it for ever and a caller that replays a sound
// on its end does not spin. Dropping, cancelling or restarting the load means it never reports.
class SoundLoad {
 public:
  static constexpr double FAILED_LENGTH_MS = 50;

  SoundLoad() = default;
  SoundLoad(const SoundLoad&) = delete;
  SoundLoad& operator=(const SoundLoad&) = delete;
  ~SoundLoad();

  // Starts loading `path`; `done` runs once, on a later loop turn, when it has loaded or failed.
  void start(const std::string& path, std::function<void()> done);
  void cancel();

  bool loading() const { return state_ == State::Loading; }
  bool ready() const { return state_ == State::Loaded || state_ == State::Failed; }
  bool failed() const { return state_ == State::Failed; }
  const std::string& path() const { return path_; }
  const std::shared_ptr<plat::Sound>& sound() const { return sound_; }

  // Tests: an extra wait on the clock (ms) before a load of the path reports, to order completions.
  static void setExtraLatency(std::function<double(const std::string& path)> latency);

  // Plays the loaded sound from startMs, `loops` times in a row, at `volume`. `ended` runs on
  // the main loop when it has played to its end (a failed file: after FAILED_LENGTH_MS). The
  // returned channel is null for a failed file; `endConn` keeps the end notice alive.
  std::shared_ptr<plat::SoundChannel> play(double startMs, int loops, double volume,
                                           std::function<void()> ended, plat::Connections& endConn) const;

 private:
  enum class State { Idle, Loading, Loaded, Failed };
  State state_ = State::Idle;
  std::string path_;
  std::shared_ptr<plat::Sound> sound_;
  std::shared_ptr<plat::Sound> pending_;  // the platform load in flight
  plat::Connections conns_;
  void report(std::function<void()> fn);
};
