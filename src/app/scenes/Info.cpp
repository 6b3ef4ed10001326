#include "scenes/Info.h"

#include <algorithm>
#include <cmath>

#include "events/GameEvent.h"
#include "helpers/LayoutHelper.h"
#include "platform/input/Input.h"
#include "platform/display/Layouts.h"
#include "platform/time/Runtime.h"
#include "platform/display/Stage.h"
#include "platform/time/Timer.h"
#include "platform/core/Trace.h"
#include "utils/GlobalConsts.h"
#include "utils/MyContainer.h"
#include "utils/ProjectVars.h"
#include "utils/SceneRegistry.h"
#include "utils/SoundManager.h"

const Info::LayoutValues Info::WIDE{"Info", 150};

namespace {
double logicalY(plat::Event& e, double fallback) {
  auto* p = dynamic_cast<plat::PointerEvent*>(&e);
  return p ? p->stageY / GlobalConsts::SCALE_Y : fallback;
}
}  // namespace

Info::Info() : Info(WIDE) {}

Info::Info(const LayoutValues& values) : plat::Clip(LayoutHelper::definition(values.symbol)), _values(values) {
  _text = getChildByName("text_mc");
  _back = getChildByName("back");
  if (_text) _start = _text->y();
  // The button takes the press itself, not its pictures.
  if (auto b = std::dynamic_pointer_cast<plat::Container>(_back)) b->setMouseChildren(false);
  _dblTimer = std::make_unique<plat::Timer>(DBL_CLICK_MS, 1);
  _dblTimerListener = _dblTimer->on(plat::events::TIMER, [this](plat::Event&) { testDblClickComplete(); });
  _stageListeners += onStageEntry([this] { added(); });
  _stageListeners += onStageExit([this] { uklid(); });
}

Info::~Info() = default;

double Info::bottomLimit() const {
  return GlobalConsts::STAGE_HEIGHT - _values.bottomMargin;
}

void Info::added() {
  MyContainer::predchoziScena = PARENT;
  if (_text) {
    _text->setMouseEnabled(false);
    if (auto c = std::dynamic_pointer_cast<plat::Container>(_text)) c->setMouseChildren(false);
  }
  if (plat::Runtime::exists()) plat::rt().setFrameRate(_FPS);
  _inputListeners.clear();
  _inputListeners += on(plat::events::MOUSE_DOWN, [this](plat::Event& e) { onDown(e); });
  _inputListeners += on(plat::events::MOUSE_MOVE, [this](plat::Event& e) { onMove(e); });
  if (_back) _inputListeners += _back->on(plat::events::CLICK, [this](plat::Event&) { navratZpet(); });
  _dblClick = 0;
}

void Info::uklid() {
  removeListeners();
}

void Info::removeListeners() {
  _inputListeners.clear();
  _releaseListeners.clear();
  _frame.disconnect();
  _dragging = false;
}

void Info::keyBackClick() {
  if (_back) plat::Input::syntheticClick(*_back);
}

void Info::onDown(plat::Event& e) {
  e.stopPropagation();
  if (_dblClick == 0) {
    _dblClick = 1;
    if (_dblTimer) _dblTimer->start();
  } else {
    navratZpet();
    return;
  }
  if (!_text) return;
  _pointerY = logicalY(e, _pointerY);
  _offset = _pointerY - _text->y();
  // A release before the first step must not coast from an earlier target or step.
  _aktY = _pointerY;
  _addY = 0;
  _dragging = true;
  _speed = DRAG_SPEED;
  if (!_frame.connected() && plat::Runtime::exists()) _frame = plat::rt().onFrame([this] { followMouse(); });
  if (_releaseListeners.empty()) {
    for (const char* t : {plat::events::MOUSE_UP, plat::events::RELEASE_OUTSIDE})
      _releaseListeners += on(t, [this](plat::Event&) { stopScroll(); });
  }
}

void Info::onMove(plat::Event& e) {
  if (!_dragging) return;
  _pointerY = logicalY(e, _pointerY);
  if (auto* s = stage()) s->requestRedraw();
}

void Info::testDblClickComplete() {
  if (_dblTimer) _dblTimer->reset();
  _dblClick = 0;
}

void Info::followMouse() {
  if (!_text) {
    _frame.disconnect();
    return;
  }
  if (_dragging) _aktY = _pointerY;
  _addY = (_text->y() - (_aktY - _offset)) / _speed;
  double y = _text->y() - _addY / 2;
  // A text shorter than the space below its rest position stays at rest.
  const double lowest = std::min(_start, bottomLimit() - _text->height());
  if (y > _start) {
    y = _start;
    _addY = 0;
  } else if (y < lowest) {
    y = lowest;
    _addY = 0;
  }
  _text->setY(y);
  if (!_dragging && std::abs(_addY) < SETTLED) _frame.disconnect();
}

void Info::stopScroll() {
  _dragging = false;
  _speed = COAST_SPEED;
  _aktY = _aktY - FLICK * _addY;
  _releaseListeners.clear();
}

// The container replaces this scene inside the dispatch: nothing may touch the scene after it.
void Info::navratZpet() {
  if (_dblTimer) _dblTimer->stop();
  _dblTimerListener.disconnect();
  removeListeners();
  if (plat::Runtime::exists()) plat::rt().setFrameRate(GlobalConsts::DEFAULT_FPS);
  SoundManager::getInstance().playSound(ProjectVars::BUTTON_SOUND, false, false, ProjectVars::efekty);
  GameEvent ev(GameEvent::LOAD_SCENE, MyContainer::predchoziScena.value_or(PARENT));
  dispatch(ev);
}

namespace {
SceneRegistry::Registrar reg("norvane.scenes.Info", SceneRegistry::make<Info>());
}
