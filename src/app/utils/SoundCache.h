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
class SoundCache {
 public:
  static constexpr std::size_t DEFAULT_BUDGET = 48u << 20;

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
