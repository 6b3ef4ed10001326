#pragma once
#include "platform/display/Container.h"

namespace plat {

// The root of the view. Its space is screen pixels; the app's root object scales itself into it.
class Stage : public Container {
 public:
  Stage() { setClassName("Stage"); }
  int stageWidth() const { return width_; }
  int stageHeight() const { return height_; }
  // Set by the backend; dispatches RESIZE on the stage when the size changes.
  void setSize(int w, int h);

  bool dirty() const { return dirty_; }
  // Something changed that the renderer cannot place: the next render draws the whole screen.
  void markDirty() { dirty_ = true, full_ = true; }
  // Objects changed (they carry new versions): the next render draws what they cover.
  void markChanged() { dirty_ = true; }
  void clearDirty() { dirty_ = false, full_ = false; }
  bool fullRedrawWanted() const { return full_; }

  // Asks the backend to render soon (after a pointer move) instead of at the next frame.
  void requestRedraw() { redrawNow_ = true, dirty_ = true; }
  bool takeRedrawRequest() {
    bool r = redrawNow_;
    redrawNow_ = false;
    return r;
  }

  // The object with keyboard focus (an editable text field), or none.
  std::shared_ptr<DisplayObject> focus() const { return focus_.lock(); }
  void setFocus(const std::shared_ptr<DisplayObject>& o);

 private:
  int width_ = 1280, height_ = 800;
  bool dirty_ = true, full_ = true, redrawNow_ = false;
  std::weak_ptr<DisplayObject> focus_;
};

}  // namespace plat
