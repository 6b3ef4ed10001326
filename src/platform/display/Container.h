#pragma once
#include <vector>

#include "platform/display/DisplayObject.h"

namespace plat {

// A display object with children, drawn in order (the last on top).
class Container : public DisplayObject {
 public:
  Container() = default;
  ~Container() override;
  std::string className() const override;

  // Adding a child that has a parent moves it. Children joining or leaving the view get
  // ADDED_TO_STAGE / REMOVED_FROM_STAGE for their whole subtree (parents first).
  DisplayObjectPtr addChild(DisplayObjectPtr child);
  DisplayObjectPtr addChildAt(DisplayObjectPtr child, int index);
  DisplayObjectPtr removeChild(const DisplayObjectPtr& child);
  DisplayObjectPtr removeChild(DisplayObject* child);
  DisplayObjectPtr removeChildAt(int index);
  void removeChildren();
  int numChildren() const { return static_cast<int>(children_.size()); }
  DisplayObjectPtr getChildAt(int index) const;
  DisplayObjectPtr getChildByName(const std::string& name) const;  // first child with that name
  int getChildIndex(const DisplayObject* child) const;             // -1 when not a child
  void setChildIndex(const DisplayObjectPtr& child, int index);
  bool contains(const DisplayObject* o) const;  // this object itself or any descendant
  const std::vector<DisplayObjectPtr>& children() const { return children_; }

  // Typed lookup by instance name: nullptr when missing or of another type.
  template <class T>
  std::shared_ptr<T> child(const std::string& name) const {
    return std::dynamic_pointer_cast<T>(getChildByName(name));
  }

  bool mouseChildren() const { return mouseChildren_; }
  void setMouseChildren(bool v) { mouseChildren_ = v; }

  Rect localBounds() const override;
  std::shared_ptr<DisplayObject> hitTarget(Point local) override;
  void advanceFrame() override;

 protected:
  void stageChanged(bool onStage) override;

 private:
  std::vector<DisplayObjectPtr> children_;
  bool mouseChildren_ = true;
  void attach(DisplayObjectPtr child, int index);
  static void notifyStage(const DisplayObjectPtr& root, bool added);
};

using ContainerPtr = std::shared_ptr<Container>;

}  // namespace plat
