/*
 * Builds one slot's card from the profile stored for it, slides the card along the x axis and
 * turns the carousel's calls into game events. The profile is read once, in the constructor;
 * afterwards erasePlayer changes only what is shown and does not touch the store. Choosing a card
 * makes its slot active and loads its profile before the event goes out, so listeners find the new
 * player in place. Leaving the stage runs uklid, which stops the slides, removes the picture and
 * drops the stage listeners.
 */
#include "objects/players/PlayersCard.h"

#include <cmath>

#include "events/GameEvent.h"
#include "helpers/LayoutHelper.h"
#include "objects/avatar/AvatarLoader.h"
#include "platform/time/Runtime.h"
#include "utils/GlobalSettings.h"
#include "utils/ProfileManager.h"
#include "utils/ProjectVars.h"
#include "utils/SoundManager.h"
#include "utils/TextFormats.h"

namespace {
bool effectsOn() {
  return GlobalSettings::getInstance().effectsOn();
}
}  // namespace

// The background frames are numbered from 1 and repeat when there are fewer of them than slots:
// with 4 frames, slot 5 shows 5 % 4 + 1 = 2. The lower bound of 1 keeps the remainder from
// dividing by zero.
PlayersCard::PlayersCard(int player) : plat::Clip(LayoutHelper::definition("PlayersCard")), _player(player) {
  setClassName("PlayersCard");
  _jmeno = child<plat::TextField>("jmeno");
  _playerDefault = getChildByName("playerDefault");
  _erase = getChildByName("erase");

  // 1. The name in white, centred.
  if (_jmeno) {
    _jmeno->setDefaultTextFormat(TextFormats::getTextFormat(TextFormats::_ARIAL_BLACK, SIZE_TEXT, 0xFFFFFF,
                                                            TextFormats::_ALIGN_CENTER));
    // Kept because nastavJmeno moves the field; measuring from the layout's y stops repeated calls
    // from adding up their shifts.
    _jmenoY = _jmeno->y();
  }
  // 2. The background look of the slot.
  gotoAndStop(_player % std::max(1, totalFrames()) + 1);
  // 3. What the slot's store holds.
  auto stored = ProfileManager::getInstance().testExistingProfile(_player);
  if (stored) {
    if (_playerDefault) _playerDefault->setVisible(false);
    _myAvatar = stored->avatar;
    _aLoader = std::make_shared<AvatarLoader>(_myAvatar, plat::Rect{0, 0, AVATAR_W, AVATAR_H});
    _aLoader->setPosition(AVATAR_X, AVATAR_Y);
    addChild(_aLoader);
    nastavJmeno(stored->jmeno);
  } else {
    if (_playerDefault) _playerDefault->setVisible(true);
    nastavJmeno("");
  }

  _stageListeners += onStageEntry([this] {
    // Only the carousel's hit tests reach the card.
    setMouseChildren(false);
    setMouseEnabled(false);
  });
  _stageListeners += onStageExit([this] { uklid(); });
}

PlayersCard::~PlayersCard() = default;

// 4.-5. Shrunk to fit the field less 15 pixels, then centred vertically in the field.
void PlayersCard::nastavJmeno(const std::string& text) {
  if (!_jmeno) return;
  _jmeno->setText(text);
  TextFormats::upravVelikostPisma(*_jmeno, _jmeno->width() - 5);
  // Must follow the shrinking, as it needs the final text height: 30 pixels of text in a 40-pixel
  // field move it (40 - 30) / 2 = 5 down.
  _jmeno->setY(_jmenoY + (_jmeno->height() - _jmeno->textHeight()) / 2);
}

void PlayersCard::setStartX(double v) {
  _startX = static_cast<int>(std::trunc(v));
}

void PlayersCard::posun(int cilX, double time, bool rychle) {
  if (rychle) {
    setX(cilX);
    setStartX(x());
    return;
  }
  // At 60 frames per second 0.2 s gives 12 frames, at 24 it is cut from 4.8 to 4; a very short
  // time still gets one frame.
  int frames = std::max(1, static_cast<int>(plat::rt().frameRate() * time));
  // Finished slides are dropped; the running ones stay until the card leaves the view.
  std::erase_if(_posuny, [](const plat::Tween& t) { return !t.running(); });
  auto me = std::static_pointer_cast<PlayersCard>(self());
  // The card owns the tween and the tween owns this callback, so a strong pointer in it would be a
  // cycle.
  std::weak_ptr<PlayersCard> weak = me;
  plat::Tween t(me, plat::TweenProp::X, plat::ease::regularOut, x(), cilX, frames, plat::TweenUnit::Frames);
  t.onComplete([weak] {
    if (auto c = weak.lock()) c->setStartX(c->x());
  });
  _posuny.push_back(std::move(t));
}

void PlayersCard::zastavPosun() {
  for (auto& t : _posuny) t.stop();
  _posuny.clear();
}

bool PlayersCard::slides() const {
  for (auto& t : _posuny)
    if (t.running()) return true;
  return false;
}

void PlayersCard::zvolAvatar(plat::Event* e) {
  if (e) e->stopPropagation();
  // A listener may let go of the card during the dispatch; this reference keeps it alive until the
  // method ends.
  auto keep = self();
  if (effectsOn()) SoundManager::getInstance().playSound(ProjectVars::BUTTON_SOUND, false, false);
  ProjectVars::aktProfile = _player;
  // The slot four places before the chosen one, counted round the ring of nine: slot 6 gives 2,
  // slot 2 gives -2 + 9 = 7.
  int inic = _player - 4;
  if (inic < 0) inic += MAX_KARET;
  ProjectVars::inicProfile = inic;
  GlobalSettings& gs = GlobalSettings::getInstance();
  gs.lastPlayerIndex = inic;
  gs.save("lastPlayerIndex");
  ProfileManager& pm = ProfileManager::getInstance();
  // The order matters: the slot is set before this call, which is given no argument, and the speed
  // is read after it.
  pm.nactiProfil();
  gs.speed.currentState = pm.speed;
  GameEvent ev(GameEvent::AVATAR_CHOSEN, keep);
  dispatch(ev);
}

void PlayersCard::vymazClick(plat::Event* e) {
  if (e) e->stopPropagation();
  auto keep = self();
  if (effectsOn()) SoundManager::getInstance().playSound(ProjectVars::BUTTON_SOUND, false, false);
  GameEvent ev(GameEvent::AVATAR_DELETE, keep);
  dispatch(ev);
}

void PlayersCard::erasePlayer() {
  if (_playerDefault) _playerDefault->setVisible(true);
  nastavJmeno("");
  removeAvatar();
}

bool PlayersCard::hitTestErase(double sX, double sY) const {
  if (!_erase) return false;
  // The scene's logical pixels: the space of the card's parent.
  plat::Rect r = _erase->getBounds(parent());
  return r.contains(sX, sY);
}

void PlayersCard::removeAvatar() {
  // Lets both erasePlayer and uklid call this, in either order.
  if (!_aLoader) return;
  removeChild(_aLoader);
  _aLoader.reset();
}

void PlayersCard::uklid() {
  zastavPosun();
  removeAvatar();
  _stageListeners.clear();
}
