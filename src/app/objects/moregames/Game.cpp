/*
 * Shows one item as a tile with a name and a masked icon, and reports how it is pressed. The tile
 * stays hidden until its icon has loaded, then sends ITEM_LOADED. A press arms move and release
 * handlers: in move mode they send drag, distance and drop events, in click mode alone just a tap
 * is reported. posun puts or slides the tile to a new y and renews startY, the base of the
 * distances. Leaving the stage turns both modes off, so they must be switched on again after a
 * return.
 */
#include "objects/moregames/Game.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "events/GameEvent.h"
#include "events/PurchaseEvent.h"
#include "helpers/DisplayHelper.h"
#include "helpers/LayoutHelper.h"
#include "helpers/PointerHelper.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/net/ImageLoader.h"
#include "platform/time/Easing.h"
#include "platform/time/Runtime.h"
#include "platform/core/Trace.h"
#include "utils/BuildConfig.h"
#include "utils/GlobalConsts.h"
#include "utils/ProjectVars.h"
#include "utils/TextFormats.h"

namespace {
constexpr std::uint32_t NAME_COLOUR = 0x00A6F4;
constexpr double NAME_SIZE = 27;

std::string replaceFirst(const std::string& s, const std::string& from, const std::string& to) {
  auto at = s.find(from);
  if (at == std::string::npos) return s;
  return s.substr(0, at) + to + s.substr(at + from.size());
}
}  // namespace

Game::Game(Item item) : plat::Clip(LayoutHelper::definition(SYMBOL)), _item(std::move(item)), _link(_item.link) {
  stop();
  setVisible(false);
  _text = child<plat::TextField>("text_txt");
  _maska = getChildByName("maska");
  _back = getChildByName("back");
  if (_text) {
    auto f = TextFormats::getTextFormat(TextFormats::_AVENIR_BLACK_CLASS, NAME_SIZE, NAME_COLOUR,
                                        TextFormats::_ALIGN_LEFT);
    _text->setDefaultTextFormat(f);
    _text->setMultiline(true);
    _text->setWordWrap(true);
    _text->setText(_item.name);
    _text->setTextFormat(f);
    if (_maska) _text->setY(_maska->y() + (_maska->height() - _text->textHeight()) / 2);
  }
  _holder = std::make_shared<plat::Container>();
  if (_maska) _holder->setPosition(_maska->x(), _maska->y());
  addChild(_holder);
  auto area = std::make_shared<plat::Shape>();
  // Fill alpha 0 keeps the rectangle invisible. Its size is the back's plus 80 and 60, and it goes
  // in at index 0, beneath the other children.
  area->beginFill(0xFFFFFF, 0);
  double w = _back ? _back->width() : 0, h = _back ? _back->height() : 0;
  area->drawRect(0, 0, w + 80, h + 60);
  addChildAt(area, 0);
  _stage += onStageEntry([this] { added(); });
  _stage += onStageExit([this] { uklid(); });
}

Game::~Game() = default;

std::string Game::rewriteLink(const std::string& link, const std::string& osType, const std::string& targetStore) {
  // Windows is decided first, so the store setting has no effect there.
  if (osType == GlobalConsts::WINDOWS) return link;
  // Swaps only the scheme and keeps the rest of the link: "https" becomes "itms-apps".
  if (targetStore == GlobalConsts::iOS) return replaceFirst(link, "https", "itms-apps");
  if (targetStore == GlobalConsts::GOOGLE_PLAY)
    return replaceFirst(link, std::string(BuildConfig::GOOGLE_STORE_WEB) + "/store/apps/", "market://");
  if (targetStore == GlobalConsts::AMAZON_STORE)
    return replaceFirst(link, std::string(BuildConfig::AMAZON_STORE_WEB) + "/dp/", "amzn://apps/android?asin=");
  return link;
}

std::string Game::link() const {
  return rewriteLink(_link, ProjectVars::os_type, ProjectVars::target_store);
}

int Game::slideFrames() {
  // A fifth of a second, cut down to whole frames: 24 fps gives 4.8, so 4.
  return static_cast<int>(plat::rt().frameRate() * 0.2);
}

void Game::added() {
  setMouseChildren(false);
  // Move distances are measured from the y held at this moment, so a later change of place has to
  // go through posun.
  startY = y();
  // A return to the stage starts no second load when the icon is in or on its way. After an exit
  // in mid-load it does load again, as uklid ended the first.
  if (nacteno || _load) return;
  _load.start([this] { iconLoaded(); }, [this] { iconFailed(); }).load(ProjectVars::PIC_DIR + _item.icon);
}

void Game::uklid() {
  stavListeneruMove(false);
  stavListeneruClick(false);
  _slide.stop();
  _load.end();
}

void Game::iconLoaded() {
  auto data = _load ? _load->bitmap() : nullptr;
  _load.end();
  if (!data) return;
  _holder->addChild(std::make_shared<plat::Bitmap>(data, true));
  if (_maska) {
    DisplayHelper::proportionalScaleTo(*_holder, _maska->width(), _maska->height());
    _holder->setMask(_maska);
  }
  nacteno = true;
  setVisible(true);
  send(GameEvent::ITEM_LOADED, std::static_pointer_cast<plat::DisplayObject>(shared_from_this()));
}

void Game::iconFailed() {
  std::string error = _load ? _load->error() : ProjectVars::PIC_DIR + _item.icon;
  _load.end();
  plat::trace(error);
  PurchaseEvent ev(PurchaseEvent::SHOW_ALERT, std::vector<std::string>{error, "error"});
  dispatch(ev);
}

void Game::send(const char* type, std::any val) {
  GameEvent ev(type, std::move(val));
  dispatch(ev);
}

void Game::stavListeneruMove(bool on) {
  _moveMode = on;
  _pressListeners.clear();
  _dragListeners.clear();
  if (on) armPress();
}

void Game::stavListeneruClick(bool on) {
  _clickMode = on;
  _pressListeners.clear();
  if (on) armPress();
}

void Game::armPress() {
  _pressListeners.clear();
  if (_moveMode || _clickMode)
    _pressListeners += on(plat::events::MOUSE_DOWN, [this](plat::Event& e) { onPress(e); });
}

namespace {
double logicalY(const plat::Event& e, double fallback) {
  const auto p = PointerHelper::logical(e);
  return p ? p->y : fallback;
}
}  // namespace

void Game::track(const plat::Event& e) {
  const auto p = PointerHelper::logical(e);
  // Keeps the largest distance on either axis since the press: a move to (3, -8) from the pressed
  // point and back to (1, 2) leaves 8, so coming back does not lower it.
  if (p) _travel = std::max({_travel, std::abs(p->x - _pressAt.x), std::abs(p->y - _pressAt.y)});
}

void Game::onPress(plat::Event& e) {
  e.stopPropagation();
  _pressAt = PointerHelper::logical(e).value_or(plat::Point{0, 0});
  _travel = 0;
  _releasedOver = false;
  _dragListeners.clear();
  _dragListeners += on(plat::events::MOUSE_MOVE, [this](plat::Event& ev) { onMove(ev); });
  // A click: the release came over this tile.
  _dragListeners += on(plat::events::CLICK, [this](plat::Event& ev) { onRelease(ev, true); });
  _dragListeners += on(plat::events::RELEASE_OUTSIDE, [this](plat::Event& ev) { onRelease(ev, false); });
  if (!_moveMode) return;
  _drag.press(y());
  // The grip inside the tile: a pointer at 130 on a tile at 100 gives 30. Without a pointer
  // position it is 0.
  _offsetY = logicalY(e, y()) - y();
  send(GameEvent::OBJECT_DRAGGED, std::static_pointer_cast<plat::DisplayObject>(shared_from_this()));
}

void Game::onMove(plat::Event& e) {
  track(e);
  if (!_moveMode) return;
  _drag.move(y());
  // Sends the distance from startY and leaves moving the tile to the receiver: with grip 30 and
  // startY 100 a pointer at 150 sends 20. Without a pointer position the fallback makes it 0.
  send(GameEvent::OBJECT_MOVED, logicalY(e, _offsetY + startY) - _offsetY - startY);
  if (auto* s = stage()) s->requestRedraw();
}

void Game::onRelease(plat::Event& e, bool over) {
  e.stopPropagation();
  track(e);
  _releasedOver = over;
  _drag.release();
  _dragListeners.clear();
  // In tap mode only a tap is reported; in drag mode every release ends the drag.
  if (_moveMode || tapped())
    send(GameEvent::OBJECT_DROPPED, std::static_pointer_cast<plat::DisplayObject>(shared_from_this()));
}

void Game::posun(int target, bool atOnce) {
  // A slide still running would go on changing y against the new target.
  _slide.stop();
  if (atOnce) {
    setY(target);
    startY = y();
    armPress();
    return;
  }
  // No press is taken while the tile slides, so a drag cannot begin from a passing y; armPress
  // restores the listener at the end if a mode is still on.
  _pressListeners.clear();
  _dragListeners.clear();
  auto self = std::static_pointer_cast<plat::DisplayObject>(shared_from_this());
  _slide = plat::Tween(self, plat::TweenProp::Y, plat::ease::regularOut, y(), target, slideFrames());
  _slide.onComplete([this] {
    startY = y();
    armPress();
  });
}
