#include "platform/media/SoundChannel.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/media/Audio.h"
#include "platform/time/Runtime.h"

namespace plat {

namespace {
// Playing channels are kept alive here until they end or stop. Never destroyed, like the mixer:
// a channel stopped by an object of static lifetime during exit still finds it.
std::set<std::shared_ptr<SoundChannel>>& playingSet() {
  static auto* s = new std::set<std::shared_ptr<SoundChannel>>;
  return *s;
}
}  // namespace

SoundChannel::~SoundChannel() {
  if (id_) Audio::mixer().remove(id_);
}

void SoundChannel::start(std::shared_ptr<const Pcm> pcm, double startMs, long long loops, double volume) {
  lengthMs_ = pcm ? pcm->lengthMs() : 0;
  // A start beyond the end is pulled back to the length, leaving nothing to play.
  startPos_ = std::clamp(startMs, 0.0, lengthMs_);
  loops_ = std::max(1LL, loops);
  volume_ = std::clamp(volume, 0.0, 1.0);
  startedAt_ = rt().now();
  playing_ = true;
  Audio::renderToNow();  // the channel starts at this exact frame of a written mix
  // 1500 ms becomes frame 66150.
  auto startFrame = static_cast<std::size_t>(std::llround(startPos_ * Mixer::kRate / 1000.0));
  id_ = Audio::mixer().add(std::move(pcm), startFrame, loops_, static_cast<float>(volume_));
  playingSet().insert(shared_from_this());
  // A 3000 ms sound started at 1000 with 2 loops ends after 4000 ms. The raw this is good because
  // the playing set holds the channel until the task runs or stop() disconnects it.
  endTask_ = rt().schedule((lengthMs_ - startPos_) * static_cast<double>(loops_), [this] { end(); });
}

double SoundChannel::position() const {
  if (!playing_ || !Runtime::exists()) return frozen_;
  double segment = lengthMs_ - startPos_;
  double elapsed = rt().now() - startedAt_;
  if (segment <= 0 || elapsed >= segment * static_cast<double>(loops_)) return lengthMs_;
  return startPos_ + std::fmod(elapsed, segment);
}

void SoundChannel::setVolume(double volume) {
  volume_ = std::clamp(volume, 0.0, 1.0);
  Audio::renderToNow();
  if (playing_) Audio::mixer().setVolume(id_, static_cast<float>(volume_));
}

void SoundChannel::stop() {
  if (!playing_) return;
  // Read while playing_ is still true; afterwards position() would return the old frozen_.
  frozen_ = position();
  playing_ = false;
  endTask_.disconnect();
  Audio::renderToNow();
  Audio::mixer().remove(id_);
  id_ = 0;
  auto self = shared_from_this();  // keeps this alive until the end of the call
  playingSet().erase(self);
}

void SoundChannel::stopAll() {
  // A copy, because stop() erases from the set during the loop.
  auto all = playingSet();
  for (auto& ch : all) ch->stop();
}

void SoundChannel::end() {
  frozen_ = lengthMs_;
  playing_ = false;
  Audio::renderToNow();
  Audio::mixer().remove(id_);
  id_ = 0;
  // The set may hold the last reference, so this one keeps the channel alive through the dispatch.
  auto self = shared_from_this();
  playingSet().erase(self);
  dispatch(events::SOUND_COMPLETE);
}

}  // namespace plat
