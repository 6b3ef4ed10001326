#pragma once
#include <memory>
#include <string>

#include "platform/core/EventDispatcher.h"
#include "utils/SoundLoad.h"

namespace plat {
class SoundChannel;
}

// One effect sound requested from SoundManager: its file (loading or loaded), whether it waits in
// the queue, its volume, and while it plays its channel.
class NVSound {
 public:
  NVSound(std::string path, bool quequed, double volume)
      : path(std::move(path)), quequed(quequed), volume(volume) {}

  std::string path;
  bool quequed = true;
  double volume = 1;

  SoundLoad load;                               // the file; loading starts with the request
  std::shared_ptr<plat::SoundChannel> channel;  // while it plays
  double pausedPosition = -1;                   // ms, after pause(); -1 when not paused
  plat::Connections playing;                    // end notice of the channel (or of a failed file)
};
