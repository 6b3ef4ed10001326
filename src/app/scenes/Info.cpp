#include "scenes/Info.h"

#include <algorithm>
#include <cmath>

#include "platform/time/Runtime.h"
#include "platform/display/Stage.h"
#include "platform/time/Timer.h"
#include "platform/core/Trace.h"
#include "utils/GlobalConsts.h"

const Scene::Table<Info::Values> Info::TABLE{
    .name = "Info",
    .needs = {"text_mc"},
    .wide = {.scene = {.symbol = "Info", .parent = Info::PARENT, .fps = Info::_FPS, .back = "back"}, .values = {150}},
    .tv = {.scene = {.symbol = "Info_TV", .parent = Info::PARENT, .fps = Info::_FPS, .back = "back"},
           .values = {70}},
};

namespace {
double logicalY(const plat::Event& e, double fallback) {
  auto p = Scene::logicalPosition(e);
  return p ? p->y : fallback;
}
}  // namespace

Info::Info(const Layout<Values>& layout) : Scene(layout.scene), _values(layout.values) {
  _text = getChildByName("text_mc");
  if (_text) _start = _text->y();
  // The button takes the press itself, not its pictures.
  if (auto b = std::dynamic_pointer_cast<plat::Container>(backButton())) b->setMouseChildren(false);
}

Info::~Info() = default;

double Info::bottomLimit() const {
  return GlobalConsts::STAGE_HEIGHT - _values.bottomMargin;
}

// The row has set the frame rate, the parent and the back button.
void Info::entered() {
  if (_text) {
    _text->setMouseEnabled(false);
    if (auto c = std::dynamic_pointer_cast<plat::Container>(_text)) c->setMouseChildren(false);
  }
  _dblTimer = std::make_unique<plat::Timer>(DBL_CLICK_MS, 1);
  life() += _dblTimer->on(plat::events::TIMER, [this](plat::Event&) { testDblClickComplete(); });
  _inputListeners.clear();
  _inputListeners += on(plat::events::MOUSE_DOWN, [this](plat::Event& e) { onDown(e); });
  _inputListeners += on(plat::events::MOUSE_MOVE, [this](plat::Event& e) { onMove(e); });
  _dblClick = 0;
}

void Info::leaving() {
  removeListeners();
}

void Info::removeListeners() {
  _inputListeners.clear();
  _releaseListeners.clear();
  _follow.stop();
}

void Info::onDown(plat::Event& e) {
  e.stopPropagation();
  if (_dblClick == 0) {
    _dblClick = 1;
    if (_dblTimer) _dblTimer->start();
  } else {
    goBack();
    return;
  }
  if (!_text) return;
  _pointerY = logicalY(e, _pointerY);
  // A release before the first step must not coast from an earlier target or step.
  _follow.forgetStep();
  // A text shorter than the space below its rest position stays at rest.
  const DragBounds bounds{std::min(_start, bottomLimit() - _text->height()), _start};
  _follow.grab(_pointerY, _pointerY - _text->y(), bounds, [this] { return _text->y(); },
               [this](double v) { _text->setY(v); });
  if (_releaseListeners.empty()) {
    for (const char* t : {plat::events::MOUSE_UP, plat::events::RELEASE_OUTSIDE})
      _releaseListeners += on(t, [this](plat::Event&) { stopScroll(); });
  }
}

void Info::onMove(plat::Event& e) {
  if (!_follow.held()) return;
  _pointerY = logicalY(e, _pointerY);
  _follow.point(_pointerY);
  if (auto* s = stage()) s->requestRedraw();
}

void Info::testDblClickComplete() {
  if (_dblTimer) _dblTimer->reset();
  _dblClick = 0;
}

void Info::stopScroll() {
  _follow.release();
  _releaseListeners.clear();
}

// The double tap, the back button and the back key all end the visit here.
void Info::goBack() {
  if (_dblTimer) _dblTimer->stop();
  removeListeners();
  Scene::goBack();
}

namespace {
Scene::Registrar<Info> reg;
}
