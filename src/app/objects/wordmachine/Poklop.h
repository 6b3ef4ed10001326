#pragma once
#include <memory>
#include <string>

#include "platform/display/Clip.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Geometry.h"
#include "platform/text/TextField.h"

// One lid of the word machine, built on the layout symbol "Poklop". It takes over the scene's lid
// clip (frame 1 closed, the last frame open) and steps it one frame per app frame in the mode
// "open", "close" or "win". The word under it shows, and the lid takes taps, once it is fully open.
// A tap sends "cardClicked" with the lid.
class Poklop : public plat::Clip {
 public:
  static inline const std::string SYMBOL = "Poklop";
  static inline const std::string OPEN = "open";
  static inline const std::string CLOSE = "close";
  static inline const std::string WIN = "win";
  static constexpr double CLIP_X = 170, CLIP_Y = 101;
  static constexpr double TEXT_BAND_Y = 52, TEXT_BAND_H = 46;

  Poklop(plat::ClipPtr clip, int ID);
  ~Poklop() override;
  std::string className() const override { return "Poklop"; }

  void inicPoklop();
  int slovo() const { return _slovoIndex; }
  void setSlovo(int index);
  const std::string& slovoText() const { return _slovo; }
  bool otevren() const;
  void otevriPoklop();
  void zavriPoklop();
  void win();
  void spravne();
  void spatne();
  // true: the lid takes taps; false: it ignores them.
  void stavListeneru(bool stav);
  bool takesTaps() const { return _klik.connected(); }
  // Whether the game takes answers now: a lid that finishes opening takes taps only while it does.
  void setTapsAllowed(bool allowed) { _tapsAllowed = allowed; }

  bool aktivni = true;
  int ID() const { return _ID; }
  const std::string& mod() const { return _mod; }
  bool animating() const { return _step.connected(); }
  const plat::ClipPtr& animClip() const { return _animClip; }
  const std::shared_ptr<plat::TextField>& textField() const { return _txt; }
  // Where the latest tap on the lid was, in screen pixels.
  plat::Point lastTap() const { return _tap; }

 private:
  plat::ClipPtr _animClip;
  int _ID;
  int _slovoIndex = -1;
  std::string _slovo;
  std::string _mod = OPEN;
  bool _tapsAllowed = true;
  plat::Point _tap;
  std::shared_ptr<plat::TextField> _txt;
  plat::ClipPtr _indikator;
  plat::Connection _klik, _step;
  plat::Connections _stage;

  void inicModule();
  void resetFormat();
  void startStep();
  void animEnter();
  void poklopClick(plat::Event& e);
};
