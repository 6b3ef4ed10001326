#pragma once
#include <cstdint>
#include <vector>

#include "platform/display/DisplayObject.h"

namespace plat {

// Vector drawing in the style of a graphics pen: fills and lines of rectangles, rounded rectangles,
// circles, ellipses and paths. A fill of alpha 0 is not seen but still takes hits.
class Shape : public DisplayObject {
 public:
  Shape() = default;
  std::string className() const override { return "Shape"; }

  void clear();
  void beginFill(std::uint32_t rgb, double alpha = 1);
  void endFill();
  // A negative width ends lines; 0 is a hairline.
  void lineStyle(double width = -1, std::uint32_t rgb = 0, double alpha = 1);
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void curveTo(double cx, double cy, double x, double y);  // quadratic
  void cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
  void closePath();
  void drawRect(double x, double y, double w, double h);
  // ellipseWidth/Height: size of the corner ellipses (height defaults to the width).
  void drawRoundRect(double x, double y, double w, double h, double ellipseWidth, double ellipseHeight = -1);
  void drawCircle(double cx, double cy, double r);
  void drawEllipse(double x, double y, double w, double h);  // inside the box x, y, w, h

  Rect contentBounds() const override;
  Rect inkBounds() const override;  // with room for the lines and their anti-aliasing
  bool hitContent(Point local) const override;  // the filled area and the lines
  void drawContent(cairo_t* cr) const override { paintContent(cr, 1, {}); }
  void paintContent(cairo_t* cr, double alpha, const PaintOptions& opt) const override;
  void appendClipPath(cairo_t* cr) const override;  // the filled area

 private:
  enum class Op { Move, Line, Cubic, Close };
  struct Seg {
    Op op;
    double p[6];
  };
  struct Item {
    bool filled = false, stroked = false;
    std::uint32_t fill = 0, line = 0;
    double fillAlpha = 1, lineAlpha = 1, lineWidth = 0;
    std::vector<Seg> segs;
  };
  std::vector<Item> items_;
  Item style_;  // fill and line for the next segments
  Point pen_, start_;
  Item& current();
  void startItem();
  static void buildPath(cairo_t* cr, const Item& it);   // a new path of the item's segments
  static void appendPath(cairo_t* cr, const Item& it);  // the segments added to the current path
  void changed();
};

using ShapePtr = std::shared_ptr<Shape>;

}  // namespace plat
