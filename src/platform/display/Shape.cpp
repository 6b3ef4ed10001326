/*
 * Keeps vector drawing as a list of items, each a run of path segments with its own fill and line
 * style, and replays the list through cairo to paint, to test hits and to build clips. Style calls
 * change style_ and open a new item; path calls append to the last item and move the pen, so the
 * order of calls decides which style a segment gets. Painting and hit tests share the even-odd
 * rule, so a hole in a fill takes no fill hits either.
 */
#include "platform/display/Shape.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace plat {

namespace {
constexpr double kKappa = 0.5522847498;  // cubic approximation of a quarter circle

void setRgba(cairo_t* cr, std::uint32_t rgb, double a) {
  cairo_set_source_rgba(cr, (rgb >> 16 & 255) / 255.0, (rgb >> 8 & 255) / 255.0, (rgb & 255) / 255.0, a);
}

// A context on a tiny surface for hit tests (paths are tested, never drawn).
cairo_t* scratch() {
  // Made on first use and kept. Cairo ignores the surface size in these tests, so one pixel is
  // enough, but matrix, fill rule and path carry over from call to call and have to be set again.
  static cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  static cairo_t* cr = cairo_create(s);
  return cr;
}
}  // namespace

void Shape::changed() {
  invalidate();
}

// Path calls made before any style call land in an item with neither fill nor line, which is not
// painted.
Shape::Item& Shape::current() {
  if (items_.empty()) startItem();
  return items_.back();
}

// The item holds a copy of the style, so later style calls leave earlier items alone. Two style
// calls in a row leave an item with no segments, which readers of items_ must tolerate.
void Shape::startItem() {
  Item it = style_;
  it.segs.clear();
  items_.push_back(std::move(it));
}

void Shape::clear() {
  items_.clear();
  style_ = {};
  pen_ = start_ = {};
  changed();
}

void Shape::beginFill(std::uint32_t rgb, double alpha) {
  style_.filled = true, style_.fill = rgb & 0xFFFFFF, style_.fillAlpha = std::clamp(alpha, 0.0, 1.0);
  startItem();
}

void Shape::endFill() {
  style_.filled = false;
  startItem();
}

void Shape::lineStyle(double width, std::uint32_t rgb, double alpha) {
  // Written so that NaN ends lines just as a negative width does.
  style_.stroked = !(width < 0) && !std::isnan(width);
  style_.lineWidth = std::max(width, 1.0 / 16), style_.line = rgb & 0xFFFFFF,
  style_.lineAlpha = std::clamp(alpha, 0.0, 1.0);
  // Has to follow the lower limit above, which turns 0 into 1/16.
  if (width == 0) style_.lineWidth = 1;  // hairline
  startItem();
}

void Shape::moveTo(double x, double y) {
  current().segs.push_back({Op::Move, {x, y}});
  pen_ = start_ = {x, y};
  changed();
}

void Shape::lineTo(double x, double y) {
  Item& it = current();
  // A style change in mid-path opens an empty item, so it starts at the pen: after lineTo(10, 0)
  // and a new lineStyle, lineTo(10, 5) first stores a move to 10, 0.
  if (it.segs.empty()) it.segs.push_back({Op::Move, {pen_.x, pen_.y}});
  it.segs.push_back({Op::Line, {x, y}});
  pen_ = {x, y};
  changed();
}

void Shape::curveTo(double cx, double cy, double x, double y) {
  // Quadratic to cubic: control points two thirds of the way to the quadratic one.
  Point p0 = pen_;
  // From 0, 0 with control 3, 3 and end 6, 0 the cubic controls become 2, 2 and 4, 2.
  cubicCurveTo(p0.x + 2.0 / 3 * (cx - p0.x), p0.y + 2.0 / 3 * (cy - p0.y), x + 2.0 / 3 * (cx - x),
               y + 2.0 / 3 * (cy - y), x, y);
}

void Shape::cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
  Item& it = current();
  if (it.segs.empty()) it.segs.push_back({Op::Move, {pen_.x, pen_.y}});
  it.segs.push_back({Op::Cubic, {c1x, c1y, c2x, c2y, x, y}});
  pen_ = {x, y};
  changed();
}

void Shape::closePath() {
  current().segs.push_back({Op::Close, {}});
  pen_ = start_;
  changed();
}

void Shape::drawRect(double x, double y, double w, double h) {
  moveTo(x, y);
  lineTo(x + w, y);
  lineTo(x + w, y + h);
  lineTo(x, y + h);
  closePath();
}

void Shape::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
  if (eh < 0) eh = ew;
  // A corner takes at most half a side: width 10 with ew 30 gives rx 5, and the straight top edge
  // shrinks to nothing.
  double rx = std::min(std::abs(ew) / 2, std::abs(w) / 2), ry = std::min(std::abs(eh) / 2, std::abs(h) / 2);
  if (rx <= 0 || ry <= 0) return drawRect(x, y, w, h);
  double kx = rx * kKappa, ky = ry * kKappa, r = x + w, b = y + h;
  moveTo(x + rx, y);
  lineTo(r - rx, y);
  cubicCurveTo(r - rx + kx, y, r, y + ry - ky, r, y + ry);
  lineTo(r, b - ry);
  cubicCurveTo(r, b - ry + ky, r - rx + kx, b, r - rx, b);
  lineTo(x + rx, b);
  cubicCurveTo(x + rx - kx, b, x, b - ry + ky, x, b - ry);
  lineTo(x, y + ry);
  cubicCurveTo(x, y + ry - ky, x + rx - kx, y, x + rx, y);
  closePath();
}

void Shape::drawCircle(double cx, double cy, double r) {
  drawEllipse(cx - r, cy - r, 2 * r, 2 * r);
}

void Shape::drawEllipse(double x, double y, double w, double h) {
  double rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry, kx = rx * kKappa, ky = ry * kKappa;
  moveTo(cx + rx, cy);
  cubicCurveTo(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
  cubicCurveTo(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
  cubicCurveTo(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
  cubicCurveTo(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
  closePath();
}

Rect Shape::inkBounds() const {
  Rect r = contentBounds();
  double m = 1;
  for (auto& it : items_)
    if (it.stroked) m = std::max(m, it.lineWidth);  // round joins and caps: half a width beyond, and more
  if (r.empty()) return r;
  return {r.x - m, r.y - m, r.width + 2 * m, r.height + 2 * m};
}

// Cubic control points count as if they were on the curve. A curve stays within the hull of its
// points, so the box can be too large for it but not too small.
Rect Shape::contentBounds() const {
  Rect r;
  for (auto& it : items_) {
    if (!it.filled && !it.stroked) continue;
    double l = 1e300, t = 1e300, rr = -1e300, bb = -1e300;
    for (auto& s : it.segs) {
      int n = s.op == Op::Cubic ? 3 : s.op == Op::Close ? 0 : 1;
      for (int i = 0; i < n; ++i) {
        l = std::min(l, s.p[2 * i]), rr = std::max(rr, s.p[2 * i]);
        t = std::min(t, s.p[2 * i + 1]), bb = std::max(bb, s.p[2 * i + 1]);
      }
    }
    if (l > rr) continue;
    double m = it.stroked ? it.lineWidth / 2 : 0;
    // A line from 5, 0 to 5, 10 of width 2 gives x 4, y -1, width 2, height 12.
    Rect b{l - m, t - m, rr - l + 2 * m, bb - t + 2 * m};
    // A line-only zero-width path (a straight vertical line) still has an extent.
    if (r.empty() && !b.empty())
      r = b;
    else
      r = r.united(b);
  }
  return r;
}

void Shape::buildPath(cairo_t* cr, const Item& it) {
  cairo_new_path(cr);
  appendPath(cr, it);
}

void Shape::appendPath(cairo_t* cr, const Item& it) {
  for (auto& s : it.segs) {
    switch (s.op) {
      case Op::Move:
        cairo_move_to(cr, s.p[0], s.p[1]);
        break;
      case Op::Line:
        cairo_line_to(cr, s.p[0], s.p[1]);
        break;
      case Op::Cubic:
        cairo_curve_to(cr, s.p[0], s.p[1], s.p[2], s.p[3], s.p[4], s.p[5]);
        break;
      case Op::Close:
        cairo_close_path(cr);
        break;
    }
  }
}

bool Shape::hitContent(Point p) const {
  cairo_t* cr = scratch();
  cairo_identity_matrix(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  for (auto& it : items_) {
    if (it.segs.empty()) continue;
    buildPath(cr, it);
    if (it.filled && cairo_in_fill(cr, p.x, p.y)) return true;
    if (it.stroked) {
      cairo_set_line_width(cr, it.lineWidth);
      if (cairo_in_stroke(cr, p.x, p.y)) return true;
    }
  }
  cairo_new_path(cr);
  return false;
}

void Shape::paintContent(cairo_t* cr, double alpha, const PaintOptions& opt) const {
  if (alpha < 1) {
    // Overlapping fills and lines fade as one picture.
    int parts = 0;
    for (auto& it : items_)
      if (!it.segs.empty()) parts += (it.filled && it.fillAlpha > 0) + (it.stroked && it.lineAlpha > 0);
    // A single part has nothing to overlap, so below its own alpha is simply multiplied by alpha.
    if (parts > 1) return DisplayObject::paintContent(cr, alpha, opt);
  }
  cairo_save(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (auto& it : items_) {
    if (it.segs.empty()) continue;
    bool fill = it.filled && it.fillAlpha > 0, stroke = it.stroked && it.lineAlpha > 0;
    if (!fill && !stroke) continue;
    buildPath(cr, it);
    if (fill) {
      setRgba(cr, it.fill, it.fillAlpha * alpha);
      // The path is kept for the stroke, which comes second so that the line lies over the edge of
      // the fill.
      cairo_fill_preserve(cr);
    }
    if (stroke) {
      setRgba(cr, it.line, it.lineAlpha * alpha);
      cairo_set_line_width(cr, it.lineWidth);
      cairo_stroke_preserve(cr);
    }
    // cairo_restore does not bring back the old path, so this one is dropped here or it would stay
    // on cr.
    cairo_new_path(cr);
  }
  cairo_restore(cr);
}

// Adds to the path cr already holds, so several shapes can form one clip; the fill rule is left to
// the caller.
void Shape::appendClipPath(cairo_t* cr) const {
  for (auto& it : items_) {
    if (!it.filled) continue;
    appendPath(cr, it);
    cairo_close_path(cr);
  }
}

}  // namespace plat
