/*
 * Runs an endless row of nine cards, one for each player slot, at a fixed pitch around the stage
 * centre. A transparent layer over the cards takes the pointer: a press starts a drag, and its
 * release either coasts the row or, as a tap, is matched to a card by position. Drags, coasts and
 * arrow slides lead to checkPosition(), which recycles cards that passed an end and keeps the
 * first card's slot in ProjectVars::inicProfile, from where goBack() saves it. Deleting a player
 * first shows a question that remembers the slot.
 */
#include "scenes/Players.h"

#include <algorithm>
#include <cmath>

#include "events/GameEvent.h"
#include "platform/core/Trace.h"
#include "platform/display/Stage.h"
#include "platform/time/Runtime.h"
#include "utils/GlobalConsts.h"
#include "utils/GlobalSettings.h"
#include "utils/ProfileManager.h"
#include "utils/ProjectVars.h"
#include "utils/SoundManager.h"

const Scene::Table<Players::Values> Players::TABLE{
    .name = "Players",
    .needs = {"zpet", "dale", "guest", "eraseBack", "buttYes", "buttNo"},
    .wide = {.scene = {.symbol = "Players", .parent = "Menu", .fps = Players::_FPS, .back = "back"},
             .values = {147}},
    .tv = {.scene = {.symbol = "Players_TV", .parent = "Menu", .fps = Players::_FPS, .back = "back"},
           .values = {140}},
};

namespace {
bool effectsOn() {
  return GlobalSettings::getInstance().effectsOn();
}

// The pointer's x in logical pixels, cut to a whole number.
int logicalX(const plat::Event& e) {
  auto p = Scene::logicalPosition(e);
  // An event without a logical position counts as x 0.
  return p ? static_cast<int>(std::trunc(p->x)) : 0;
}
}  // namespace

Players::Players(const Layout<Values>& layout) : Scene(layout.scene), _rowY(layout.values.rowY) {
  stop();
  _zpet = getChildByName("zpet");
  _dale = getChildByName("dale");
  _guest = getChildByName("guest");
  _eraseBack = getChildByName("eraseBack");
  _buttYes = getChildByName("buttYes");
  _buttNo = getChildByName("buttNo");
  for (auto& o : {_eraseBack, _buttYes, _buttNo})
    if (o) o->setVisible(false);

  ProjectVars::inicProfile = GlobalSettings::getInstance().lastPlayerIndex;
  // home0 is place 4, half a pitch left of the stage centre, so a cell one pitch wide is centred
  // there. Place 0 lies 4 * 376 = 1504 to its left and place 8 as far to its right.
  const double home0 = GlobalConsts::STAGE_WIDTH / 2.0 - _deltaWidth / 2.0;
  for (int k = 0; k < _cardsOnScene; ++k) _poleSouradnic.push_back(home0 + _deltaWidth * (k - 4));
}

Players::~Players() = default;

bool Players::questionShown() const {
  return _eraseBack && _eraseBack->visible();
}

// The row has set the frame rate, named the menu as the parent and listens to the back button.
void Players::entered() {
  // 1. The row, from the home positions.
  int inic = ((ProjectVars::inicProfile % MAX_KARET) + MAX_KARET) % MAX_KARET;
  // The double modulo brings a stored index of any sign into 0..8: -1 gives 8 and 10 gives 1.
  // Place 0 gets that slot and the places after it count on around the ring.
  for (int k = 0; k < _cardsOnScene; ++k) {
    auto card = novaKarta((inic + k) % MAX_KARET, k, _poleSouradnic[k]);
    _poleKaret.push_back(card);
    insertBelowGuest(card);
  }
  // 2.-3.
  _changeTimer = std::make_unique<plat::Timer>(LOCK_MS, 1);
  // The timer must exist by now: stavListeneru() connects lockEnded() only to an existing timer,
  // and without it the first arrow click would lock the arrows for good.
  stavListeneru(true);
  if (auto back = backButton())
    _backPress = back->on(plat::events::MOUSE_DOWN, [](plat::Event&) {
      if (effectsOn()) SoundManager::getInstance().playSound(ProjectVars::BUTTON_SOUND, false, false);
    });
  // 4.-5.
  SoundManager::getInstance().playSound("menu/players_uvod.mp3", false, false);
  // 6. The pointer layer over the cards, under the buttons.
  _aktivni = std::make_shared<plat::Shape>();
  _aktivni->setName("aktivni");
  _aktivni->beginFill(0xFFFFFF, 0);
  _aktivni->drawRect(0, 0, GlobalConsts::STAGE_WIDTH, GlobalConsts::STAGE_HEIGHT);
  _aktivni->endFill();
  // Taking the guest button's index puts the layer directly under that button and over the cards
  // added above. From here on insertBelowGuest() places new cards under the layer.
  int at = _guest ? getChildIndex(_guest.get()) : numChildren();
  addChildAt(_aktivni, at < 0 ? numChildren() : at);
  _layerPress = _aktivni->on(plat::events::MOUSE_DOWN, [this](plat::Event& e) { onDrag(e); });
}

void Players::stavListeneru(bool on) {
  // Clearing first means a repeated call replaces the listeners instead of doubling them.
  _listeners.clear();
  if (!on) return;
  _listeners += this->on(GameEvent::AVATAR_DELETE, [this](plat::Event& e) { inicDelete(e); });
  _listeners += this->on(GameEvent::AVATAR_CHOSEN, [this](plat::Event& e) { vybranAvatar(e); });
  auto click = [this](const plat::DisplayObjectPtr& o, std::function<void()> fn) {
    if (!o) return;
    _listeners += o->on(plat::events::CLICK, [fn = std::move(fn)](plat::Event& e) {
      e.stopPropagation();
      fn();
    });
  };
  click(_zpet, [this] { arrowClick(-1); });
  click(_dale, [this] { arrowClick(1); });
  click(_guest, [this] { guestClick(); });
  click(_buttNo, [this] { noClick(); });
  click(_buttYes, [this] { yesClick(); });
  if (_changeTimer)
    _listeners += _changeTimer->on(plat::events::TIMER, [this](plat::Event&) { lockEnded(); });
}

void Players::leaving() {
  _drag.release();
  for (auto& c : _poleKaret) removeChild(c);
  _poleKaret.clear();
}

PlayersCardPtr Players::novaKarta(int slot, int place, double x) {
  auto card = std::make_shared<PlayersCard>(slot);
  card->ID_stage = place;
  card->setPosition(x, _rowY);
  // onMove() places each card at startX plus the distance dragged. A card made in mid-drag gets
  // that distance taken off its start: made at x 1000 after a drag of 40 it starts from 960, and
  // the next move keeps it in line with the row.
  card->setStartX(x - (_drag.pressed() ? _drag.moved() : 0));
  return card;
}

void Players::insertBelowGuest(const PlayersCardPtr& card) {
  // The guest button marks the spot until the layer has been added to this scene. With neither
  // among the children the card goes on top.
  plat::DisplayObject* below = _aktivni && _aktivni->parent() == this ? _aktivni.get() : _guest.get();
  int at = below ? getChildIndex(below) : -1;
  addChildAt(card, at < 0 ? numChildren() : at);
}

// Recycles the cards that passed an end until none lies past a limit, refilling the row each time,
// so that a step of any length leaves no gap.
void Players::checkPosition() {
  const double left = leftLimit(), right = rightLimit();
  // This cannot swing between the two ends: the limits are ten pitches apart and the row spans
  // eight. A first card at or past the left limit is replaced by one nine pitches further right,
  // which is at most the last home place and so short of the right limit.
  while (!_poleKaret.empty()) {
    // The list is in place order: a card past the left limit is the first, past the right the last.
    int shift = 0;
    PlayersCardPtr gone;
    // Equality counts: an arrow step to the left takes the first card from its home to exactly
    // this limit.
    if (_poleKaret.front()->x() <= left) {
      gone = _poleKaret.front();
      _poleKaret.erase(_poleKaret.begin());
      shift = -1;
    } else if (_poleKaret.back()->x() >= right) {
      gone = _poleKaret.back();
      _poleKaret.pop_back();
      shift = 1;
    } else {
      break;
    }
    removeChild(gone);
    // The remaining cards close up in numbering only. When place 0 goes, places 1..8 become 0..7,
    // and loadCards() sees place 8 free and fills it with the slot after the last card's, which is
    // the slot just removed.
    for (auto& c : _poleKaret) c->ID_stage += shift;
    loadCards();
  }
  if (!_poleKaret.empty()) ProjectVars::inicProfile = _poleKaret.front()->playerProfileIndex();
}

void Players::loadCards() {
  if (_poleKaret.empty()) return;
  // New cards take slot, place and x from their neighbour, not from the home positions, so they
  // fit a row that is part-way through a move. The row must not be empty, as an end card is the
  // only reference.
  while (_poleKaret.front()->ID_stage > 0) {
    auto& first = _poleKaret.front();
    auto card = novaKarta((first->playerProfileIndex() + MAX_KARET - 1) % MAX_KARET, first->ID_stage - 1,
                          first->x() - _deltaWidth);
    _poleKaret.insert(_poleKaret.begin(), card);
    insertBelowGuest(card);
  }
  while (_poleKaret.back()->ID_stage < _cardsOnScene - 1) {
    auto& last = _poleKaret.back();
    auto card =
        novaKarta((last->playerProfileIndex() + 1) % MAX_KARET, last->ID_stage + 1, last->x() + _deltaWidth);
    _poleKaret.push_back(card);
    insertBelowGuest(card);
  }
}

void Players::onDrag(plat::Event& e) {
  e.stopPropagation();
  _drag.press(logicalX(e));
  _dragListeners.clear();
  _dragListeners += _aktivni->on(plat::events::MOUSE_MOVE, [this](plat::Event& ev) { onMove(ev); });
  _dragListeners += _aktivni->on(plat::events::MOUSE_UP, [this](plat::Event& ev) { onUp(ev); });
  _dragListeners += _aktivni->on(plat::events::RELEASE_OUTSIDE, [this](plat::Event& ev) { onUp(ev); });
  // A press stops a coast and the arrow slides: the row never moves two ways at once.
  bool slides = false;
  for (auto& c : _poleKaret)
    if (c->slides()) slides = true;
  // A coast or slide moves x away from the startX the drag counts from. zafixuj() makes them equal
  // again, otherwise the first move would throw the row back to where the earlier motion began.
  if (coasting() || slides) {
    _coast.stop();
    for (auto& c : _poleKaret) c->zastavPosun();
    zafixuj();
  }
  if (effectsOn()) SoundManager::getInstance().playSound("dragEffect", false, false, 0.7);
}

void Players::onMove(plat::Event& e) {
  if (!_drag.pressed()) return;
  _drag.move(logicalX(e));
  // Counting from startX, not from the current x, keeps repeated moves from adding up.
  for (auto& c : _poleKaret) c->setX(c->startX() + _drag.moved());
  checkPosition();
  if (auto* s = stage()) s->requestRedraw();
}

void Players::onUp(plat::Event& e) {
  if (!_drag.pressed()) return;
  _drag.release();
  _dragListeners.clear();
  if (!_drag.tap()) {
    dojezd(_drag.lastStep());
    return;
  }
  auto p = logicalPosition(e);
  if (!p) return;
  tap(p->x, p->y);
}

void Players::tap(double lx, double ly) {
  PlayersCardPtr card;
  // The layer lies over the cards, so they are hit-tested here in scene coordinates. The first
  // match in place order wins, and a tap beside the cards does nothing.
  for (auto& c : _poleKaret)
    if (c->getBounds(this).contains(lx, ly)) {
      card = c;
      break;
    }
  if (!card) return;
  card->hit_erase = card->hitTestErase(lx, ly);
  if (card->hit_erase) {
    card->hit_erase = false;
    card->vymazClick();
    return;
  }
  SoundManager::getInstance().stopAll(false);
  // Once a card is chosen the layer takes no further press, so no second card can be chosen while
  // the scene changes. The delete branch above returns earlier and leaves the row usable.
  _layerPress.disconnect();
  card->zvolAvatar();
}

void Players::dojezd(double v) {
  // A last step of 10 gives a speed of 20, then 16, 12.8 and so on. Each step is added to the
  // current x, and cards are recycled on every step because a coast can pass several of them.
  _coast.start(
      v,
      [this](double step) {
        for (auto& c : _poleKaret) c->setX(c->x() + step);
        checkPosition();
        return true;
      },
      [this] { zafixuj(); });
}

// A slide stopped half-way leaves fractions; every card is rounded alike, so the pitch stays exact.
void Players::zafixuj() {
  for (auto& c : _poleKaret) c->posun(static_cast<int>(std::lround(c->x())), 0, true);
}

void Players::arrowClick(int smer) {
  if (effectsOn()) SoundManager::getInstance().playSound(ProjectVars::BUTTON_SOUND, false, false);
  if (_posunuji) return;
  vytvorPosunKaret(smer);
}

void Players::vytvorPosunKaret(int smer) {
  // An arrow stops a coast first.
  if (coasting()) {
    _coast.stop();
    zafixuj();
  }
  if (effectsOn()) SoundManager::getInstance().playSound("effects/avatarSlide", false, false);
  // Every card slides by the same 376 pixels. Recycling waits for lockEnded(), 500 ms later, so
  // the card leaving the row stays in it during the slide.
  for (auto& c : _poleKaret) c->posun(static_cast<int>(c->x()) + smer * _deltaWidth);
  if (_changeTimer) {
    _changeTimer->reset();
    _changeTimer->start();
  }
  _posunuji = true;
}

void Players::lockEnded() {
  // A press that cuts a slide short leaves the timer running, so the arrows stay locked until it
  // fires.
  _posunuji = false;
  checkPosition();
}

void Players::vybranAvatar(plat::Event& e) {
  e.stopPropagation();
  SoundManager::getInstance().stopAll(false);
  loadScene("AvatarEdit");
}

void Players::inicDelete(plat::Event& e) {
  e.stopPropagation();
  // The pointer form of any_cast gives null for a payload of another type. Such an event, or an
  // object that is not a card, is ignored and no question appears.
  auto* sent = std::any_cast<plat::DisplayObjectPtr>(&e.val);
  auto card = sent ? std::dynamic_pointer_cast<PlayersCard>(*sent) : nullptr;
  if (!card) return;
  // The slot, not the card: the card may be recycled while the question is shown.
  _aktSlot = card->playerProfileIndex();
  for (auto& o : {_eraseBack, _buttYes, _buttNo}) {
    if (!o) continue;
    o->setVisible(true);
    // Each part is raised to the top in turn, so the two buttons end up above eraseBack and all
    // three above the cards and the pointer layer.
    setChildIndex(o, numChildren() - 1);
  }
}

void Players::skryjOtazku() {
  for (auto& o : {_eraseBack, _buttYes, _buttNo})
    if (o) o->setVisible(false);
  _aktSlot = -1;
}

void Players::noClick() {
  if (effectsOn()) SoundManager::getInstance().playSound(ProjectVars::BUTTON_SOUND, false, false);
  skryjOtazku();
}

void Players::yesClick() {
  if (effectsOn()) SoundManager::getInstance().playSound(ProjectVars::BUTTON_SOUND, false, false);
  // -1 means that no deletion is being asked. The profile is erased before the card that shows it,
  // and if that slot is not in the row the loop simply finds nothing.
  if (_aktSlot >= 0) {
    ProfileManager::getInstance().vymazProfil(_aktSlot);
    for (auto& c : _poleKaret)
      if (c->playerProfileIndex() == _aktSlot) c->erasePlayer();
  }
  skryjOtazku();
}

void Players::guestClick() {
  ProjectVars::aktProfile = ProfileManager::GUEST;
  ProfileManager::getInstance().nactiProfil();
  GlobalSettings& gs = GlobalSettings::getInstance();
  // Set after nactiProfil(), so whatever that call leaves in these two settings, the guest starts
  // with labels ON and speed SLOW.
  gs.labels.currentState = gs.labels.indexOf(GlobalSettings::ON);
  gs.speed.currentState = gs.speed.indexOf(GlobalSettings::SLOW);
  SoundManager::getInstance().stopAll(false);
  loadScene("GameSelect");
}

// The button's press has played its sound: the way back plays none.
void Players::goBack() {
  // Input is cut before anything else, so a second press cannot start the way back again.
  listenBack(false);
  _listeners.clear();
  _backPress.disconnect();
  _layerPress.disconnect();
  SoundManager::getInstance().stopAll(false);
  GlobalSettings& gs = GlobalSettings::getInstance();
  gs.lastPlayerIndex = ProjectVars::inicProfile;
  gs.save("lastPlayerIndex");
  loadScene(backTarget());
}

namespace {
Scene::Registrar<Players> reg;
}
