#pragma once
#include <cstddef>
#include <vector>

namespace plat {

// Decoded sound: interleaved stereo float samples in [-1, 1] at `rate` frames a second.
struct Pcm {
  int rate = 44100;
  std::vector<float> samples;
  std::size_t frames() const { return samples.size() / 2; }
  double lengthMs() const { return rate > 0 ? static_cast<double>(frames()) * 1000.0 / rate : 0; }
};

}  // namespace plat
