#include "platform/display/Picture.h"

#include <cairo.h>

#include <cmath>

#include "platform/display/CairoMatrix.h"
#include "platform/display/Sampler.h"

namespace plat {

namespace {
// Device pixels that drawing the raster bd through d (raster pixels to device) may change: the
// bounds of its ink and, for a turned picture, the circle round its centre that holds the ink, each
// a raster pixel wider all round for the smooth sampling.
Rect inkArea(const BitmapData& bd, const Matrix& d) {
  const BitmapData::Ink& k = bd.ink();
  if (k.empty()) return {};
  Rect r = d.mapRect({k.x0 - 1.0, k.y0 - 1.0, k.x1 - k.x0 + 2.0, k.y1 - k.y0 + 2.0});
  if (d.b != 0 || d.c != 0) {
    double rad = (k.radius + 1.5) * d.stretch();
    Point c = d.apply({bd.width() / 2.0, bd.height() / 2.0});
    double x0 = std::max(r.x, c.x - rad), y0 = std::max(r.y, c.y - rad);
    double x1 = std::min(r.right(), c.x + rad), y1 = std::min(r.bottom(), c.y + rad);
    r = x0 < x1 && y0 < y1 ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
  }
  return r;
}
}  // namespace

Picture::Picture(SvgDocumentPtr doc, Rect box) : doc_(std::move(doc)), box_(box) {
  if (box_.empty() && doc_) box_ = {box.x, box.y, doc_->width(), doc_->height()};
}

Picture::Picture(BitmapDataPtr bitmap, Rect box) : bitmap_(std::move(bitmap)), box_(box) {
  if (box_.empty() && bitmap_) box_ = {box.x, box.y, double(bitmap_->width()), double(bitmap_->height())};
}

bool Picture::hitContent(Point p) const {
  if (!box_.contains(p.x, p.y)) return false;
  if (!doc_) return true;
  return doc_->covers((p.x - box_.x) * doc_->width() / box_.width,
                      (p.y - box_.y) * doc_->height() / box_.height);
}

double Picture::rasterScale(double s) {
  if (!(s > 0)) return 0;
  if (s <= 4) return std::ceil(s * 8 - 1e-9) / 8;
  return std::pow(2, std::ceil(std::log2(s) - 1e-9));
}

double Picture::rasterScale(const SvgDocument& doc, const Rect& box, const Matrix& m) {
  // Pixels per document unit on the target: the larger stretch of the transform.
  double ux = box.width / doc.width(), uy = box.height / doc.height();
  return rasterScale(std::max(std::hypot(m.a, m.b) * ux, std::hypot(m.c, m.d) * uy));
}

bool Picture::copiesPixels(const Matrix& m) const {
  if (box_.empty()) return false;
  double sx = 1, sy = 1, w = 0, h = 0;
  if (doc_) {
    double ux = box_.width / doc_->width(), uy = box_.height / doc_->height();
    double q = rasterScale(*doc_, box_, m);
    if (!(q > 0)) return false;
    sx = ux / q, sy = uy / q;
    w = std::ceil(doc_->width() * q), h = std::ceil(doc_->height() * q);
    if (auto bd = doc_->cached(q)) w = bd->width(), h = bd->height();
  } else if (bitmap_ && bitmap_->width() > 0 && bitmap_->height() > 0) {
    w = bitmap_->width(), h = bitmap_->height();
    sx = box_.width / w, sy = box_.height / h;
  } else {
    return false;
  }
  Matrix d = m * Matrix::translation(box_.x, box_.y) * Matrix::scaling(sx, sy);
  return std::abs(d.a - 1) < 1e-9 && std::abs(d.d - 1) < 1e-9 && d.b == 0 && d.c == 0 &&
         d.tx == std::floor(d.tx) && d.ty == std::floor(d.ty) && std::abs(box_.width / sx - w) < 1e-6 &&
         std::abs(box_.height / sy - h) < 1e-6;
}

Rect Picture::opaqueArea(const Matrix& m) const {
  if (!copiesPixels(m)) return {};
  double sx, sy;
  BitmapDataPtr bd = raster(m, sx, sy);
  if (!bd || !bd->ink().opaque) return {};
  return m.mapRect(box_);
}

BitmapDataPtr Picture::raster(const Matrix& m, double& sx, double& sy) const {
  BitmapDataPtr bd = bitmap_;
  sx = sy = 1;
  if (doc_) {
    double ux = box_.width / doc_->width(), uy = box_.height / doc_->height();
    double q = rasterScale(*doc_, box_, m);
    bd = q > 0 ? doc_->cached(q) : nullptr;
    sx = ux / q, sy = uy / q;
  } else if (bd && bd->width() > 0 && bd->height() > 0) {
    sx = box_.width / bd->width(), sy = box_.height / bd->height();
  }
  if (!bd || !bd->surface() || bd->width() == 0) return nullptr;
  return bd;
}

Rect Picture::deviceInkBounds(const Matrix& m) const {
  if (box_.empty()) return {};
  double sx, sy;
  BitmapDataPtr bd = raster(m, sx, sy);
  if (!bd) return {};
  Rect ink = inkArea(*bd, m * Matrix::translation(box_.x, box_.y) * Matrix::scaling(sx, sy));
  Rect whole = m.mapRect(box_);
  double x0 = std::max(ink.x, whole.x), y0 = std::max(ink.y, whole.y);
  double x1 = std::min(ink.right(), whole.right()), y1 = std::min(ink.bottom(), whole.bottom());
  return x0 < x1 && y0 < y1 ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

void Picture::paintContent(cairo_t* cr, double alpha, const PaintOptions&) const {
  if (box_.empty()) return;
  double sx, sy;  // picture pixels to local units
  BitmapDataPtr bd = raster(currentMatrix(cr), sx, sy);
  if (!bd) return;
  cairo_save(cr);
  cairo_translate(cr, box_.x, box_.y);
  cairo_scale(cr, sx, sy);
  cairo_set_source_surface(cr, bd->surface(), 0, 0);
  cairo_matrix_t d;
  cairo_get_matrix(cr, &d);
  bool wholePixels = std::abs(d.xx - 1) < 1e-9 && std::abs(d.yy - 1) < 1e-9 && d.xy == 0 && d.yx == 0 &&
                     d.x0 == std::floor(d.x0) && d.y0 == std::floor(d.y0);
  cairo_pattern_set_filter(cairo_get_source(cr), wholePixels ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
  if (!wholePixels) {
    // Sampled over the device pixels the ink can reach only: a turned picture's corners are many
    // pixels that stay as they are.
    Rect ink = inkArea(*bd, fromCairo(d));
    if (ink.empty()) {
      cairo_restore(cr);
      return;
    }
    cairo_identity_matrix(cr);
    double x0 = std::floor(ink.x), y0 = std::floor(ink.y);
    cairo_rectangle(cr, x0, y0, std::ceil(ink.right()) - x0, std::ceil(ink.bottom()) - y0);
    cairo_clip(cr);
    cairo_set_matrix(cr, &d);
  }
  double rw = box_.width / sx, rh = box_.height / sy;
  const bool whole = std::abs(rw - bd->width()) < 1e-6 && std::abs(rh - bd->height()) < 1e-6;
  if (whole && (d.xy != 0 || d.yx != 0) &&
      (alpha >= 1 || edgesClear(*bd, fromCairo(d))) &&
      paintTurned(cr, *bd, d, alpha)) {
    cairo_restore(cr);
    return;
  }
  if (wholePixels && alpha >= 1 && whole && copyOpaque(cr, *bd, d)) {
    cairo_restore(cr);
    return;
  }
  if (alpha >= 1 && whole) {
    // The box is the whole picture: a plain paint of the (transparent outside) source spares cairo
    // the rasterising of a rotated or scaled rectangle, many times the cost of the composite.
    cairo_paint(cr);
  } else if (alpha >= 1) {
    cairo_rectangle(cr, 0, 0, rw, rh);
    cairo_fill(cr);
  } else {
    cairo_rectangle(cr, 0, 0, rw, rh);
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, alpha);
  }
  cairo_restore(cr);
}

}  // namespace plat
