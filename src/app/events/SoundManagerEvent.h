#pragma once
#include <any>
#include <string>

#include "platform/core/Event.h"

// The sound service's notices. Sent on SoundManager or on an NVSoundID, which are not in the
// view, so only listeners registered on the sender hear them.
class SoundManagerEvent : public plat::Event {
 public:
  static inline const std::string SOUNDS_COMPLETE = "SoundsComplete";
  static inline const std::string NV_CHANNEL_COMPLETE = "NVChannelComplete";

  explicit SoundManagerEvent(std::string type, std::any val = {})
      : plat::Event(std::move(type), true, std::move(val)) {}
};
