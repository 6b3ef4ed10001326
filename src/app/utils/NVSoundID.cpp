/*
 * Plays one sound file at a time and reports its natural end. playSound() starts the load,
 * loaded() obtains the channel, and ended() resets the state before it sends the notice.
 * stopSound() can break this chain at any point.
 */
#include "utils/NVSoundID.h"

#include "events/SoundManagerEvent.h"
#include "platform/media/SoundChannel.h"
#include "utils/ProjectVars.h"
#include "utils/SoundManager.h"

NVSoundID::NVSoundID(const std::string& cesta, int _ID, std::optional<std::string> _jmeno, double volume) {
  playSound(cesta, _ID, std::move(_jmeno), volume);
}

NVSoundID::~NVSoundID() {
  stopSound();
}

void NVSoundID::playSound(const std::string& cesta, int _ID, std::optional<std::string> _jmeno,
                          double volume) {
  stopSound();
  ID = _ID;
  jmeno = std::move(_jmeno);
  volume_ = SoundManager::effectVolume(volume);
  playing_ = true;
  load_.start(ProjectVars::SND_DIR + cesta, [this] { loaded(); });
}

void NVSoundID::loaded() {
  end_.clear();
  channel_ = load_.play(
      0, 1, volume_, [this] { ended(); }, end_);
}

void NVSoundID::ended() {
  end_.clear();
  channel_.reset();
  playing_ = false;
  SoundManagerEvent e(SoundManagerEvent::NV_CHANNEL_COMPLETE, ID);
  dispatch(e);  // a listener may destroy this object: touch nothing after
}

void NVSoundID::stopSound() {
  // Load and end notice are dropped before stop(), so neither can call back into a stopped object.
  load_.cancel();
  end_.clear();
  if (channel_) channel_->stop();
  channel_.reset();
  playing_ = false;
}
