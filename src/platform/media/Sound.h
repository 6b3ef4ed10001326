#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/EventDispatcher.h"
#include "platform/media/Pcm.h"
#include "platform/media/SoundChannel.h"

namespace plat {

// A sound loaded from an MP3 file: decoded on a worker thread, COMPLETE or IO_ERROR on a later loop
// turn. A new load() or destroying the sound cancels a load in progress (it never reports).
class Sound : public EventDispatcher {
 public:
  Sound();
  ~Sound() override;

  // A path relative to the install folder, or an absolute one.
  void load(const std::string& path);
  bool loading() const;
  bool loaded() const { return pcm_ != nullptr; }
  const std::string& error() const { return error_; }            // after IO_ERROR
  double length() const { return pcm_ ? pcm_->lengthMs() : 0; }  // ms

  // Plays from startMs, `loops` times in a row (each from startMs), at volume 0..1. nullptr when the
  // sound is not loaded.
  std::shared_ptr<SoundChannel> play(double startMs = 0, long long loops = 1, double volume = 1);

  // The path given to the last load() ("" for generated sounds).
  const std::string& path() const { return path_; }
  // Called with the sound's path each time a channel starts (the runner's --trace-sounds); nullptr: none.
  static void setPlayObserver(std::function<void(const std::string& path)> observer);
  // Tests and generated sounds: takes decoded PCM at Mixer::kRate as the loaded sound.
  void setPcm(std::shared_ptr<const Pcm> pcm) { pcm_ = std::move(pcm); }

  struct Job;

 private:
  std::shared_ptr<const Pcm> pcm_;
  std::string error_;
  std::string path_;
  std::shared_ptr<Job> job_;
};

}  // namespace plat
