#pragma once
#include <string>

#include "platform/display/Clip.h"
#include "platform/core/EventDispatcher.h"

// The logo intro, the first scene of every run (wide layout; Default_TV is its 4:3 twin). Its
// animation `opice_mc` plays once with sounds cued on its frames; the last frame or a tap anywhere
// ends it with one "defaultEnd".
class Default : public plat::Clip {
 public:
  static constexpr int FPS = 20;

  // A cue: on this frame of `opice_mc` the sounds start, in this order, in parallel.
  struct Cue {
    int frame;
    const char* sounds[2];
  };
  static const Cue CUES[7];

  Default();
  ~Default() override;

  // Whether "defaultEnd" has been sent.
  bool ended() const { return _ended; }

 protected:
  explicit Default(const std::string& symbol);

 private:
  plat::ClipPtr _opice, _ptak;
  plat::Connection _frameWatch;
  plat::Connection _rootClick;
  plat::Connections _stageListeners;
  bool _ended = false;

  void added();
  void uklid();
  void pokracujDale();
  void skipIntro();
  void ukonci(bool byTap);
};
