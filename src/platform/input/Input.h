#pragma once
#include <memory>
#include <string>

#include "platform/display/DisplayObject.h"

namespace plat {

class Stage;

// Turns the backend's pointer, key, text and window events into display-tree events. One pointer.
// Press: MOUSE_DOWN on the object under the pointer (the stage when none), which captures the pointer's
// moves: it gets every MOUSE_MOVE until the release. Release: MOUSE_UP on the object under the pointer,
// wherever the press began; then CLICK on the pressed object when that is the same object (still in the
// view), else RELEASE_OUTSIDE on the pressed object. Without a press, moves and releases go to the object
// under the pointer. MOUSE_OUT goes to the previously hovered object when the hovered object changes.
// Positions are screen pixels. A redraw the handlers asked for runs on the next loop turn, once for
// any number of events, and at most once per frame interval (Runtime::renderSoon).
class Input {
 public:
  explicit Input(Stage& stage) : stage_(stage) {}

  void pointerDown(double x, double y);
  void pointerMove(double x, double y);
  void pointerUp(double x, double y);
  // The pointer left the window, the window lost focus or the touch was cancelled: a press in
  // progress ends with RELEASE_OUTSIDE on the pressed object alone (no MOUSE_UP, no CLICK).
  void pointerCancel();
  bool pressed() const { return pressed_; }

  // A device key (KEY_BACK, KEY_HOME, ...): KEY_DOWN at the focused object or else the stage.
  // Returns false when a handler prevented the key's default action.
  bool key(int keyCode);
  // Typed or pasted text and Backspace, for the focused editable text field only.
  void text(const std::string& utf8);
  void backspace();
  // ACTIVATE / DEACTIVATE on the stage when the window is shown or hidden (only on a change).
  void setActive(bool active);
  bool active() const { return active_; }

  // CLICK at the centre of o's bounds, dispatched straight on o (no hit test).
  static void syntheticClick(DisplayObject& o);

 private:
  Stage& stage_;
  bool pressed_ = false;
  bool active_ = true;
  double lastX_ = 0, lastY_ = 0;
  std::weak_ptr<DisplayObject> capture_, hover_;

  DisplayObjectPtr hit(double x, double y);
  void send(const DisplayObjectPtr& o, const char* type, double x, double y);
  void hoverTo(const DisplayObjectPtr& o, double x, double y);
  void release(double x, double y, bool outside);
  void redrawIfAsked();
};

}  // namespace plat
