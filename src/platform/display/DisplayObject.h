#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/EventDispatcher.h"
#include "platform/core/Geometry.h"

typedef struct _cairo cairo_t;

namespace plat {

class Container;
class Stage;

// How a tree is painted: smoothAll samples every picture smoothly (drawing into a BitmapData).
struct PaintOptions {
  bool smoothAll = false;
};

// A shadow of the object's shape beneath it: offset by distance at angleDeg (0: to the right, 90:
// down), blurred over about `blur` pixels; strength multiplies the shadow's coverage.
struct DropShadow {
  double distance = 4, angleDeg = 45, blur = 4, alpha = 0.5, strength = 1;
  unsigned color = 0x000000;
};

// Something in the display tree. Always owned by std::shared_ptr (create with std::make_shared).
// Coordinates are in the parent's space; the stage's space is screen pixels.
class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
 public:
  DisplayObject();
  ~DisplayObject() override;

  double x() const { return x_; }
  double y() const { return y_; }
  double scaleX() const { return scaleX_; }
  double scaleY() const { return scaleY_; }
  double rotation() const { return rotation_; }  // degrees
  double alpha() const { return alpha_; }
  bool visible() const { return visible_; }
  void setX(double v);
  void setY(double v);
  void setPosition(double x, double y);
  void setScaleX(double v);
  void setScaleY(double v);
  void setScale(double v) { setScaleX(v), setScaleY(v); }
  void setRotation(double deg);
  void setAlpha(double v);
  void setVisible(bool v);

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  // The class or symbol name shown by the tree dump ("Menu_TV", "ButtRate", "Shape" ...).
  virtual std::string className() const { return className_.empty() ? "DisplayObject" : className_; }
  void setClassName(std::string n) { className_ = std::move(n); }

  bool mouseEnabled() const { return mouseEnabled_; }
  void setMouseEnabled(bool v) { mouseEnabled_ = v; }

  Container* parent() const { return parent_; }
  Stage* stage() const;  // the stage when this object is in the view, else nullptr
  bool onStage() const { return stage() != nullptr; }
  std::shared_ptr<DisplayObject> self() { return shared_from_this(); }

  // Size of the bounds in the parent's space; the setters scale the object to reach it.
  double width() const;
  double height() const;
  virtual void setWidth(double w);
  virtual void setHeight(double h);

  Matrix localMatrix() const { return Matrix::compose(x_, y_, scaleX_, scaleY_, rotation_); }
  Matrix globalMatrix() const;  // local space to stage (screen) space
  Point localToGlobal(Point p) const { return globalMatrix().apply(p); }
  Point globalToLocal(Point p) const { return globalMatrix().inverted().apply(p); }
  // Bounds of this object with its children in the space of `space` (nullptr: the stage's space).
  Rect getBounds(const DisplayObject* space) const;
  // Bounds in this object's own space (content and children).
  virtual Rect localBounds() const { return contentBounds(); }

  // Whether a stage point (screen pixels) lies on this object: its visible shapes when shapeFlag,
  // else its bounding box. Hidden objects and objects off the stage are never hit.
  bool hitTestPoint(double stageX, double stageY, bool shapeFlag = true) const;
  // Hit on own content, in local coordinates.
  virtual bool hitContent(Point /*local*/) const { return false; }
  // The top-most object under a point given in this object's local space that takes pointer input, or
  // nullptr. A container with mouseChildren off reports itself for a hit on any child.
  virtual std::shared_ptr<DisplayObject> hitTarget(Point local);

  // A mask: only what lies under the mask's shapes is drawn and hit. The mask object is not drawn
  // (whether visible or not) and masks in either case.
  void setMask(std::shared_ptr<DisplayObject> m);
  const std::shared_ptr<DisplayObject>& mask() const { return mask_; }
  bool isMask() const { return maskUsers_ > 0; }
  void setDropShadow(std::optional<DropShadow> f);
  const std::optional<DropShadow>& dropShadow() const { return shadow_; }

  // Own drawing in local space (children are drawn by the renderer). The transform is set.
  virtual void drawContent(cairo_t* /*cr*/) const {}
  // Own drawing at an opacity. The default draws drawContent into a group faded by alpha; simple
  // content (pictures, shapes) paints at the opacity directly.
  virtual void paintContent(cairo_t* cr, double alpha, const PaintOptions& opt) const;
  // Adds the area this object's own content covers as a mask to the current path (local space).
  // The default adds its content bounds; shapes add their filled outlines.
  virtual void appendClipPath(cairo_t* cr) const;
  // Bounds of own content in local space (children excluded).
  virtual Rect contentBounds() const { return {}; }
  // Where own drawing may put ink, in local space: the content bounds unless drawing reaches beyond
  // them (line joins). The renderer redraws this area when the object changes.
  virtual Rect inkBounds() const { return contentBounds(); }
  // Where own drawing may put ink on the device under m (local space to device pixels): the ink
  // bounds there, or less where the object knows better.
  virtual Rect deviceInkBounds(const Matrix& m) const { return m.mapRect(inkBounds()); }
  // One frame of the timeline (clips): called by the loop on every object in the view.
  virtual void advanceFrame() {}
  // For the tree dump: a text field's text, a clip's current and total frames.
  virtual std::optional<std::string> textContent() const { return std::nullopt; }
  virtual std::optional<std::pair<int, int>> frames() const { return std::nullopt; }

  // Events at a display object in the view run at the target, then bubble up the parent chain as it
  // stands now (when e.bubbles). The objects on the path are kept alive until the dispatch returns.
  void dispatch(Event& e) override;
  using EventDispatcher::dispatch;

  // Runs fn each time this object itself joins (entry) or is about to leave (exit) the view.
  [[nodiscard]] Connection onStageEntry(std::function<void()> fn);
  [[nodiscard]] Connection onStageExit(std::function<void()> fn);

  // Marks this object as changed (a new version) and the view as changed so the next loop turn renders.
  void invalidate() const;
  // Changes with every invalidate(); never the same for two objects or two states of one.
  std::uint64_t version() const { return version_; }
  // Changes when the object's own drawing changes, not when it is only placed, faded or hidden
  // anew (the setters of position, scale, rotation, alpha and visibility leave it).
  std::uint64_t contentVersion() const { return contentVersion_; }

 protected:
  friend class Container;
  // Called with the subtree joining (true) or leaving (false) the stage.
  virtual void stageChanged(bool /*onStage*/) {}
  // Hit on the visible shapes of this subtree; the root's own visibility is ignored when asked
  // (a mask masks while hidden).
  bool hitShapes(double stageX, double stageY, bool ignoreOwnVisibility) const;

 private:
  double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0, alpha_ = 1;
  bool visible_ = true;
  bool mouseEnabled_ = true;
  std::string name_, className_;
  Container* parent_ = nullptr;
  std::shared_ptr<DisplayObject> mask_;
  int maskUsers_ = 0;
  std::optional<DropShadow> shadow_;
  mutable std::uint64_t version_, contentVersion_;
  void placed();  // a new version for a new placement, opacity or visibility
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

}  // namespace plat
