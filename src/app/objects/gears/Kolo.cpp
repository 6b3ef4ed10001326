/*
 * Runs a word gear from loading to its place on an axle. The constructor starts three picture
 * loads, and the last to arrive builds the texts and layers, puts the gear at its start place and
 * lets it take presses. A press opens a drag whose moves follow the pointer until onUp reports the
 * drop; the gear does not judge the drop itself. The owner answers with vratZpet, or with
 * deaktivuj followed by protocKolo, and can start the endless spin with toceniKola. prepniMod
 * picks which layers show, and bodyRadius follows the same mode.
 */
#include "objects/gears/Kolo.h"

#include <algorithm>
#include <cstddef>

#include "events/GameEvent.h"
#include "helpers/LayoutHelper.h"
#include "helpers/PointerHelper.h"
#include "helpers/StringHelper.h"
#include "platform/core/Event.h"
#include "platform/core/Trace.h"
#include "platform/display/Stage.h"
#include "platform/time/Runtime.h"
#include "utils/GlobalConsts.h"
#include "utils/GlobalSettings.h"
#include "utils/ProjectVars.h"
#include "utils/Random.h"
#include "utils/SoundManager.h"
#include "utils/TextFormats.h"

namespace {
enum Slot { LARGE = 0, PLATE = 1, SMALL = 2 };

// Which picture an address is: the small gear, the label plate or else the large gear.
int slotOf(const std::string& path) {
  if (path.find("KoloMale") != std::string::npos) return SMALL;
  if (path.find("TextBack") != std::string::npos) return PLATE;
  return LARGE;
}

std::shared_ptr<plat::TextField> label(double left, double top, double w, double h) {
  auto t = std::make_shared<plat::TextField>();
  t->setSize(w, h);
  t->setPosition(left, top);
  t->setSelectable(false);
  t->setMouseEnabled(false);
  return t;
}

constexpr double BIG_LEFT = -60, BIG_TOP = -20, BIG_W = 120, BIG_H = 40;
constexpr double SMALL_LEFT = -38, SMALL_TOP = -14, SMALL_W = 75, SMALL_H = 28;
// 360 / 10 gives 36 frames for one full turn.
constexpr int FULL_TURN_FRAMES = 360 / Kolo::TURN_STEP;
}  // namespace

Kolo::Kolo(std::string slovo, int ID, std::optional<GearEntry> entry) : _slovo(std::move(slovo)), _ID(ID) {
  if (entry) {
    const auto& e = *entry;
    _typ = e.typ;
    _smer = e.smer;
    _rychlost = e.rychlost;
    _startPoint = {static_cast<double>(e.sX1), static_cast<double>(e.sY1)};
    _cilPoint = {static_cast<double>(e.sX), static_cast<double>(e.sY)};
  } else {
    plat::trace("Kolo: no layout entry " + std::to_string(ID));
  }
  setVisible(false);
  setMouseEnabled(false);
  setMouseChildren(false);
  _stage += onStageExit([this] { uklid(); });
  const auto paths = picturePaths();
  for (int i = 0; i < 3; ++i) {
    auto& l = _loaders[static_cast<std::size_t>(i)];
    l = std::make_unique<plat::ImageLoader>();
    const std::string path = paths[static_cast<std::size_t>(i)];
    // The index i finds the loader, while the path decides which picture field gets the result.
    _loaderConns += l->on(plat::events::COMPLETE, [this, path, i](plat::Event&) { loaded(path, i); });
    _loaderConns += l->on(plat::events::IO_ERROR, [this, path, i](plat::Event&) { failed(path, i); });
    l->load(path);
  }
}

Kolo::~Kolo() = default;

std::array<std::string, 3> Kolo::picturePaths() const {
  const std::string base = ProjectVars::PIC_DIR + DIR + "hra5";
  const std::string typ = std::to_string(_typ);
  return {base + "Kolo" + typ + ".png", base + "TextBack.png", base + "KoloMale" + typ + ".png"};
}

void Kolo::loaded(const std::string& path, int slot) {
  auto& loader = _loaders[static_cast<std::size_t>(slot)];
  auto data = loader ? loader->bitmap() : nullptr;
  if (!data) return;
  auto bmp = std::make_shared<plat::Bitmap>(data, true);
  // Centred on the gear's origin, so that setRotation turns the picture about its axle: a 100 by
  // 80 picture sits at (-50, -40).
  bmp->setPosition(-data->width() * 0.5, -data->height() * 0.5);
  const int which = slotOf(path);
  (which == SMALL ? _male : which == PLATE ? _podklad : _velke) = bmp;
  addChild(bmp);
  _poleNacteno[static_cast<std::size_t>(which)] = true;
  // Goes on only when all three pictures are in. After a failed load its flag stays false, so the
  // gear remains hidden and takes no pointer.
  for (bool f : _poleNacteno)
    if (!f) return;
  _loaderConns.clear();
  for (auto& l : _loaders) l.reset();
  inicTexty();
  inicKolo();
}

void Kolo::failed(const std::string& path, int slot) {
  auto& loader = _loaders[static_cast<std::size_t>(slot)];
  plat::trace(loader ? loader->error() : path + ": load failed");
}

void Kolo::inicTexty() {
  const std::string text = GlobalSettings::getInstance().inLetterCase(_slovo);
  _velkyTxt = label(BIG_LEFT, BIG_TOP, BIG_W, BIG_H);
  _malyTxt = label(SMALL_LEFT, SMALL_TOP, SMALL_W, SMALL_H);
  struct Item {
    plat::TextField& t;
    double size, top, h;
  };
  for (Item it : {Item{*_velkyTxt, 30, BIG_TOP, BIG_H}, Item{*_malyTxt, 23, SMALL_TOP, SMALL_H}}) {
    auto f = TextFormats::getTextFormat(TextFormats::_ARIAL_BOLD, it.size, 0x000000,
                                        TextFormats::_ALIGN_CENTER, true);
    it.t.setDefaultTextFormat(f);
    it.t.setTextFormat(f);
    it.t.setText(text);
    TextFormats::upravVelikostPisma(it.t, it.t.boxWidth() - 5);
    TextFormats::fitBoxHeight(it.t);
    // Centres the text in its box by the text height left after the sizing above: a 40-high box
    // from -20 with 30-high text puts y at -15.
    it.t.setY(it.top + (it.h - it.t.textHeight()) / 2);
  }
}

void Kolo::inicKolo() {
  // loaded() added the pictures in arrival order; they are taken out and put back in a fixed
  // order, so that each text lies over its own background.
  removeChildren();
  _osa = LayoutHelper::clip(AXLE_SYMBOL);
  _osa->stop();
  for (plat::DisplayObjectPtr c :
       {plat::DisplayObjectPtr(_osa), plat::DisplayObjectPtr(_velke), plat::DisplayObjectPtr(_podklad),
        plat::DisplayObjectPtr(_velkyTxt), plat::DisplayObjectPtr(_male), plat::DisplayObjectPtr(_malyTxt)})
    addChild(c);
  _complete = true;
  setPosition(_startPoint.x, _startPoint.y);
  prepniMod(IDLE);
  setVisible(true);
  if (_placed) return;  // deactivated while loading: it never takes the pointer
  setMouseEnabled(true);
  _down = on(plat::events::MOUSE_DOWN, [this](plat::Event& e) { onDown(e); });
}

double Kolo::bodyRadius() const {
  if (!_complete) return 0;
  const auto& body = _mod == IDLE ? _male : _velke;
  // Half the shorter side less the padding: 100 by 96 gives 48 - 8 = 40. A picture smaller than
  // the padding gives 0, not a negative radius, whose square would be positive again in hitTarget.
  return body ? std::max(0.0, std::min(body->width(), body->height()) / 2 - PICTURE_PAD) : 0;
}

std::shared_ptr<plat::DisplayObject> Kolo::hitTarget(plat::Point local) {
  if (!visible() || !mouseEnabled()) return nullptr;
  const double r = bodyRadius();
  if (local.x * local.x + local.y * local.y > r * r) return nullptr;
  return shared_from_this();
}

void Kolo::prepniMod(const std::string& mod) {
  _mod = mod;
  // Before loading ends the layers are still null, so only the mode is recorded.
  if (!_complete) return;
  const bool idle = mod == IDLE, dragged = mod == DRAGGED;
  _velke->setVisible(!idle);
  _podklad->setVisible(dragged);
  _velkyTxt->setVisible(dragged);
  _male->setVisible(idle);
  _malyTxt->setVisible(idle);
}

void Kolo::onDown(plat::Event& e) {
  const auto p = PointerHelper::logical(e);
  if (!p || _placed) return;
  e.stopPropagation();
  // Keeps the grabbed spot under the finger: a press at 110 on a gear at 100 stores 10, so a move
  // to 150 puts the gear at 140.
  _offsetX = p->x - x();
  _offsetY = p->y - y();
  _drag.clear();
  _dragging = true;
  _drag += on(plat::events::MOUSE_MOVE, [this](plat::Event& ev) { onMove(ev); });
  _drag += on(plat::events::MOUSE_UP, [this](plat::Event&) { onUp(); });
  _drag += on(plat::events::RELEASE_OUTSIDE, [this](plat::Event&) { onUp(); });
  GameEvent ev(GameEvent::OBJECT_DRAGGED, std::static_pointer_cast<plat::DisplayObject>(self()));
  dispatch(ev);
  SoundManager::getInstance().playSound(DIR + "hra5_uchop" + std::to_string(Random::between(1, 2)), false,
                                        false, ProjectVars::efekty);
  prepniMod(DRAGGED);
}

void Kolo::onMove(plat::Event& e) {
  const auto p = PointerHelper::logical(e);
  if (!p || !_dragging) return;
  setPosition(p->x - _offsetX, p->y - _offsetY);
  if (auto* s = stage()) s->requestRedraw();
}

void Kolo::onUp() {
  if (!_dragging) return;
  // The drag is closed before the event goes out, as the receiver may call vratZpet or deaktivuj
  // from inside it.
  _dragging = false;
  _drag.clear();
  GameEvent ev(GameEvent::OBJECT_DROPPED, std::static_pointer_cast<plat::DisplayObject>(self()));
  dispatch(ev);
}

void Kolo::vratZpet() {
  if (_placed) return;
  setPosition(_startPoint.x, _startPoint.y);
  prepniMod(IDLE);
}

void Kolo::deaktivuj() {
  _placed = true;
  _dragging = false;
  _down.disconnect();
  _drag.clear();
  setMouseEnabled(false);
  setPosition(_cilPoint.x, _cilPoint.y);
}

void Kolo::protocKolo() {
  prepniMod(PLACED);
  SoundManager::getInstance().playSound(DIR + "hra5_cvrcek.mp3", false, false, ProjectVars::efekty);
  // A call during a turn lets that turn run on, so its frame count is not restarted halfway.
  if (_turn.connected()) return;
  _turnFrames = 0;
  _turn = plat::rt().onFrame([this] {
    setRotation(rotation() + _smer * TURN_STEP);
    if (++_turnFrames >= FULL_TURN_FRAMES) {
      setRotation(0);
      _turn.disconnect();
    }
  });
}

void Kolo::toceniKola() {
  // Stops the single turn, since both frame handlers add to the same rotation.
  _turn.disconnect();
  if (_spin.connected()) return;
  // With smer -1 and rychlost 0.5 a frame adds -2.5 degrees.
  _spin = plat::rt().onFrame([this] { setRotation(rotation() + _smer * SPIN_STEP * _rychlost); });
}

void Kolo::uklid() {
  // Late pictures are cut off before the children go. The turn and spin handlers need
  // disconnecting too: they hang on the runtime's frames, not on the stage, and would go on
  // turning a removed gear.
  _loaderConns.clear();
  for (auto& l : _loaders) l.reset();
  _down.disconnect();
  _drag.clear();
  _dragging = false;
  _turn.disconnect();
  _spin.disconnect();
  removeChildren();
}
