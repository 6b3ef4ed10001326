#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/media/Pcm.h"

namespace plat {

// Mixes playing channels into interleaved stereo float at kRate. Called from the main thread
// (add, remove, volumes) and from the audio thread (mix); a lock keeps them apart.
class Mixer {
 public:
  static constexpr int kRate = 44100;
  using Id = std::uint64_t;

  // Starts a channel with the next mixed frame: frames startFrame..end of pcm, `loops` times (each
  // loop from startFrame again), at volume 0..1. pcm must be at kRate.
  Id add(std::shared_ptr<const Pcm> pcm, std::size_t startFrame, long long loops, float volume);
  void remove(Id id);
  void setVolume(Id id, float volume);
  void setMaster(float volume);
  float master() const;
  std::size_t channels() const;
  // Writes the next `frames` frames into out (2 x frames floats), advancing every channel.
  void mix(float* out, std::size_t frames);

 private:
  struct Channel {
    Id id;
    std::shared_ptr<const Pcm> pcm;
    std::size_t start, pos;
    long long loopsLeft;
    float volume;
  };
  mutable std::mutex m_;
  std::vector<Channel> channels_;
  float master_ = 1;
  Id next_ = 1;
};

}  // namespace plat
