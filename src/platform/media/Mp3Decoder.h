#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/media/Pcm.h"

namespace plat {

// MP3 to stereo float PCM with libmpg123 (gapless: encoder delay and padding are dropped), resampled
// to the mixer's rate. Safe to use from worker threads.
class Mp3Decoder {
 public:
  static constexpr std::size_t kMaxFrames = 44100u * 60 * 20;  // 20 minutes

  // The decoded sound, or nullptr with the reason in *error.
  static std::shared_ptr<const Pcm> decode(std::string_view bytes, int rate, std::string* error);
  // Linear resampling of interleaved stereo.
  static Pcm resample(const Pcm& in, int rate);
};

}  // namespace plat
