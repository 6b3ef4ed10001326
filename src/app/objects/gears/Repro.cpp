/*
 * Stands at its axle and reports taps as CARD_CLICKED with itself as the value. Entering the stage
 * places it and arms the click; leaving disarms it, so it can be put back later. deaktivuj ends
 * this for good: nothing here sets _aktivni to true again.
 */
#include "objects/gears/Repro.h"

#include <cstddef>

#include "events/GameEvent.h"
#include "helpers/LayoutHelper.h"
#include "platform/core/Trace.h"

Repro::Repro(std::string slovo, int ID, std::optional<GearEntry> entry)
    : plat::Clip(LayoutHelper::definition(SYMBOL)), _slovo(std::move(slovo)), _ID(ID) {
  if (entry) {
    const auto& e = *entry;
    _startPoint = {static_cast<double>(e.sX), static_cast<double>(e.sY)};
  } else {
    plat::trace("Repro: no layout entry " + std::to_string(ID));
  }
  gotoAndStop(1);
  _stage += onStageEntry([this] { added(); });
  _stage += onStageExit([this] {
    gotoAndStop(1);
    _klik.disconnect();
  });
}

Repro::~Repro() = default;

void Repro::added() {
  setPosition(_startPoint.x, _startPoint.y);
  setMouseChildren(false);
  // The connected() test keeps a repeated entry from connecting the click twice.
  if (_aktivni && !_klik.connected())
    _klik = on(plat::events::CLICK, [this](plat::Event& e) { reproClick(e); });
}

void Repro::reproClick(plat::Event& e) {
  e.stopPropagation();
  if (!_aktivni) return;
  gotoAndStop(1);
  GameEvent ev(GameEvent::CARD_CLICKED, std::static_pointer_cast<plat::DisplayObject>(self()));
  dispatch(ev);
}

void Repro::deaktivuj() {
  gotoAndStop(1);
  _klik.disconnect();
  _aktivni = false;
  setVisible(false);
}

void Repro::zastavRepro() {
  gotoAndStop(1);
}
