#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/core/EventDispatcher.h"
#include "utils/SoundLoad.h"

namespace plat {
class SoundChannel;
}

// A one-shot sound whose end matters: plays the file ProjectVars::SND_DIR + cesta once and sends
// "NVChannelComplete" with ID when it has played to its end. Playing again or stopping first
// silences the previous sound (and drops its pending load) without a notice.
class NVSoundID : public plat::EventDispatcher {
 public:
  explicit NVSoundID(const std::string& cesta, int _ID = 0, std::optional<std::string> _jmeno = std::nullopt,
                     double volume = -1);
  ~NVSoundID() override;

  void playSound(const std::string& cesta, int _ID = 0, std::optional<std::string> _jmeno = std::nullopt,
                 double volume = -1);
  void stopSound();

  int ID = 0;
  std::optional<std::string> jmeno;  // a label kept with the object; the notice does not carry it

  bool playing() const { return playing_; }
  // Whether the last requested file could not be loaded (it then ends after a short silence).
  bool loadFailed() const { return load_.failed(); }
  double volume() const { return volume_; }

 private:
  SoundLoad load_;
  std::shared_ptr<plat::SoundChannel> channel_;
  plat::Connections end_;
  double volume_ = 1;
  bool playing_ = false;  // from the request until its end or a stop
  void loaded();
  void ended();
};
