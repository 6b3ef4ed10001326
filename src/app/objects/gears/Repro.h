#pragma once
#include <string>

#include "platform/display/Clip.h"
#include "platform/core/EventDispatcher.h"
#include "platform/core/Geometry.h"

// A loudspeaker of the gears game, built on the layout symbol "Repro" (frame 1: rest). It stands
// on the axle of entry ID of Gears::poleKol and, while active, sends "cardClicked" (val: itself)
// when tapped, so the game says its word.
class Repro : public plat::Clip {
 public:
  static inline const std::string SYMBOL = "Repro";

  Repro(std::string slovo, int ID);
  ~Repro() override;
  std::string className() const override { return "Repro"; }

  void deaktivuj();
  void zastavRepro();

  bool aktivni() const { return _aktivni; }
  int ID() const { return _ID; }
  const std::string& slovo() const { return _slovo; }
  const plat::Point& startPoint() const { return _startPoint; }
  bool takesTaps() const { return _klik.connected(); }

 private:
  std::string _slovo;
  int _ID;
  plat::Point _startPoint;
  bool _aktivni = true;
  plat::Connection _klik;
  plat::Connections _stage;

  void added();
  void reproClick(plat::Event& e);
};
