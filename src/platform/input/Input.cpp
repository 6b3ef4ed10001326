/*
 * Each pointer call stores the position, finds the object under it, updates the hover and only
 * then sends the event, so MOUSE_OUT on the old object comes before the new object's event. The
 * press lives in pressed_ and capture_, which pointerDown() sets and release() clears. Hover and
 * capture are weak references, so neither keeps a removed object alive.
 */
#include "platform/input/Input.h"

#include "platform/time/Runtime.h"
#include "platform/display/Stage.h"
#include "platform/input/TextInput.h"

namespace plat {

namespace {
// Gives null for an empty pointer too, so callers can pass the focus without checking it.
TextInput* editable(const DisplayObjectPtr& o) {
  auto* t = dynamic_cast<TextInput*>(o.get());
  return t && t->acceptsTextInput() ? t : nullptr;
}
}  // namespace

DisplayObjectPtr Input::hit(double x, double y) {
  auto t = stage_.hitTarget({x, y});
  return t ? t : stage_.self();
}

void Input::send(const DisplayObjectPtr& o, const char* type, double x, double y) {
  PointerEvent e(type, x, y);
  Point local = o->globalToLocal({x, y});
  e.localX = local.x;
  e.localY = local.y;
  o->dispatch(e);
}

void Input::hoverTo(const DisplayObjectPtr& o, double x, double y) {
  auto old = hover_.lock();
  if (old == o) return;
  // Updated before MOUSE_OUT goes out, so a handler that causes another pointer call finds the new
  // hover and the old object is not notified twice.
  hover_ = o;
  if (old) send(old, events::MOUSE_OUT, x, y);
}

void Input::redrawIfAsked() {
  if (stage_.takeRedrawRequest() && Runtime::exists()) Runtime::get().renderSoon();
}

void Input::pointerDown(double x, double y) {
  if (pressed_) release(lastX_, lastY_, true);  // a release we never heard of
  lastX_ = x, lastY_ = y;
  auto t = hit(x, y);
  hoverTo(t, x, y);
  pressed_ = true;
  capture_ = t;
  // Pressing anything but an editable field clears the focus. This comes before MOUSE_DOWN, so a
  // focus set by a handler stays.
  stage_.setFocus(editable(t) ? t : nullptr);
  send(t, events::MOUSE_DOWN, x, y);
  redrawIfAsked();
}

void Input::pointerMove(double x, double y) {
  lastX_ = x, lastY_ = y;
  auto t = hit(x, y);
  hoverTo(t, x, y);
  // If the captured object has been destroyed, the move goes to nobody, though the hover has still
  // changed.
  if (pressed_) t = capture_.lock();
  if (t) send(t, events::MOUSE_MOVE, x, y);
  redrawIfAsked();
}

void Input::pointerUp(double x, double y) {
  lastX_ = x, lastY_ = y;
  if (pressed_) {
    release(x, y, false);
  } else {
    auto t = hit(x, y);
    hoverTo(t, x, y);
    send(t, events::MOUSE_UP, x, y);
  }
  redrawIfAsked();
}

void Input::release(double x, double y, bool outside) {
  // The press is cleared before any event goes out, so a handler that ends the press again finds
  // nothing to release. The local pointer keeps the captured object alive through both events.
  pressed_ = false;
  auto c = capture_.lock();
  capture_.reset();
  if (outside) {
    if (c) send(c, events::RELEASE_OUTSIDE, x, y);
    return;
  }
  auto t = hit(x, y);
  hoverTo(t, x, y);
  send(t, events::MOUSE_UP, x, y);
  if (!c) return;
  // A MOUSE_UP handler may have taken the object out of the view.
  bool click = c == t && c->onStage();
  send(c, click ? events::CLICK : events::RELEASE_OUTSIDE, x, y);
}

void Input::pointerCancel() {
  if (pressed_) release(lastX_, lastY_, true);
  if (auto old = hover_.lock()) {
    hover_.reset();
    send(old, events::MOUSE_OUT, lastX_, lastY_);
  }
  redrawIfAsked();
}

bool Input::key(int keyCode) {
  auto f = stage_.focus();
  // A focused object that has left the stage is passed over, and the stage gets the key.
  DisplayObjectPtr target = f && f->onStage() ? f : stage_.self();
  KeyEvent e(events::KEY_DOWN, keyCode);
  target->dispatch(e);
  return !e.defaultPrevented();
}

void Input::text(const std::string& utf8) {
  if (auto* t = editable(stage_.focus()); t && !utf8.empty()) t->insertText(utf8);
}

void Input::backspace() {
  if (auto* t = editable(stage_.focus())) t->deleteBackward();
}

void Input::setActive(bool active) {
  if (active == active_) return;
  active_ = active;
  Event e(active ? events::ACTIVATE : events::DEACTIVATE);
  stage_.dispatch(e);
}

void Input::syntheticClick(DisplayObject& o) {
  Rect b = o.getBounds(nullptr);
  // Bounds at x 10, y 20 with width 40 and height 10 give the point 30, 25.
  double x = b.x + b.width / 2, y = b.y + b.height / 2;
  PointerEvent e(events::CLICK, x, y);
  Point local = o.globalToLocal({x, y});
  e.localX = local.x;
  e.localY = local.y;
  o.dispatch(e);
}

}  // namespace plat
