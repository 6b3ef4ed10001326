/*
 * Owns an ordered list of children and keeps it in step with each child's raw parent pointer.
 * Adding goes through attach() and removal through removeChildAt(), and both call notifyStage()
 * when this container is on a stage. Handlers run inside those notices and may change the tree, so
 * the code holds its own references and looks positions up again afterwards. Bounds, hit tests and
 * frame steps recurse through the same list.
 */
#include "platform/display/Container.h"

#include <algorithm>

#include "platform/display/Stage.h"

namespace plat {

namespace {
// Every object of a subtree, parents first, kept alive while notices run.
void collect(const DisplayObjectPtr& o, std::vector<DisplayObjectPtr>& out) {
  out.push_back(o);
  if (auto* c = dynamic_cast<Container*>(o.get()))
    for (auto& ch : c->children()) collect(ch, out);
}
}  // namespace

Container::~Container() {
  // Children may be held elsewhere and outlive the container, and their parent pointer must not
  // dangle.
  for (auto& c : children_) c->parent_ = nullptr;
}

std::string Container::className() const {
  auto n = DisplayObject::className();
  return n == "DisplayObject" ? "Container" : n;
}

DisplayObjectPtr Container::addChild(DisplayObjectPtr child) {
  return addChildAt(std::move(child), numChildren());
}

DisplayObjectPtr Container::addChildAt(DisplayObjectPtr child, int index) {
  if (!child || child.get() == this) return child;
  // Refuses to put an ancestor inside its own descendant: the parent chain would become a ring,
  // and walks up to the root would not end. The child is returned as usual, though nothing was
  // added.
  if (auto* c = dynamic_cast<Container*>(child.get()); c && c->contains(this)) return child;
  if (child->parent_ == this) {
    // The child already counts in the list, so the end position that addChild() passes is one too
    // high and is brought down to the last index.
    setChildIndex(child, std::min(index, numChildren() - 1));
    return child;
  }
  if (child->parent_) child->parent_->removeChild(child);
  attach(child, index);
  return child;
}

void Container::attach(DisplayObjectPtr child, int index) {
  index = std::clamp(index, 0, numChildren());
  children_.insert(children_.begin() + index, child);
  // The parent is set before invalidate(), which finds the stage through it. The notice comes
  // last, so handlers see the child in place.
  child->parent_ = this;
  child->invalidate();
  if (onStage()) notifyStage(child, true);
}

DisplayObjectPtr Container::removeChild(const DisplayObjectPtr& child) {
  return removeChild(child.get());
}

DisplayObjectPtr Container::removeChild(DisplayObject* child) {
  int i = getChildIndex(child);
  return i < 0 ? nullptr : removeChildAt(i);
}

DisplayObjectPtr Container::removeChildAt(int index) {
  if (index < 0 || index >= numChildren()) return nullptr;
  // This reference keeps the child alive through the handlers and the erase.
  DisplayObjectPtr child = children_[index];
  invalidate();
  // The subtree still sees its stage while the notices run.
  if (onStage()) notifyStage(child, false);
  int i = getChildIndex(child.get());  // a handler may have moved it
  // A negative index means that a handler already took the child out, and its parent pointer must
  // then be left alone.
  if (i >= 0) {
    children_.erase(children_.begin() + i);
    child->parent_ = nullptr;
  }
  return child;
}

// The size is read afresh each round because handlers may change the list; children they add here
// are removed as well.
void Container::removeChildren() {
  while (!children_.empty()) removeChildAt(numChildren() - 1);
}

DisplayObjectPtr Container::getChildAt(int index) const {
  if (index < 0 || index >= numChildren()) return nullptr;
  return children_[index];
}

DisplayObjectPtr Container::getChildByName(const std::string& name) const {
  for (auto& c : children_)
    if (c->name() == name) return c;
  return nullptr;
}

int Container::getChildIndex(const DisplayObject* child) const {
  for (int i = 0; i < numChildren(); ++i)
    if (children_[i].get() == child) return i;
  return -1;
}

// The index is the final position, counted after the child is lifted out: in A, B, C, moving A to
// 2 gives B, C, A.
void Container::setChildIndex(const DisplayObjectPtr& child, int index) {
  int i = getChildIndex(child.get());
  if (i < 0) return;
  index = std::clamp(index, 0, numChildren() - 1);
  if (i == index) return;
  children_.erase(children_.begin() + i);
  children_.insert(children_.begin() + index, child);
  child->invalidate();  // what it covers is drawn anew in its new place in the order
}

// Walks up from o, so the cost depends on depth and not on the number of children. Null gives
// false.
bool Container::contains(const DisplayObject* o) const {
  for (const DisplayObject* p = o; p; p = p->parent())
    if (p == this) return true;
  return false;
}

// Hidden children don't count. Each other child's bounds are carried into this space by its own
// matrix before being joined.
Rect Container::localBounds() const {
  Rect r = contentBounds();
  for (auto& c : children_) {
    if (!c->visible()) continue;
    r = r.united(c->localMatrix().mapRect(c->localBounds()));
  }
  return r;
}

std::shared_ptr<DisplayObject> Container::hitTarget(Point local) {
  if (!visible()) return nullptr;
  // The mask may sit elsewhere in the tree, so the point is tested in global coordinates. Passing
  // true lets a mask that is itself hidden still work.
  if (mask()) {
    Point g = localToGlobal(local);
    if (!mask()->hitShapes(g.x, g.y, true)) return nullptr;
  }
  // Copy: a hit test never runs handlers, but keep the walk independent of the vector.
  for (int i = numChildren() - 1; i >= 0; --i) {
    // Going from the last child down gives the topmost one the first claim.
    auto c = children_[i];
    if (!c->visible() || c->isMask() || !c->localMatrix().invertible()) continue;
    Point p = c->localMatrix().inverted().apply(local);
    if (!mouseChildren()) {
      // The container takes the hit for any visible shape below it.
      if (c->hitTestPoint(c->localToGlobal(p).x, c->localToGlobal(p).y, true))
        return mouseEnabled() ? shared_from_this() : nullptr;
      continue;
    }
    if (auto t = c->hitTarget(p)) return t;
  }
  // The container's own content is tried last, as the children lie above it.
  if (mouseEnabled() && hitContent(local)) return shared_from_this();
  return nullptr;
}

void Container::advanceFrame() {
  // Children added during the step wait for the next one, and those removed by a sibling are
  // skipped by the parent test.
  auto snapshot = children_;
  for (auto& c : snapshot)
    if (c->parent_ == this) c->advanceFrame();
}

void Container::stageChanged(bool) {}

void Container::notifyStage(const DisplayObjectPtr& root, bool added) {
  std::vector<DisplayObjectPtr> all;
  // The list is fixed before the first handler runs, so changes handlers make to the tree don't
  // alter who is told. Each object's stageChanged() runs before its event.
  collect(root, all);
  for (auto& o : all) {
    o->stageChanged(added);
    Event e(added ? events::ADDED_TO_STAGE : events::REMOVED_FROM_STAGE);
    o->dispatch(e);
  }
}

}  // namespace plat
