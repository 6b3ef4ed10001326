/*
 * Moves a lid clip forward or back, one frame at a time, and ties the word's visibility and the
 * tap listener to how far it has got. otevriPoklop, zavriPoklop and win set the mode and make sure
 * the shared frame listener _step runs; animEnter does the moving and ends that listener at the
 * last or first frame. A tap drops its own listener before it is reported, so each tap needs taps
 * to be switched on again.
 */
#include "objects/wordmachine/Poklop.h"

#include "events/GameEvent.h"
#include "helpers/LayoutHelper.h"
#include "helpers/StringHelper.h"
#include "platform/time/Runtime.h"
#include "utils/GlobalSettings.h"
#include "utils/TextFormats.h"
#include "utils/WordsManager.h"

namespace {
constexpr std::uint32_t TEXT_COLOR = 0x2B2340;
}  // namespace

Poklop::Poklop(plat::ClipPtr clip, int ID)
    : plat::Clip(LayoutHelper::definition(SYMBOL)), _animClip(std::move(clip)), _ID(ID) {
  stop();
  _txt = LayoutHelper::textField(*this, "slovo_txt");
  _indikator = child<plat::Clip>("indikator");
  // With no clip given, an empty one stands in, so the code below can use _animClip without null
  // checks.
  if (!_animClip) _animClip = std::make_shared<plat::Clip>();
  _animClip->setPosition(CLIP_X, CLIP_Y);
  _animClip->gotoAndStop(1);
  // Index 0 puts the lid behind the word and the indicator.
  addChildAt(_animClip, 0);
  _stage += onStageEntry([this] { setMouseChildren(false); });
  _stage += onStageExit([this] {
    // Off the stage, neither a half-done step nor a tap may go on. Coming back restarts neither of
    // them.
    _step.disconnect();
    stavListeneru(false);
  });
  inicModule();
}

Poklop::~Poklop() = default;

void Poklop::inicPoklop() {
  inicModule();
}

void Poklop::inicModule() {
  for (auto& c : children())
    if (c->name().find("victory") != std::string::npos) c->setVisible(false);
  if (_indikator) {
    _indikator->gotoAndStop(1);
    _indikator->setVisible(false);
  }
  resetFormat();
  _txt->setText("");
  _txt->setVisible(false);
}

void Poklop::resetFormat() {
  auto f = TextFormats::getTextFormat(TextFormats::_ARIAL_BLACK, 30, TEXT_COLOR, TextFormats::_ALIGN_CENTER);
  _txt->setDefaultTextFormat(f);
  _txt->setTextFormat(f);
}

// The format goes back to size 30 first, so that fitting a short word does not start from the size
// a longer one left.
void Poklop::setSlovo(int index) {
  _slovoIndex = index;
  _slovo = WordsManager::getInstance().getWordAtIndex(index);
  resetFormat();
  _txt->setText("");
  _txt->setText(GlobalSettings::getInstance().inLetterCase(_slovo));
  TextFormats::upravVelikostPisma(*_txt, _txt->boxWidth() - 5);
  // Centres the text in its band: a height of 30 gives 52 + (46 - 30) / 2 = 60.
  _txt->setY(TEXT_BAND_Y + (TEXT_BAND_H - _txt->textHeight()) / 2);
}

// The word's visibility is the open state: true from the end of an opening until the first closing
// step.
bool Poklop::otevren() const {
  return _txt->visible();
}

void Poklop::otevriPoklop() {
  _mod = OPEN;
  startStep();
}

// Taps end at once: a lid that closes can never report.
void Poklop::zavriPoklop() {
  _mod = CLOSE;
  stavListeneru(false);
  startStep();
}

void Poklop::win() {
  _mod = WIN;
  startStep();
}

void Poklop::spravne() {
  if (!_indikator) return;
  _indikator->gotoAndStop(1);
  _indikator->setVisible(true);
}

void Poklop::spatne() {
  if (!_indikator) return;
  _indikator->gotoAndStop(2);
  _indikator->setVisible(true);
}

void Poklop::stavListeneru(bool stav) {
  if (!stav) {
    _klik.disconnect();
    return;
  }
  if (!_klik.connected()) _klik = on(plat::events::CLICK, [this](plat::Event& e) { poklopClick(e); });
}

void Poklop::startStep() {
  // A running step just takes the new mode: a lid on frame 4 that is told to close goes on to
  // frame 3.
  if (_step.connected()) return;
  _step = plat::rt().onFrame([this] { animEnter(); });
}

void Poklop::animEnter() {
  const int last = _animClip->totalFrames();
  if (_mod == OPEN) {
    _animClip->nextFrame();
    if (_animClip->currentFrame() >= last) {
      _step.disconnect();
      _txt->setVisible(true);
      // The flag is read at this moment only; changing it later does not connect the listener.
      if (_tapsAllowed) stavListeneru(true);
    }
  } else if (_mod == CLOSE) {
    _animClip->prevFrame();
    if (_indikator) _indikator->setVisible(false);
    _txt->setVisible(false);
    stavListeneru(false);
    if (_animClip->currentFrame() <= 1) _step.disconnect();
  } else if (_mod == WIN) {
    _animClip->nextFrame();
    if (_animClip->currentFrame() >= last) {
      _step.disconnect();
      if (auto v = getChildByName("victory" + std::to_string(_ID))) v->setVisible(true);
    }
  }
}

void Poklop::poklopClick(plat::Event& e) {
  e.stopPropagation();
  stavListeneru(false);
  // Stored before the dispatch, so that a receiver of the event can already read lastTap.
  if (auto* pe = dynamic_cast<plat::PointerEvent*>(&e)) _tap = {pe->stageX, pe->stageY};
  GameEvent ev(GameEvent::CARD_CLICKED, std::static_pointer_cast<plat::DisplayObject>(self()));
  dispatch(ev);
}
