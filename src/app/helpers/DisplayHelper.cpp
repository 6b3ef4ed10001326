/*
 * Turns display objects into bitmaps, steps clips frame by frame, and stops, plays, reorders and
 * resizes objects. The bitmap calls stretch kont's scale for the length of one drawing, then wrap
 * the pixels in a bitmap scaled back by the same factors. The stepping calls share one static map
 * with an entry per stepped clip. Erasing an entry ends its stepping, so start, cancel and
 * completion all go through that map.
 */
#include "helpers/DisplayHelper.h"

#include <cmath>
#include <map>

#include "events/GameEvent.h"
#include "helpers/DrawSprite.h"
#include "platform/display/Clip.h"
#include "platform/time/Runtime.h"
#include "utils/GlobalConsts.h"

namespace {

// Holds the clip weakly, so a running stepping does not keep it alive. Destroying the entry drops
// the frame connection and with it the stepping.
struct Stepping {
  std::weak_ptr<plat::Clip> clip;
  plat::Connection frame;
};

// Running steppings by clip. An entry whose clip is gone or out of the view ends on its next frame.
std::map<const plat::Clip*, Stepping>& steppings() {
  static std::map<const plat::Clip*, Stepping> m;
  return m;
}

// Scales kont by the stretch factors for the duration of a drawing.
class StretchScope {
 public:
  explicit StretchScope(plat::DisplayObject& o) : o_(o), sx_(o.scaleX()), sy_(o.scaleY()) {
    o_.setScaleX(sx_ * GlobalConsts::SCALE_X);
    o_.setScaleY(sy_ * GlobalConsts::SCALE_Y);
  }
  // Puts back the saved values instead of dividing, so kont's scale returns exactly, also when the
  // drawing throws.
  ~StretchScope() {
    o_.setScaleX(sx_);
    o_.setScaleY(sy_);
  }
  double sx() const { return sx_; }
  double sy() const { return sy_; }

 private:
  plat::DisplayObject& o_;
  double sx_, sy_;
};

// The pixels are at screen resolution, so the bitmap is scaled by the inverse stretch. With
// SCALE_X = 2, a kont 100 units wide gives 200 pixels shown at scale 0.5, again 100 units.
plat::BitmapPtr makeBitmap(plat::BitmapDataPtr data, const plat::DisplayObject& kont, double x, double y) {
  auto bmp = std::make_shared<plat::Bitmap>(std::move(data), true);
  bmp->setPosition(x, y);
  bmp->setRotation(kont.rotation());
  bmp->setName(kont.name());
  bmp->setAlpha(kont.alpha());
  bmp->setScaleX(1 / GlobalConsts::SCALE_X);
  bmp->setScaleY(1 / GlobalConsts::SCALE_Y);
  return bmp;
}

}  // namespace

plat::BitmapPtr DisplayHelper::addBitmap(plat::DisplayObject& kont, int quality) {
  StretchScope scope(kont);
  plat::Rect r = kont.localBounds();
  auto data = DrawSprite::getBitmapData(kont, quality);
  // Uses the saved scale, because kont.scaleX() still includes the stretch here. With kont at x =
  // 10, bounds starting at -5 and scale 2, the bitmap lies at 10 - 5 * 2 = 0.
  return makeBitmap(std::move(data), kont, kont.x() + r.x * scope.sx(), kont.y() + r.y * scope.sy());
}

plat::BitmapPtr DisplayHelper::addCroppedBitmap(plat::DisplayObject& kont, int _x, int _y, int _width,
                                                int _height, int quality) {
  const double SX = GlobalConsts::SCALE_X, SY = GlobalConsts::SCALE_Y;
  StretchScope scope(kont);
  // A part pixel is dropped: 33 units at a stretch of 1.5 are 49.5, so 49 pixels.
  int w = static_cast<int>(std::floor(_width * SX)), h = static_cast<int>(std::floor(_height * SY));
  auto cut = std::make_shared<plat::BitmapData>(w, h, false, 0xFFFFFFFFu);
  // kont's origin lies _x, _y logical units before the cut's corner. Drawn over white, so white
  // remains where kont does not reach.
  DrawSprite::drawInto(*cut, kont, -_x * SX, -_y * SY, quality);
  return makeBitmap(std::move(cut), kont, kont.x() + _x, kont.y() + _y);
}

void DisplayHelper::destroyBitmap(const plat::BitmapPtr& bmp) {
  if (!bmp) return;
  // Disposing frees the pixels for every holder of this data, so it must not be shared with a
  // bitmap still on show.
  if (auto& d = bmp->bitmapData()) d->dispose();
  bmp->setBitmapData(nullptr);
}

void DisplayHelper::playToEnd(const std::shared_ptr<plat::Clip>& clip) {
  step(clip, 1);
}

void DisplayHelper::playReverseToStart(const std::shared_ptr<plat::Clip>& clip) {
  step(clip, -1);
}

void DisplayHelper::step(const std::shared_ptr<plat::Clip>& clip, int direction) {
  if (!clip) return;
  const plat::Clip* key = clip.get();
  // Cancels the earlier stepping first, so two listeners never drive the same clip.
  steppings().erase(key);
  std::weak_ptr<plat::Clip> weak = clip;
  Stepping s;
  s.clip = weak;
  // The listener captures the weak pointer and uses the raw key only for the map lookup; the key
  // is never dereferenced.
  s.frame = plat::rt().onFrame([key, weak, direction] {
    auto c = weak.lock();
    if (!c || !c->onStage()) {
      steppings().erase(key);
      return;
    }
    // The end is tested before a step is made. A clip of 3 frames starting at 1 goes to 2 and 3 on
    // two app frames, and the notice follows on the third. A clip already at its end gets the
    // notice on the next app frame, not inside the call.
    bool more = direction > 0 ? c->currentFrame() < c->totalFrames() : c->currentFrame() > 1;
    if (more) {
      if (direction > 0)
        c->nextFrame();
      else
        c->prevFrame();
      return;
    }
    steppings().erase(key);  // ends this subscription; c keeps the clip alive for the notice
    // The entry is gone before the notice goes out, so a listener may start a new stepping of this
    // clip without it being erased afterwards.
    GameEvent e(GameEvent::ANIM_COMPLETE);
    c->dispatch(e);
  });
  steppings()[key] = std::move(s);
}

void DisplayHelper::stopAndRemoveListeners(const std::shared_ptr<plat::Clip>& clip) {
  if (!clip) return;
  steppings().erase(clip.get());
  clip->stop();
}

bool DisplayHelper::isStepping(const plat::Clip* clip) {
  auto it = steppings().find(clip);
  // An entry can outlast its clip until the next frame; the expired test keeps such an entry from
  // counting.
  return it != steppings().end() && !it->second.clip.expired();
}

// The target's own frame is set before its children are read, so the recursion reaches the
// children of the new frame.
void DisplayHelper::massStop(const plat::DisplayObjectPtr& target, int frame) {
  if (!target) return;
  if (auto clip = std::dynamic_pointer_cast<plat::Clip>(target)) {
    if (frame > 0)
      clip->gotoAndStop(frame);
    else
      clip->stop();
  }
  if (auto c = std::dynamic_pointer_cast<plat::Container>(target)) {
    auto children = c->children();  // a copy: a new frame may change the children
    for (auto& ch : children) massStop(ch, frame);
  }
}

void DisplayHelper::massPlay(const plat::DisplayObjectPtr& target) {
  if (!target) return;
  if (auto clip = std::dynamic_pointer_cast<plat::Clip>(target)) clip->play();
  if (auto c = std::dynamic_pointer_cast<plat::Container>(target)) {
    auto children = c->children();
    for (auto& ch : children) massPlay(ch);
  }
}

void DisplayHelper::moveToTop(const plat::DisplayObjectPtr& child) {
  if (!child || !child->parent()) return;
  plat::Container* p = child->parent();
  p->setChildIndex(child, p->numChildren() - 1);
}

void DisplayHelper::proportionalScaleTo(plat::DisplayObject& object, double maxWidth, double maxHeight,
                                        const plat::DisplayObject* container) {
  const plat::DisplayObject& ref = container ? *container : object;
  double W = ref.width(), H = ref.height();
  // Written as a negated test so that NaN sizes are turned away too, before the divisions below.
  if (!(W > 0 && H > 0 && maxWidth > 0 && maxHeight > 0)) return;
  double H2 = H * maxWidth / W;   // height at maxWidth
  double W2 = W * maxHeight / H;  // width at maxHeight
  double w, h;
  // Picks the side that limits the size. A 200 x 100 object in a 100 x 100 box has H2 = 50 and
  // becomes 100 x 50; a 50 x 100 object in a 200 x 200 box has W2 = 100 and becomes 100 x 200.
  if (W >= maxWidth || W2 >= maxWidth) {
    if (H2 >= maxHeight)
      w = W2, h = maxHeight;
    else
      w = maxWidth, h = H2;
  } else {
    if (W2 >= maxWidth)
      w = maxWidth, h = H2;
    else
      w = W2, h = maxHeight;
  }
  // A container only lends its proportions; the size is set on the object itself.
  object.setWidth(w);
  object.setHeight(h);
}
