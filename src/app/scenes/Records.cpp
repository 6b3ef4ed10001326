/*
 * Shows score tables as a ring of categories, with five cards laid out around the current one,
 * _aktIndex. A swipe arrives as card events: the cards follow the finger, then either return or
 * glide one place while a timer runs. When the timer fires, the five cards are thrown away and
 * rebuilt around the new index, so slot numbers and places agree again. Resetting goes through a
 * yes/no question whose buttons listen only while it is open.
 */
#include "scenes/Records.h"

#include <any>

#include "events/GameEvent.h"
#include "objects/records/RecordTable.h"
#include "platform/core/Trace.h"
#include "platform/time/Runtime.h"
#include "utils/GlobalConsts.h"
#include "utils/ProjectVars.h"
#include "utils/RecordsManager.h"
#include "utils/SoundManager.h"

// The five x values follow slot order, not screen order: centre, left, far left, right, far right.
// In the wide layout neighbours stand 450 apart.
const Scene::Table<Records::Values> Records::TABLE{
    .name = "Records",
    .needs = {"reset", "resetYes", "resetNo", "resetBack", "sipky"},
    .wide = {.scene = {.symbol = "Records", .parent = Records::PARENT, .back = "back"},
             .values = {{459, 9, -441, 909, 1359}}},
    .tv = {.scene = {.symbol = "Records_TV", .parent = Records::PARENT, .back = "back"},
           .values = {{329, -131, -581, 789, 1249}}},
};

namespace {
int pocetKategorii() {
  return static_cast<int>(ProjectVars::poleKategorii.size());
}

// Slot -> offset of its category from the centre.
constexpr std::array<int, 5> SLOT_OFFSET = {0, -1, -2, 1, 2};
}  // namespace

// The remainder of a negative number is negative in C++, hence the last line: with 4 categories, c
// 0 and slot 2 give -2, which becomes 2. Slot 4 gives 2 as well, so a short ring repeats a
// category. There must be at least one category, and the slot must be 0 to 4.
int Records::slotCategory(int c, int slot) {
  const int n = pocetKategorii();
  int k = (c + SLOT_OFFSET.at(static_cast<std::size_t>(slot))) % n;
  return k < 0 ? k + n : k;
}

Records::Records(const Layout<Values>& layout) : Scene(layout.scene), _values(layout.values) {
  _reset = child<plat::Clip>("reset");
  _resetYes = child<plat::Clip>("resetYes");
  _resetNo = child<plat::Clip>("resetNo");
  _sipky = child<plat::Clip>("sipky");
  _resetBack = getChildByName("resetBack");
  for (auto& b : {_reset, _resetYes, _resetNo})
    if (b) b->setMouseChildren(false);
  if (auto k = std::dynamic_pointer_cast<plat::Container>(backButton())) k->setMouseChildren(false);
  if (_sipky) {
    // The arrows take no pointer input themselves.
    _sipky->setMouseEnabled(false);
    _sipky->setMouseChildren(false);
  }
  inicModule();
}

Records::~Records() = default;

void Records::inicModule() {
  zobrazPotvrzeni(false);
  for (auto& b : {_reset, _resetYes, _resetNo})
    if (b) b->gotoAndStop(1);
  _poleSour = _values.poleSour;
  // One entry per category, refilled in place because the cards are handed this same object.
  _polePosunuTabulek->assign(static_cast<std::size_t>(pocetKategorii()), 0.0);
}

// The visibility of resetBack is the only record of whether the question is open.
bool Records::confirmationShown() const {
  return _resetBack && _resetBack->visible();
}

void Records::zobrazPotvrzeni(bool on) {
  // The casts give the braced list a single pointer type, without which it could not be deduced.
  for (auto* o : {_resetBack.get(), static_cast<plat::DisplayObject*>(_resetYes.get()),
                  static_cast<plat::DisplayObject*>(_resetNo.get())})
    if (o) o->setVisible(on);
}

// The row has named the menu as the parent and listens to the back button.
void Records::entered() {
  stavListeneru(true);
  // Created before its listener is attached below; vytvorPosunKaret() does nothing without it. It
  // fires once per start.
  _changeTimer = std::make_unique<plat::Timer>(CHANGE_MS, 1);
  life() += on(GameEvent::OBJECT_DRAGGED, [](plat::Event& e) { e.stopPropagation(); });
  life() += on(GameEvent::OBJECT_MOVED, [this](plat::Event& e) {
    e.stopPropagation();
    auto* g = dynamic_cast<GameEvent*>(&e);
    if (!g) return;
    if (auto* d = std::any_cast<double>(&g->val)) kartyPosun(*d);
  });
  life() += on(GameEvent::KARTA_VRAT, [this](plat::Event& e) {
    e.stopPropagation();
    kartyVrat();
  });
  life() += on(GameEvent::KARTA_POSUN, [this](plat::Event& e) {
    e.stopPropagation();
    auto* g = dynamic_cast<GameEvent*>(&e);
    const int* dir = g ? std::any_cast<int>(&g->val) : nullptr;
    // An event without an int direction counts as -1.
    vytvorPosunKaret(dir ? *dir : -1);
  });
  life() += _changeTimer->on(plat::events::TIMER, [this](plat::Event&) { zmenaDokoncena(); });
  nactiKarty();
}

void Records::leaving() {
  if (_sipky) _sipky->gotoAndStop(1);
}

// A button acts on a release over it, wherever the press began: pressed it shows frame 2 and clicks;
// the release or the pointer leaving it shows frame 1 again.
void Records::nastavTlacitko(const plat::ClipPtr& b, void (Records::*action)(), plat::Connections& into) {
  if (!b) return;
  plat::Clip* look = b.get();
  into += b->on(plat::events::MOUSE_DOWN, [look](plat::Event&) {
    look->gotoAndStop(2);
    playEffect(ProjectVars::BUTTON_SOUND);
  });
  for (const char* t : {plat::events::MOUSE_OUT, plat::events::RELEASE_OUTSIDE})
    into += b->on(t, [look](plat::Event&) { look->gotoAndStop(1); });
  into += b->on(plat::events::MOUSE_UP, [this, look, action](plat::Event&) {
    // The look is restored before the action, because the action may clear the listener that is
    // running, as resetNoClick() does with _confirmListeners. Nothing follows the call.
    look->gotoAndStop(1);
    (this->*action)();
  });
}

// Covers the reset and back buttons only; the yes and no buttons have their own group, so they can
// be armed separately.
void Records::stavListeneru(bool on) {
  _inputListeners.clear();
  listenBack(on);
  if (!on) return;
  nastavTlacitko(_reset, &Records::resetClick, _inputListeners);
}

void Records::stavPotvrzeni(bool on) {
  _confirmListeners.clear();
  if (!on) return;
  nastavTlacitko(_resetYes, &Records::resetujSkore, _confirmListeners);
  nastavTlacitko(_resetNo, &Records::resetNoClick, _confirmListeners);
}

void Records::nactiKarty() {
  // The cards go in directly below resetBack, which keeps the question above them; if it is
  // absent, they go on top.
  int index = _resetBack ? getChildIndex(_resetBack.get()) : numChildren();
  if (index < 0) index = numChildren();
  for (int slot = 0; slot < 5; ++slot) {
    auto card = std::make_shared<RecordCard>(slotCategory(_aktIndex, slot), _polePosunuTabulek);
    card->aktivni = slot == 0;
    card->setPosition(_poleSour[static_cast<std::size_t>(slot)], KARTA_Y);
    addChildAt(card, index++);
    // Measured after the card is placed and added, in this scene's coordinates. A card cut by the
    // left or right stage edge shows no words.
    const plat::Rect box = card->getBounds(this);
    card->showWords(box.x >= 0 && box.right() <= GlobalConsts::STAGE_WIDTH);
    _poleKaret.push_back(card);
  }
}

void Records::odeberKarty() {
  // The list is taken over first, so _poleKaret is already empty while the cards are being
  // removed.
  auto karty = std::move(_poleKaret);
  _poleKaret.clear();
  for (auto& k : karty) removeChild(k);
}

void Records::kartyPosun(double d) {
  // The distance counts from startX, so repeated moves do not add up: startX 459 and d -30 give
  // 429.
  for (auto& k : _poleKaret) k->setX(k->startX() + d);
}

void Records::kartyVrat() {
  for (auto& k : _poleKaret) k->setX(k->startX());
}

// Direction 1 moves the cards one place left and brings slot 3 to the centre; other values do the
// reverse with slot 1. The outermost card on the leaving side stays put, as it has no further
// place.
void Records::vytvorPosunKaret(int dir) {
  if (_poleKaret.size() < 5 || !_changeTimer) return;
  // Restarting the timer puts off the rebuild until CHANGE_MS after the latest slide. A glide
  // longer than that would be cut short.
  _changeTimer->reset();
  _changeTimer->start();
  auto glide = [this](int from, int to) {
    _poleKaret[static_cast<std::size_t>(from)]->posunKartu(_poleSour[static_cast<std::size_t>(to)]);
  };
  const int n = pocetKategorii();
  if (dir == 1) {
    glide(0, 1);
    glide(1, 2);
    glide(3, 0);
    glide(4, 3);
    _aktIndex = (_aktIndex + 1) % n;
  } else {
    glide(0, 3);
    glide(1, 0);
    glide(2, 1);
    glide(3, 4);
    // Adding n keeps the index from going negative: with 4 categories, 0 becomes 3.
    _aktIndex = (_aktIndex - 1 + n) % n;
  }
  playEffect(SLIDE_SOUND);
}

// The new slot 0 is the category that has just glided into the centre.
void Records::zmenaDokoncena() {
  odeberKarty();
  nactiKarty();
}

void Records::resetClick() {
  zobrazPotvrzeni(true);
  stavPotvrzeni(true);
}

void Records::resetNoClick() {
  zobrazPotvrzeni(false);
  stavPotvrzeni(false);
}

void Records::resetujSkore() {
  auto& rm = RecordsManager::getInstance();
  const int hry = static_cast<int>(RecordTable::POLE_NAZVU.size());
  for (int k = 0; k < pocetKategorii(); ++k)
    for (int g = 0; g < hry; ++g) rm.resetScores(k, g);
  // Rebuilt after the scores are cleared, so the new cards are created from the emptied tables.
  zmenaDokoncena();
  zobrazPotvrzeni(false);
  stavPotvrzeni(false);
}

// The screen runs at the app's rate; the way back sets it all the same.
void Records::goBack() {
  // Input is switched off before the base call, since the scene may be gone once that returns.
  stavListeneru(false);
  _confirmListeners.clear();
  plat::rt().setFrameRate(GlobalConsts::DEFAULT_FPS);
  Scene::goBack();
}

namespace {
Scene::Registrar<Records> reg;
}
