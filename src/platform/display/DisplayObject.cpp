/*
 * Holds what display objects share: placement, change versions, coordinate mapping, hit tests,
 * masks and event delivery. Changes pass through placed() or invalidate(), which take a new number
 * from one shared counter and tell the stage, if there is one. Mapping, visibility and bubbling
 * all follow the raw parent pointers up to the root.
 */
#include "platform/display/DisplayObject.h"

#include <cairo.h>

#include <atomic>
#include <vector>

#include "platform/display/Container.h"
#include "platform/display/Stage.h"

namespace plat {

namespace {
// One counter serves all objects, so version numbers can be compared between them and a later
// change has the higher one.
std::atomic<std::uint64_t> versions{0};
}

DisplayObject::DisplayObject() : version_(++versions), contentVersion_(version_) {}

DisplayObject::~DisplayObject() {
  // Gives back this object's share in the count that its mask keeps of the objects using it.
  if (mask_) --mask_->maskUsers_;
}

// Setting an equal value returns early and costs no new version. A real change goes to placed(),
// which raises version_ but leaves contentVersion_ alone, so a move can be told from a change of
// content.
#define PLAT_SETTER(fn, field)       \
  void DisplayObject::fn(double v) { \
    if (field == v) return;          \
    field = v;                       \
    placed();                        \
  }
PLAT_SETTER(setX, x_)
PLAT_SETTER(setY, y_)
PLAT_SETTER(setScaleX, scaleX_)
PLAT_SETTER(setScaleY, scaleY_)
PLAT_SETTER(setRotation, rotation_)
PLAT_SETTER(setAlpha, alpha_)
#undef PLAT_SETTER

void DisplayObject::setPosition(double x, double y) {
  setX(x);
  setY(y);
}

void DisplayObject::setVisible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  placed();
}

Stage* DisplayObject::stage() const {
  // The root decides: an object in a tree not yet hung under a Stage gets null. The cost grows
  // with depth, and each change of an object pays it.
  const DisplayObject* o = this;
  while (o->parent_) o = o->parent_;
  return dynamic_cast<Stage*>(const_cast<DisplayObject*>(o));
}

void DisplayObject::invalidate() const {
  contentVersion_ = version_ = ++versions;
  if (Stage* s = stage()) s->markChanged();
}

void DisplayObject::placed() {
  version_ = ++versions;
  if (Stage* s = stage()) s->markChanged();
}

Matrix DisplayObject::globalMatrix() const {
  Matrix m = localMatrix();
  // The parent's matrix goes on the left, so a point passes through the object's own matrix first
  // and the root's last.
  for (const DisplayObject* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
  return m;
}

Rect DisplayObject::getBounds(const DisplayObject* space) const {
  Matrix toSpace = globalMatrix();
  if (space) toSpace = space->globalMatrix().inverted() * toSpace;
  return toSpace.mapRect(localBounds());
}

double DisplayObject::width() const {
  return localMatrix().mapRect(localBounds()).width;
}
double DisplayObject::height() const {
  return localMatrix().mapRect(localBounds()).height;
}

// Scales against the local width, whatever the present scale: a local width of 50 set to 100 gives
// scaleX 2. Content without width can't be scaled to a size, so it is left alone.
void DisplayObject::setWidth(double w) {
  Rect b = localBounds();
  if (b.width <= 0) return;
  setScaleX(w / b.width);
}

void DisplayObject::setHeight(double h) {
  Rect b = localBounds();
  if (b.height <= 0) return;
  setScaleY(h / b.height);
}

bool DisplayObject::hitTestPoint(double stageX, double stageY, bool shapeFlag) const {
  if (!onStage()) return false;
  // One hidden ancestor is enough to hide the object.
  for (const DisplayObject* o = this; o; o = o->parent_)
    if (!o->visible_) return false;
  if (!globalMatrix().invertible()) return false;  // squashed to nothing
  // The box is tested in local space, so it turns with the object. Masks are considered only in
  // the shape test.
  if (!shapeFlag) {
    Point local = globalToLocal({stageX, stageY});
    return localBounds().contains(local.x, local.y);
  }
  return hitShapes(stageX, stageY, false);
}

// Walks the subtree with its own stack. An object that is hidden, masked out at this point or
// squashed flat drops out with all its descendants. The flag excuses only the starting object from
// being visible, which lets a hidden object serve as a mask.
bool DisplayObject::hitShapes(double stageX, double stageY, bool ignoreOwnVisibility) const {
  // Hit on content or on any child's shapes; mouseEnabled plays no part here.
  std::vector<const DisplayObject*> todo{this};
  while (!todo.empty()) {
    const DisplayObject* o = todo.back();
    todo.pop_back();
    if (!o->visible_ && !(o == this && ignoreOwnVisibility)) continue;
    if (o->mask_ && !o->mask_->hitShapes(stageX, stageY, true)) continue;
    Matrix g = o->globalMatrix();
    if (!g.invertible()) continue;
    Point p = g.inverted().apply({stageX, stageY});
    if (o->hitContent(p)) return true;
    if (auto* c = dynamic_cast<const Container*>(o))
      for (auto& ch : c->children())
        if (!ch->isMask()) todo.push_back(ch.get());
  }
  return false;
}

std::shared_ptr<DisplayObject> DisplayObject::hitTarget(Point local) {
  if (!visible_ || !mouseEnabled_ || !hitContent(local)) return nullptr;
  if (mask_) {
    Point g = localToGlobal(local);
    if (!mask_->hitShapes(g.x, g.y, true)) return nullptr;
  }
  return shared_from_this();
}

Connection DisplayObject::onStageEntry(std::function<void()> fn) {
  return on(events::ADDED_TO_STAGE, [this, fn = std::move(fn)](Event& e) {
    // An event that bubbled up from a descendant has another target and is ignored.
    if (e.target == this) fn();
  });
}

Connection DisplayObject::onStageExit(std::function<void()> fn) {
  return on(events::REMOVED_FROM_STAGE, [this, fn = std::move(fn)](Event& e) {
    if (e.target == this) fn();
  });
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> m) {
  // An object masking itself would make hitShapes() call itself without end.
  if (m.get() == this) return;
  if (mask_) --mask_->maskUsers_;
  mask_ = std::move(m);
  if (mask_) ++mask_->maskUsers_;
  invalidate();
}

void DisplayObject::setDropShadow(std::optional<DropShadow> f) {
  shadow_ = f;
  invalidate();
}

void DisplayObject::paintContent(cairo_t* cr, double alpha, const PaintOptions&) const {
  if (alpha >= 1) {
    drawContent(cr);
    return;
  }
  Rect b = inkBounds();
  if (b.empty()) return;
  cairo_save(cr);
  cairo_rectangle(cr, b.x, b.y, b.width, b.height);
  cairo_clip(cr);
  // Content is drawn opaque into a group and faded once as a whole. Fading each shape instead
  // would show overlaps: two at 0.5 would reach 0.75 where they cross. The clip keeps the group no
  // larger than the ink.
  cairo_push_group(cr);
  drawContent(cr);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

// Only adds to the current path; clipping is left to the caller. Empty content adds nothing.
void DisplayObject::appendClipPath(cairo_t* cr) const {
  Rect b = contentBounds();
  if (!b.empty()) cairo_rectangle(cr, b.x, b.y, b.width, b.height);
}

void DisplayObject::dispatch(Event& e) {
  e.target = this;
  // Without bubbling or off stage, only this object's own listeners are served.
  if (!e.bubbles || !onStage()) {
    auto keep = weak_from_this().lock();  // may be null for an object not owned by a shared_ptr
    deliver(e);
    return;
  }
  std::vector<std::shared_ptr<DisplayObject>> path;
  // The route is fixed and held before any handler runs, so moving or removing an object midway
  // neither changes it nor frees anything on it. Each object up to the root must be owned by a
  // shared_ptr.
  for (DisplayObject* o = this; o; o = o->parent_) path.push_back(o->shared_from_this());
  for (auto& o : path) {
    o->deliver(e);
    if (e.propagationStopped()) break;
  }
}

}  // namespace plat
