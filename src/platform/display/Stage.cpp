/*
 * Changes the stage's size and keyboard focus, storing the new state before any event goes out, so
 * a listener that reads the stage back sees the new values.
 */
#include "platform/display/Stage.h"

namespace plat {

void Stage::setSize(int w, int h) {
  if (w == width_ && h == height_) return;
  width_ = w;
  height_ = h;
  markDirty();
  Event e(events::RESIZE);
  dispatch(e);
}

void Stage::setFocus(const std::shared_ptr<DisplayObject>& o) {
  auto old = focus_.lock();
  if (old == o) return;
  focus_ = o;
  // Their drawing shows the caret or not.
  if (old) old->invalidate();
  if (o) o->invalidate();
  if (old) {
    Event e(events::FOCUS_OUT, true);
    old->dispatch(e);
  }
  if (o) {
    Event e(events::FOCUS_IN, true);
    o->dispatch(e);
  }
}

}  // namespace plat
