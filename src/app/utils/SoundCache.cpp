/*
 * Keeps decoded sounds in a list ordered by last use, with a map from path to list node so that a
 * lookup or removal needs no search. Both containers and the byte total must change together,
 * because trim() drops entries from the back until that total fits the budget.
 */
#include "utils/SoundCache.h"

#include "platform/media/Mixer.h"
#include "platform/media/Sound.h"

SoundCache& SoundCache::instance() {
  static SoundCache* c = new SoundCache();  // lives for the whole run
  return *c;
}

std::size_t SoundCache::decodedBytes(const plat::Sound& s) {
  // Stereo float samples at the mixer's rate.
  return static_cast<std::size_t>(s.length() / 1000.0 * plat::Mixer::kRate) * 2 * sizeof(float);
}

std::shared_ptr<plat::Sound> SoundCache::get(const std::string& path) {
  auto it = index_.find(path);
  if (it == index_.end()) return nullptr;
  // Splicing relinks the node without copying it, so the iterator held in index_ stays valid.
  entries_.splice(entries_.begin(), entries_, it->second);
  return it->second->sound;
}

void SoundCache::put(const std::string& path, std::shared_ptr<plat::Sound> sound) {
  if (!sound || !sound->loaded()) return;
  if (auto it = index_.find(path); it != index_.end()) {
    bytes_ -= it->second->bytes;
    entries_.erase(it->second);
    index_.erase(it);
  }
  std::size_t b = decodedBytes(*sound);
  // Any earlier entry for this path is already gone, so a replacement that is too big leaves the
  // path uncached.
  if (b > budget_ || b > MAX_SOUND) return;
  entries_.push_front({path, std::move(sound), b});
  index_[path] = entries_.begin();
  bytes_ += b;
  trim();
}

void SoundCache::clear() {
  entries_.clear();
  index_.clear();
  bytes_ = 0;
}

void SoundCache::setBudget(std::size_t bytes) {
  budget_ = bytes;
  trim();
}

void SoundCache::trim() {
  while (bytes_ > budget_ && !entries_.empty()) {
    bytes_ -= entries_.back().bytes;
    index_.erase(entries_.back().path);
    entries_.pop_back();
  }
}
