#pragma once
#include <optional>

#include <string>
#include "objects/gears/GearEntry.h"

#include "platform/core/EventDispatcher.h"
#include "platform/core/Geometry.h"
#include "platform/display/Clip.h"

// A loudspeaker of the gears game, built on the layout symbol "Repro" (frame 1: rest). It stands
// on the axle of the layout entry its owner gives it and, while active, sends "cardClicked" (val: itself)
// when tapped, so the game says its word.
class Repro : public plat::Clip {
 public:
  static inline const std::string SYMBOL = "Repro";

  // `entry`: the gear of index ID in the owner's layout; none when the layout lacks it.
  Repro(std::string slovo, int ID, std::optional<GearEntry> entry);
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
