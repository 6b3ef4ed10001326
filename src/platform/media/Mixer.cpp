/*
 * Keeps the list of playing channels and sums them on demand. mix() moves each channel forward,
 * wraps it at the end of its sound and drops it after its last loop, so time passes here only as
 * output is pulled.
 */
#include "platform/media/Mixer.h"

#include <algorithm>

namespace plat {

Mixer::Id Mixer::add(std::shared_ptr<const Pcm> pcm, std::size_t startFrame, long long loops, float volume) {
  std::lock_guard lock(m_);
  Id id = next_++;
  // A channel with nothing to play is not stored, but its id is still valid to pass to remove().
  // The start check also guarantees that each pass in mix() advances.
  if (pcm && startFrame < pcm->frames() && loops > 0)
    channels_.push_back({id, std::move(pcm), startFrame, startFrame, loops, volume});
  return id;
}

void Mixer::remove(Id id) {
  std::lock_guard lock(m_);
  std::erase_if(channels_, [&](const Channel& c) { return c.id == id; });
}

void Mixer::setVolume(Id id, float volume) {
  std::lock_guard lock(m_);
  for (auto& c : channels_)
    if (c.id == id) c.volume = volume;
}

void Mixer::setMaster(float volume) {
  std::lock_guard lock(m_);
  master_ = volume;
}

float Mixer::master() const {
  std::lock_guard lock(m_);
  return master_;
}

std::size_t Mixer::channels() const {
  std::lock_guard lock(m_);
  return channels_.size();
}

void Mixer::mix(float* out, std::size_t frames) {
  std::fill(out, out + frames * 2, 0.0f);
  std::lock_guard lock(m_);
  for (auto& c : channels_) {
    const float* src = c.pcm->samples.data();
    std::size_t end = c.pcm->frames();
    std::size_t done = 0;
    while (done < frames && c.loopsLeft > 0) {
      // For a 100-frame sound started at 20 with 2 loops, a mix of 120 frames takes 80, wraps to
      // 20, then takes 40 and leaves pos at 60.
      std::size_t n = std::min(frames - done, end - c.pos);
      const float* s = src + c.pos * 2;
      float* o = out + done * 2;
      float v = c.volume;
      for (std::size_t i = 0; i < n * 2; ++i) o[i] += s[i] * v;
      done += n;
      c.pos += n;
      if (c.pos == end) {
        c.pos = c.start;
        --c.loopsLeft;
      }
    }
  }
  std::erase_if(channels_, [](const Channel& c) { return c.loopsLeft <= 0; });
  float g = master_;
  // Clamped after summing, so channels that are loud together clip instead of leaving the range.
  for (std::size_t i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i] * g, -1.0f, 1.0f);
}

}  // namespace plat
