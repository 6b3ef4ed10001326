/*
 * Moves each effect sound through containers that stand for its state: a queued one goes from
 * queue_ to current_, a parallel one from loading_ to parallel_, or by way of held_ when its file
 * arrives during a pause. Load reports and end notices drive these moves, and the last sound to
 * end leads to stopAll(true), which announces completion. Music runs beside this with its own load
 * and channel, untouched by pause() and stopAll(). Starting always waits for a load report, so
 * playSound() returns before its sound is heard.
 */
#include "utils/SoundManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "events/SoundManagerEvent.h"
#include "platform/time/Runtime.h"
#include "platform/media/SoundChannel.h"
#include "utils/GlobalSettings.h"
#include "utils/ProjectVars.h"

namespace {

double clampVolume(double v) {
  // std::clamp would pass NaN through, because its comparisons with NaN are false.
  if (std::isnan(v)) return 0;
  return std::clamp(v, 0.0, 1.0);
}

bool settingOff(const SettingsItem& item) {
  return item.currentStateLabel() == GlobalSettings::OFF;
}

}  // namespace

SoundManager::SoundManager() = default;

SoundManager::~SoundManager() {
  // Silence what this instance started while the loop runs (tests make fresh instances); at the
  // end of a run the platform has stopped every channel already.
  if (!plat::Runtime::exists()) return;
  stopAll(false);
  stopMusic();
}

double SoundManager::effectVolume(double volume) {
  if (settingOff(GlobalSettings::getInstance().sounds)) return 0;
  // Tested before clamping, which would turn -1 into 0 and so into silence.
  if (volume == -1) return default_sounds_volume;
  return clampVolume(volume);
}

void SoundManager::playSound(std::string fileName, bool stopOtherSounds, bool queque, double volume) {
  double vol = effectVolume(volume);
  // "bell" and "bell.mp3" both end up as "bell.mp3"; the comparison is case-sensitive.
  if (fileName.size() >= 4 && fileName.compare(fileName.size() - 4, 4, ".mp3") == 0)
    fileName.resize(fileName.size() - 4);
  if (stopOtherSounds) stopAll(false);

  auto s = std::make_shared<NVSound>(ProjectVars::SND_DIR + fileName + ".mp3", queque, vol);
  // The callback is stored inside the sound's own load, so a shared pointer in it would make the
  // sound keep itself alive.
  std::weak_ptr<NVSound> weak = s;
  if (queque) {
    // The queue keeps request order whatever order the files finish loading in.
    queue_.push_back(s);
    s->load.start(s->path, [this] { queuedLoaded(); });
  } else {
    loading_.push_back(s);
    s->load.start(s->path, [this, weak] {
      if (auto p = weak.lock()) parallelLoaded(p);
    });
  }
}

void SoundManager::startQueue() {
  // Called after each queued load, each queued end and on resume, so it must do nothing when it is
  // not yet time. If A and B are requested and B loads first, A at the head is not ready and
  // nothing starts; A's report starts A, and A's end starts B.
  if (paused_ || current_ || queue_.empty()) return;
  // The head plays first; while its file still loads, the queue waits for it.
  if (!queue_.front()->load.ready()) return;
  current_ = queue_.front();
  queue_.pop_front();
  startSound(current_, 0);
}

void SoundManager::startSound(const NVSoundPtr& s, double fromMs) {
  std::weak_ptr<NVSound> weak = s;
  bool queued = s->quequed;
  s->playing.clear();
  s->channel = s->load.play(
      fromMs, 1, s->volume,
      [this, weak, queued] {
        auto p = weak.lock();
        if (!p) return;
        if (queued)
          queuedEnded(p);
        else
          parallelEnded(p);
      },
      s->playing);
}

void SoundManager::stopSound(NVSound& s) {
  s.playing.clear();
  if (s.channel) s.channel->stop();
  s.channel.reset();
}

void SoundManager::queuedLoaded() {
  startQueue();
}

void SoundManager::parallelLoaded(const NVSoundPtr& s) {
  // Needs s to be the caller's own pointer, not a reference into loading_, since the erase shifts
  // or destroys those elements.
  std::erase(loading_, s);
  if (paused_) {
    held_.push_back(s);
    return;
  }
  parallel_.push_back(s);
  startSound(s, 0);
}

void SoundManager::queuedEnded(const NVSoundPtr& s) {
  if (current_ != s) return;
  stopSound(*s);
  current_.reset();
  if (!queue_.empty()) {
    // If the next file is still loading, this starts nothing and its load report starts it later.
    startQueue();
  } else if (parallel_.empty()) {
    // While parallel sounds still play, completion is left to parallelEnded().
    stopAll(true);
  }
}

void SoundManager::parallelEnded(const NVSoundPtr& s) {
  auto it = std::find(parallel_.begin(), parallel_.end(), s);
  if (it == parallel_.end()) return;
  stopSound(*s);
  parallel_.erase(it);
  if (parallel_.empty() && queue_.empty() && !current_) stopAll(true);
}

void SoundManager::stopAll(bool dispatchSoundComplete) {
  if (current_) stopSound(*current_);
  for (auto& s : parallel_) stopSound(*s);
  current_.reset();
  queue_.clear();  // queued files still loading never play
  parallel_.clear();
  held_.clear();
  if (dispatchSoundComplete) {
    // Sent after the containers are emptied, so sounds that a listener requests in response are
    // not wiped.
    SoundManagerEvent e(SoundManagerEvent::SOUNDS_COMPLETE);
    dispatch(e);
  }
}

void SoundManager::pause() {
  if (paused_) return;
  paused_ = true;
  auto hold = [](NVSound& s) {
    // Read before the channel is dropped. A failed file has no channel, so it resumes from 0 with
    // a fresh short silence.
    s.pausedPosition = s.channel ? s.channel->position() : 0;
    s.playing.clear();
    if (s.channel) s.channel->stop();
    s.channel.reset();
  };
  if (current_) hold(*current_);
  for (auto& s : parallel_) hold(*s);
}

void SoundManager::resume() {
  if (!paused_) return;
  // Cleared first, because startQueue() refuses to start anything while it is set.
  paused_ = false;
  // Paused sounds go on from where they stood, sounds that loaded meanwhile from their start.
  if (current_) {
    double at = std::max(0.0, current_->pausedPosition);
    current_->pausedPosition = -1;
    startSound(current_, at);
  }
  for (auto& s : parallel_) {
    double at = std::max(0.0, s->pausedPosition);
    s->pausedPosition = -1;
    startSound(s, at);
  }
  auto held = std::move(held_);
  held_.clear();
  for (auto& s : held) {
    parallel_.push_back(s);
    startSound(s, 0);
  }
  // Needed when nothing queued was playing at the pause but the head finished loading during it;
  // with a resumed current_ it does nothing.
  startQueue();
}

void SoundManager::playMusic(const std::string& fileName, double volume, bool ignoreGlobalSettings) {
  std::string name = fileName.empty() ? lastMusicName_ : fileName;
  // -1 gives 0.7 and 1.5 gives 1. With the music setting off the track still loads and plays, at
  // volume 0.
  musicVolume_ = volume == -1 ? default_music_volume : clampVolume(volume);
  if (!ignoreGlobalSettings && settingOff(GlobalSettings::getInstance().music)) musicVolume_ = 0;
  lastMusicName_ = name;
  musicPlaying_ = true;
  // A newer request replaces one whose file is still loading.
  musicLoad_.start(ProjectVars::SND_DIR + name + ".mp3", [this] { musicLoaded(); });
}

void SoundManager::musicLoaded() {
  // The previous track plays on until this point, so there is no gap while the new file loads; if
  // that file failed, silence follows.
  musicEnd_.clear();
  if (musicChannel_) musicChannel_->stop();
  musicChannel_.reset();
  musicPath_.clear();
  if (musicLoad_.failed()) return;  // logged by the load; musicPlaying stays as requested
  musicChannel_ = musicLoad_.play(
      0, INT_MAX, musicVolume_, [] {}, musicEnd_);
  if (musicChannel_) musicPath_ = musicLoad_.path();
}

void SoundManager::stopMusic() {
  // Without this, a file still loading would start its music after the stop.
  musicLoad_.cancel();
  musicEnd_.clear();
  if (musicChannel_) musicChannel_->stop();
  musicChannel_.reset();
  musicPath_.clear();
  musicPlaying_ = false;
}

std::vector<SoundManager::PlayingSound> SoundManager::playingSounds() const {
  std::vector<PlayingSound> out;
  if (current_) out.push_back({current_->path, current_->volume, true});
  for (auto& p : parallel_) out.push_back({p->path, p->volume, false});
  return out;
}
