#include "objects/LinkBtn.h"

#include "events/GameEvent.h"
#include "utils/ProjectVars.h"
#include "utils/SoundManager.h"

LinkBtn::LinkBtn(plat::DisplayObjectPtr btn, std::string link)
    : _link(std::move(link)), _btn(std::move(btn)) {
  setClassName("LinkBtn");
  if (!_btn) return;
  setPosition(_btn->x(), _btn->y());
  _btn->setPosition(0, 0);
  addChild(_btn);
  _tap = _btn->on(plat::events::CLICK, [this](plat::Event& e) { klik(e); });
}

void LinkBtn::klik(plat::Event& e) {
  e.stopPropagation();
  // At once, beside other sounds, at the default volume: only the "sounds" setting silences it.
  SoundManager::getInstance().playSound(ProjectVars::BUTTON_SOUND, false, false);
  GameEvent ev(GameEvent::PARENTAL_START, _link);
  dispatch(ev);
}
