/*
 * Turns a symbol's timeline into live children. The goto methods and the per-frame advanceFrame
 * choose a frame number and pass it to enterFrame, which takes out children whose span has ended,
 * moves or builds the others and then links masks. The slots of objs_ match def_->children by
 * index, and that pairing tells a child built by the timeline from one added by code.
 */
#include "platform/display/Clip.h"

#include "platform/time/Runtime.h"

#include <algorithm>

#include "platform/core/Trace.h"

namespace plat {

namespace {
// Maps 0 to 0 and 1 to 1 for each curve. At t = 0.25, In gives 0.0625, Out 0.4375 and InOut 0.125;
// the two halves of InOut meet at 0.5.
double ease(Ease e, double t) {
  switch (e) {
    case Ease::In:
      return t * t;
    case Ease::Out:
      return 1 - (1 - t) * (1 - t);
    case Ease::InOut:
      return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    default:
      return t;
  }
}

// Compares two timeline placements, never the object's current values, so a property that code has
// changed survives until the timeline itself changes that property. A null old writes them all.
void apply(DisplayObject& o, const Placement& p, const Placement* old) {
  if (!old || old->x != p.x) o.setX(p.x);
  if (!old || old->y != p.y) o.setY(p.y);
  if (!old || old->scaleX != p.scaleX) o.setScaleX(p.scaleX);
  if (!old || old->scaleY != p.scaleY) o.setScaleY(p.scaleY);
  if (!old || old->rotation != p.rotation) o.setRotation(p.rotation);
  if (!old || old->alpha != p.alpha) o.setAlpha(p.alpha);
  if (!old || old->visible != p.visible) o.setVisible(p.visible);
}
}  // namespace

// Needs keys in ascending frame order; a frame before the first key gets the first key's
// placement. With keys at 1 and 11, frame 6 gives 0.5 along the way, which Ease::In turns into
// 0.25, so x going from 0 to 100 is 25.
Placement TimelineChild::at(int frame) const {
  if (keys.empty()) return {};
  size_t k = 0;
  while (k + 1 < keys.size() && keys[k + 1].frame <= frame) ++k;
  const Keyframe& a = keys[k];
  if (a.tween == Ease::None || k + 1 >= keys.size() || frame <= a.frame) return a.place;
  const Keyframe& b = keys[k + 1];
  // The divisor is above zero: a.frame < frame here, and the search stopped because b.frame >
  // frame.
  double t = ease(a.tween, double(frame - a.frame) / (b.frame - a.frame));
  auto mix = [t](double u, double v) { return u + (v - u) * t; };
  // Starting from a copy keeps visible, which is not blended, at the earlier key's value.
  Placement p = a.place;
  p.x = mix(a.place.x, b.place.x), p.y = mix(a.place.y, b.place.y);
  p.scaleX = mix(a.place.scaleX, b.place.scaleX), p.scaleY = mix(a.place.scaleY, b.place.scaleY);
  p.rotation = mix(a.place.rotation, b.place.rotation), p.alpha = mix(a.place.alpha, b.place.alpha);
  return p;
}

Clip::Clip() {
  setClassName("Clip");
}

Clip::Clip(std::shared_ptr<const SymbolDef> def) : def_(std::move(def)) {
  if (!def_) return;
  setClassName(def_->name);
  objs_.resize(def_->children.size());
  // objs_ must have its full size by now, since enterFrame indexes it. The initial flag is needed
  // because frame_ is already 1 and the call would otherwise return at once.
  enterFrame(1, true);
  if (def_->stopFrames.count(1)) playing_ = false;  // a stop on frame 1 holds a new clip there
}

Clip::~Clip() = default;

std::string Clip::className() const {
  return def_ ? def_->name : DisplayObject::className();
}

// At least 1, so the clamps to 1..totalFrames() have a valid range.
int Clip::totalFrames() const {
  return def_ ? std::max(1, def_->totalFrames) : 1;
}

std::string Clip::currentLabel() const {
  if (!def_) return {};
  std::string best;
  int bestFrame = 0;
  for (auto& [name, f] : def_->labels)
    if (f <= frame_ && f > bestFrame) best = name, bestFrame = f;
  return best;
}

int Clip::labelFrame(const std::string& label) const {
  if (def_)
    if (auto it = def_->labels.find(label); it != def_->labels.end()) return it->second;
  trace("Clip " + className() + ": no frame label \"" + label + "\"");
  // Frames count from 1, so 0 can mean "not found"; the label overloads test for it.
  return 0;
}

void Clip::gotoAndStop(int f) {
  playing_ = false;
  enterFrame(std::clamp(f, 1, totalFrames()));
}

void Clip::gotoAndPlay(int f) {
  f = std::clamp(f, 1, totalFrames());
  bool moved = f != frame_;
  playing_ = true;
  enterFrame(f);
  // Only a move onto a stop frame stops the clip. On stop frame 5, gotoAndPlay(5) plays on to 6;
  // coming from 3, it halts on 5.
  if (moved && def_ && def_->stopFrames.count(f)) playing_ = false;
}

void Clip::gotoAndStop(const std::string& label) {
  if (int f = labelFrame(label)) gotoAndStop(f);
}

void Clip::gotoAndPlay(const std::string& label) {
  if (int f = labelFrame(label)) gotoAndPlay(f);
}

void Clip::nextFrame() {
  gotoAndStop(frame_ + 1);
}
void Clip::prevFrame() {
  gotoAndStop(frame_ - 1);
}

void Clip::prepareFrame(int f) {
  if (!def_) return;
  f = std::clamp(f, 1, totalFrames());
  const Matrix g = globalMatrix();
  for (size_t i = 0; i < def_->children.size(); ++i) {
    const TimelineChild& k = def_->children[i];
    if (f < k.from || f > k.to || !k.prepare || (objs_[i] && objs_[i]->parent() == this)) continue;
    Placement p = k.at(f);
    k.prepare(g * Matrix::compose(p.x, p.y, p.scaleX, p.scaleY, p.rotation));
  }
}

void Clip::stageChanged(bool onStage) {
  Container::stageChanged(onStage);
  if (onStage && Runtime::exists()) joinedAfterFrame_ = rt().framesCompleted();
}

void Clip::advanceFrame() {
  // Children built by this frame change start their own timelines on the next frame.
  auto before = children();
  // Holds the timeline if no frame has completed since the clip joined: joined at count 10, it
  // stays while the count is 10 and moves at 11. The reset below limits this to one call per
  // joining.
  bool shown = !(joinedAfterFrame_ && Runtime::exists() && rt().framesCompleted() == *joinedAfterFrame_);
  joinedAfterFrame_.reset();
  if (shown && playing_ && totalFrames() > 1) {
    int next = frame_ >= totalFrames() ? 1 : frame_ + 1;
    enterFrame(next);
    // def_ is not null here, as a clip without one has a single frame.
    if (def_->stopFrames.count(next)) playing_ = false;
  }
  // The list is a copy, so enterFrame can change the children meanwhile; the parent check skips
  // those it removed.
  for (auto& c : before)
    if (c->parent() == this) c->advanceFrame();
}

// Expects f already clamped.
void Clip::enterFrame(int f, bool initial) {
  int old = frame_;
  if (!initial && f == old) return;
  frame_ = f;
  if (!def_) return;
  auto keep = weak_from_this().lock();  // handlers of removals may drop the last outside reference
  const auto& kids = def_->children;
  // Leaving children first, so that indexes of the others are final.
  for (size_t i = 0; i < kids.size(); ++i) {
    auto& o = objs_[i];
    if (!o || (f >= kids[i].from && f <= kids[i].to)) continue;
    // The slot is emptied before removeChild, so code run by the removal no longer finds the child
    // there, while gone keeps the object alive.
    auto gone = std::move(o);
    o.reset();
    for (auto& other : objs_)  // a mask that leaves stops masking its timeline siblings
      if (other && other->mask() == gone) other->setMask(nullptr);
    if (gone->parent() == this) removeChild(gone);
  }
  bool added = false;
  for (size_t i = 0; i < kids.size(); ++i) {
    const TimelineChild& k = kids[i];
    if (f < k.from || f > k.to) continue;
    Placement now = k.at(f);
    if (auto& o = objs_[i]) {
      // The slot stays filled until the span ends, which prevents a rebuild on the frames in
      // between.
      if (o->parent() != this) continue;  // taken out by code: no longer the timeline's
      Placement was = k.at(old);
      if (was != now) apply(*o, now, &was);
      continue;
    }
    DisplayObjectPtr o = k.make ? k.make() : nullptr;
    if (!o) continue;
    o->setName(k.name);
    apply(*o, now, nullptr);
    // Runs after the placement is set but before the child has this clip as parent.
    if (k.placed) k.placed(*o);
    // Above the nearest timeline child drawn before it, else below the next one, else at the bottom.
    int at = 0;
    bool placed = false;
    // If A stands at 0, a child added by code at 1 and C at 2, a new B listed between A and C goes
    // in at 1, directly above A.
    for (size_t j = i; j-- > 0;)
      if (objs_[j] && objs_[j]->parent() == this) {
        at = getChildIndex(objs_[j].get()) + 1, placed = true;
        break;
      }
    if (!placed)
      for (size_t j = i + 1; j < kids.size(); ++j)
        if (objs_[j] && objs_[j]->parent() == this) {
          at = getChildIndex(objs_[j].get());
          break;
        }
    objs_[i] = o;
    addChildAt(o, at);
    added = true;
  }
  // Masks are linked after the building loop because a mask may be listed after the child it
  // masks. A mask already set is kept.
  if (added) {
    for (size_t i = 0; i < kids.size(); ++i) {
      if (kids[i].mask.empty() || !objs_[i] || objs_[i]->mask()) continue;
      for (size_t j = 0; j < kids.size(); ++j)
        if (objs_[j] && kids[j].name == kids[i].mask && objs_[j]->parent() == this) {
          objs_[i]->setMask(objs_[j]);
          break;
        }
    }
  }
}

}  // namespace plat
