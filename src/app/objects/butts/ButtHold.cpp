/*
 * Turns a long press into one SECTOR_SELECTED event. added() works out the hold length in frames
 * and arms the pointer listeners; a press then starts a frame listener that counts and moves the
 * progress clip on. The hold fires when the count reaches _maxEnter, or at a release or leave once
 * the progress clip shows its last frame. A hold that fires, is released, is cancelled or leaves
 * the stage goes through endHold, which restores the rest look.
 */
#include "objects/butts/ButtHold.h"

#include <algorithm>
#include <cmath>

#include "events/GameEvent.h"
#include "platform/display/Layouts.h"
#include "platform/time/Runtime.h"
#include "utils/GlobalConsts.h"

namespace {
// Longest hold in frames (about a day at 20 frames a second); keeps the arithmetic in range.
constexpr double kMaxFrames = 2e6;
}  // namespace

ButtHold::ButtHold(std::string type, const std::string& symbol, int delay)
    : plat::Clip(plat::Layouts::definition(symbol)), TYPE(std::move(type)), _delay(std::max(1, delay)) {
  setClassName(symbol);
  inicModule();
  _addedListener = onStageEntry([this] { added(); });
  _removedListener = onStageExit([this] { uklid(); });
}

ButtHold::~ButtHold() = default;

void ButtHold::inicModule() {
  gotoAndStop(1);
  _progress = child<plat::Clip>("progress");
  if (_progress) {
    _progress->gotoAndStop(1);
    _progress->setVisible(false);
    _progressFrames = std::max(1, _progress->totalFrames());
  } else {
    _progressFrames = 1;
  }
}

void ButtHold::stavListeneru(bool on) {
  // Cleared first, so switching on twice does not connect each handler twice.
  _pointerListeners.clear();
  if (!on) return;
  _pointerListeners += this->on(plat::events::MOUSE_DOWN, [this](plat::Event& e) { buttDown(e); });
  _pointerListeners += this->on(plat::events::MOUSE_UP, [this](plat::Event& e) { buttUp(e); });
  _pointerListeners += this->on(plat::events::MOUSE_OUT, [this](plat::Event& e) { buttUp(e); });
  _pointerListeners += this->on(plat::events::RELEASE_OUTSIDE, [this](plat::Event& e) { buttCancel(e); });
}

void ButtHold::added() {
  stavListeneru(true);
  setMouseChildren(false);
  double fps = plat::rt().frameRate();
  // Written as !(fps > 0) so that NaN also falls back to the default.
  if (!(fps > 0) || !std::isfinite(fps)) fps = GlobalConsts::DEFAULT_FPS;
  double frames = std::min(std::floor(fps * _delay), kMaxFrames);
  _maxEnter = std::max(1, static_cast<int>(frames));
  // Frames of holding per progress frame: 20 fps and 3 seconds give 60, which a 10-frame clip
  // splits into steps of 6. The clip then reaches its last frame at count 54, ahead of the
  // counter.
  _deltaFrames = std::max(1, _maxEnter / _progressFrames);
}

void ButtHold::uklid() {
  stavListeneru(false);
  endHold();
  inicModule();
}

void ButtHold::buttDown(plat::Event& e) {
  e.stopPropagation();
  gotoAndStop(2);
  if (_progress) {
    _progress->gotoAndStop(1);
    _progress->setVisible(true);
  }
  _poc = 0;
  _pressed = true;
  _frameListener = plat::rt().onFrame([this] { enterFrame(); });
}

void ButtHold::enterFrame() {
  if (!_pressed) return;
  ++_poc;
  if (_progress) _progress->gotoAndStop(std::min(_progressFrames, _poc / _deltaFrames + 1));
  if (_poc >= _maxEnter) fire();
}

void ButtHold::buttUp(plat::Event& e) {
  e.stopPropagation();
  if (!_pressed) return;  // a leave or release without a press on the button
  // A progress clip of one frame is never full early: only the counter fires then.
  bool full = _progress && _progressFrames >= 2 && _progress->currentFrame() >= _progressFrames;
  // The fill was read above because this rewinds the progress clip to frame 1.
  endHold();
  if (full) fire();
}

void ButtHold::buttCancel(plat::Event& e) {
  e.stopPropagation();
  endHold();
}

void ButtHold::endHold() {
  _frameListener.disconnect();
  _pressed = false;
  gotoAndStop(1);
  if (_progress) {
    _progress->setVisible(false);
    _progress->gotoAndStop(1);
  }
}

void ButtHold::fire() {
  // The hold ends before the event goes out, so the receiver finds the button at rest.
  endHold();
  GameEvent ev(GameEvent::SECTOR_SELECTED, TYPE);
  dispatch(ev);
}
