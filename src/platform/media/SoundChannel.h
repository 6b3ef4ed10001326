#pragma once
#include <memory>

#include "platform/core/EventDispatcher.h"
#include "platform/media/Mixer.h"

namespace plat {

namespace events {
inline constexpr const char* SOUND_COMPLETE = "soundComplete";  // a channel played to its end
}

// One playing sound (made by Sound::play). Its position and end follow the runtime's clock: started at
// t from position p, a sound of length D playing n loops ends at t + (D - p) x n, whatever its volume.
// The end dispatches SOUND_COMPLETE on the channel, on the main loop. A channel plays on when the app
// drops its handle.
class SoundChannel : public EventDispatcher, public std::enable_shared_from_this<SoundChannel> {
 public:
  SoundChannel() = default;
  ~SoundChannel() override;

  double position() const;  // ms into the sound; frozen once stopped or ended (or with no runtime)
  bool playing() const { return playing_; }
  double volume() const { return volume_; }
  void setVolume(double volume);
  // Stops at once; no SOUND_COMPLETE follows.
  void stop();
  // Stops every playing channel without notices (the end of a run or of a test's runtime).
  static void stopAll();

  // Used by Sound::play.
  void start(std::shared_ptr<const Pcm> pcm, double startMs, long long loops, double volume);

 private:
  void end();
  double lengthMs_ = 0, startPos_ = 0, startedAt_ = 0, frozen_ = 0;
  long long loops_ = 1;
  double volume_ = 1;
  bool playing_ = false;
  Mixer::Id id_ = 0;
  Connection endTask_;
};

}  // namespace plat
