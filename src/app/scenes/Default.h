#pragma once
#include <string>

#include "platform/core/EventDispatcher.h"
#include "scenes/Scene.h"

// The logo intro, the first scene of every run ("Default" and "Default_TV"). Its
// animation `opice_mc` plays once with sounds cued on its frames; the last frame or a tap anywhere
// ends it with one "defaultEnd".
class Default : public Scene {
 public:
  static constexpr int FPS = 20;

  // A cue: on this frame of `opice_mc` the sounds start, in this order, in parallel.
  struct Cue {
    int frame;
    const char* sounds[2];
  };
  static const Cue CUES[7];

  static const Table<> TABLE;

  explicit Default(const Layout<NoValues>& layout);
  ~Default() override;

  // Whether "defaultEnd" has been sent.
  bool ended() const { return _ended; }

 protected:
  void entered() override;

 private:
  plat::ClipPtr _opice, _ptak;
  plat::Connection& _frameWatch = life().slot<plat::Connection>();
  bool _ended = false;

  void pokracujDale();
  void skipIntro();
  void ukonci(bool byTap);
};
