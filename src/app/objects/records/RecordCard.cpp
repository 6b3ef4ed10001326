/*
 * Builds one category's page and turns each press into one of two drags, chosen by `aktivni`. A
 * vertical drag moves the stack inside the card and stores the offset at the release. A horizontal
 * drag only reports the pointer's offset: the listener is expected to move the card during the
 * dispatch, and the card then compares its own x with its slot to decide between return and
 * paging. The slot's x and the stored scroll are read on stage entry, so the card has to be
 * positioned before it is added. A non-empty _dragListeners is what marks a drag as running.
 */
#include "objects/records/RecordCard.h"

#include <algorithm>

#include <any>
#include <cmath>

#include "events/GameEvent.h"
#include "helpers/LayoutHelper.h"
#include "helpers/PointerHelper.h"
#include "objects/records/RecordTable.h"
#include "platform/core/Trace.h"
#include "platform/display/Layouts.h"
#include "platform/display/Stage.h"
#include "platform/time/Easing.h"
#include "utils/GlobalConsts.h"
#include "utils/ProjectVars.h"
#include "utils/TextFormats.h"

namespace {
std::shared_ptr<const plat::SymbolDef> cardLayout() {
  std::string symbol = "RecordCard" + ProjectVars::assetVersion;
  // The plain layout stands in only when the one for the current asset version is absent; with
  // neither present the versioned name is passed on.
  if (!plat::Layouts::has(symbol) && plat::Layouts::has("RecordCard")) symbol = "RecordCard";
  return LayoutHelper::definition(symbol);
}

}  // namespace

// A null `offsets` becomes an empty vector, so it can be dereferenced everywhere; the range checks
// then skip it and the scroll is not remembered.
RecordCard::RecordCard(int kategorie, std::shared_ptr<std::vector<double>> offsets)
    : plat::Clip(cardLayout()),
      _myCategory(kategorie),
      _offsets(offsets ? std::move(offsets) : std::make_shared<std::vector<double>>()),
      _konstYEnd(konstYEnd(ProjectVars::tvLayout())) {
  setClassName("RecordCard");
  inicModule();
  nactiTabulky();
  _stageListeners += onStageEntry([this] { added(); });
  _stageListeners += onStageExit([this] { uklid(); });
}

RecordCard::~RecordCard() = default;

void RecordCard::inicModule() {
  _katName = child<plat::TextField>("katName");
  if (_katName) {
    _katName->setDefaultTextFormat(
        TextFormats::getTextFormat(TextFormats::_BORIS, 49, 0x000000, TextFormats::_ALIGN_CENTER));
    const auto& labels = ProjectVars::poleKategorii;
    if (_myCategory >= 0 && _myCategory < static_cast<int>(labels.size()))
      _katName->setText(labels[static_cast<std::size_t>(_myCategory)]);
  }
  _container = std::make_shared<plat::Container>();
  _container->setName("container");
  _container->setPosition(CONTAINER_X, CONTAINER_Y);
  addChild(_container);
  _maska = getChildByName("maska");
  if (_maska) _container->setMask(_maska);
  // The card takes presses as one object.
  setMouseChildren(false);
}

void RecordCard::nactiTabulky() {
  const int hry = static_cast<int>(RecordTable::POLE_NAZVU.size());
  for (int g = 0; g < hry; ++g) {
    auto t = std::make_shared<RecordTable>(_myCategory, g);
    // Tables 200 pixels high would stand at y = 0, 230, 460 and so on.
    t->setPosition(0, g * (t->height() + RecordTable::MEZERA));
    _container->addChild(t);
  }
}

void RecordCard::added() {
  // Cleared first so that a repeated entry leaves a single press handler.
  _pressListener.clear();
  _pressListener += on(plat::events::MOUSE_DOWN, [this](plat::Event& e) { pressed(e); });
  _x = x();
  const auto& offsets = *_offsets;
  if (_myCategory >= 0 && _myCategory < static_cast<int>(offsets.size()))
    _container->setY(CONTAINER_Y + offsets[static_cast<std::size_t>(_myCategory)]);
}

void RecordCard::uklid() {
  _posun.stop();
  _pressListener.clear();
  _dragListeners.clear();
  if (_container) _container->setMask(nullptr);
}

void RecordCard::pressed(plat::Event& e) {
  const auto p = PointerHelper::logical(e);
  if (!p || e.target != this) return;
  // Ends a drag whose release never arrived, without sending anything for it.
  _dragListeners.clear();
  if (aktivni) {
    _pressY = p->y;
    _stackY = _container->y();
    _dragListeners += on(plat::events::MOUSE_MOVE, [this](plat::Event& ev) { scrollMove(ev); });
    for (const char* t : {plat::events::MOUSE_UP, plat::events::RELEASE_OUTSIDE})
      _dragListeners += on(t, [this](plat::Event&) { scrollUp(); });
  } else {
    _startX = p->x;
    send(GameEvent::OBJECT_DRAGGED);
    if (!stage()) return;  // the scene let go of the card
    _dragListeners += on(plat::events::MOUSE_MOVE, [this](plat::Event& ev) { pageMove(ev); });
    for (const char* t : {plat::events::MOUSE_UP, plat::events::RELEASE_OUTSIDE})
      _dragListeners += on(t, [this](plat::Event&) { pageUp(); });
  }
}

void RecordCard::scrollMove(plat::Event& e) {
  const auto p = PointerHelper::logical(e);
  if (!p || !dragging()) return;
  // Pressed at 300 with the stack at 90, a pointer at 250 puts it at 90 + 250 - 300 = 40. No limit
  // applies until scrollUp.
  _container->setY(_stackY + p->y - _pressY);
  if (auto* s = stage()) s->requestRedraw();
}

void RecordCard::scrollUp() {
  if (!dragging()) return;
  _dragListeners.clear();
  const double limit = GlobalConsts::STAGE_HEIGHT - y() + _konstYEnd;
  // The stack's top lies between its rest position and where its end meets the window's bottom;
  // a stack shorter than the window stays at rest.
  const double lowest = std::min<double>(CONTAINER_Y, limit - _container->height());
  // With a limit of 700, a stack 1000 high may stand from -300 to 90, while one 400 high gives
  // min(90, 300) = 90 and stays put. The min also keeps the lower bound from exceeding the upper
  // one, which std::clamp requires.
  _container->setY(std::clamp<double>(_container->y(), lowest, CONTAINER_Y));
  // Stored relative to the rest position, as added() expects: 0 at rest, negative when scrolled
  // up.
  auto& offsets = *_offsets;
  if (_myCategory >= 0 && _myCategory < static_cast<int>(offsets.size()))
    offsets[static_cast<std::size_t>(_myCategory)] = _container->y() - CONTAINER_Y;
}

void RecordCard::pageMove(plat::Event& e) {
  const auto p = PointerHelper::logical(e);
  if (!p || !dragging()) return;
  auto keep = self();
  GameEvent ev(GameEvent::OBJECT_MOVED, p->x - _startX);
  dispatch(ev);
  if (auto* s = stage()) s->requestRedraw();
  // The listener may have ended the drag or moved the card, so both are looked at again after the
  // dispatch. Past MAX_TAH the page turns without waiting for the release.
  if (dragging() && std::abs(x() - _x) > MAX_TAH) pageUp();
}

void RecordCard::pageUp() {
  if (!dragging()) return;
  // Cleared before sending, so the release that follows an early paging does nothing.
  _dragListeners.clear();
  auto keep = self();
  // Both bounds are exclusive: with the slot at 400, x = 391 returns, 390 pages with 1 and 410
  // pages with -1.
  if (_x - NAVRAT < x() && x() < _x + NAVRAT) {
    send(GameEvent::KARTA_VRAT);
  } else {
    GameEvent ev(GameEvent::KARTA_POSUN, x() < _x ? 1 : -1);
    dispatch(ev);
  }
}

void RecordCard::showWords(bool on) {
  // Walks the whole tree with its own list instead of recursion, so texts nested at any depth are
  // reached.
  std::vector<plat::Container*> todo{this};
  while (!todo.empty()) {
    plat::Container* c = todo.back();
    todo.pop_back();
    for (auto& o : c->children()) {
      if (std::dynamic_pointer_cast<plat::TextField>(o)) o->setVisible(on);
      if (auto inner = std::dynamic_pointer_cast<plat::Container>(o)) todo.push_back(inner.get());
    }
  }
}

void RecordCard::posunKartu(double sX) {
  // The handlers go before the glide starts, so that no drag reports movement while the tween
  // drives x. Assigning _posun replaces an earlier glide.
  _dragListeners.clear();
  _pressListener.clear();
  setMouseEnabled(false);
  _posun = plat::Tween(self(), plat::TweenProp::X, plat::ease::regularOut, x(), sX, POSUN_SECONDS,
                       plat::TweenUnit::Seconds);
}

void RecordCard::send(const char* type) {
  auto keep = self();
  GameEvent ev(type);
  dispatch(ev);
}
