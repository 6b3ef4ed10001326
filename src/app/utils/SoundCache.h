#pragma once
#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

namespace plat {
class Sound;
}

// Decoded sounds kept for replaying without decoding again: the most recently used first, up to a
// budget of decoded bytes (the least recently used are dropped). Channels that play a dropped
// sound keep its samples until they end.
//
// Sizes measured with bench_memory --sounds (stereo float at 44.1 kHz, 10.3 MB a minute): every
// packaged sound takes 315 MB decoded, 224 MB of it the 630 spoken words (about 1 s, 0.33 MB each)
// and 48 MB the four music tracks (32 to 42 s, 10.8 to 14.0 MB each); no other sound is longer than
// 5.1 s (1.7 MB). The busiest visit of one screen, a word machine game, starts 45 files of 28 MB,
// 17 MB of it besides its music; a gears game starts 20 files, 9 MB besides its music.
// So the budget holds every sound of the busiest visit besides music, with room for the sounds the
// screens share (buttons, praise), and a sound longer than MAX_SOUND is not kept: music is held by
// its channel while it plays and decodes again in 25 to 60 ms on a worker when it comes back, where
// keeping the four tracks would take 48 MB for that.
class SoundCache {
 public:
  static constexpr std::size_t DEFAULT_BUDGET = 20u << 20;
  static constexpr std::size_t MAX_SOUND = 4u << 20;  // about 12 s

  static SoundCache& instance();

  std::shared_ptr<plat::Sound> get(const std::string& path);
  void put(const std::string& path, std::shared_ptr<plat::Sound> sound);
  void clear();
  void setBudget(std::size_t bytes);
  std::size_t bytes() const { return bytes_; }
  std::size_t size() const { return entries_.size(); }

  static std::size_t decodedBytes(const plat::Sound& s);

 private:
  struct Entry {
    std::string path;
    std::shared_ptr<plat::Sound> sound;
    std::size_t bytes;
  };
  std::list<Entry> entries_;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
  std::size_t bytes_ = 0, budget_ = DEFAULT_BUDGET;
  void trim();
};
