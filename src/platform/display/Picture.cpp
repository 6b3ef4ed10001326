#include "platform/display/Picture.h"

#include <cairo.h>

#include <cmath>

namespace plat {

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

bool Picture::copiesPixels(const Matrix& m) const {
  if (box_.empty()) return false;
  double sx = 1, sy = 1, w = 0, h = 0;
  if (doc_) {
    double ux = box_.width / doc_->width(), uy = box_.height / doc_->height();
    double q = rasterScale(std::max(std::hypot(m.a, m.b) * ux, std::hypot(m.c, m.d) * uy));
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
  return std::abs(d.a - 1) < 1e-9 && std::abs(d.d - 1) < 1e-9 && d.b == 0 && d.c == 0 && d.tx == std::floor(d.tx) &&
         d.ty == std::floor(d.ty) && std::abs(box_.width / sx - w) < 1e-6 && std::abs(box_.height / sy - h) < 1e-6;
}

void Picture::paintContent(cairo_t* cr, double alpha, const PaintOptions&) const {
  if (box_.empty()) return;
  BitmapDataPtr bd = bitmap_;
  double sx = 1, sy = 1;  // picture pixels to local units
  if (doc_) {
    // Pixels per document unit on the target: the larger stretch of the current transform.
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    double ux = box_.width / doc_->width(), uy = box_.height / doc_->height();
    double q = rasterScale(std::max(std::hypot(m.xx, m.yx) * ux, std::hypot(m.xy, m.yy) * uy));
    bd = q > 0 ? doc_->cached(q) : nullptr;
    sx = ux / q, sy = uy / q;
  } else if (bd && bd->width() > 0 && bd->height() > 0) {
    sx = box_.width / bd->width(), sy = box_.height / bd->height();
  }
  if (!bd || !bd->surface() || bd->width() == 0) return;
  cairo_save(cr);
  cairo_translate(cr, box_.x, box_.y);
  cairo_scale(cr, sx, sy);
  cairo_set_source_surface(cr, bd->surface(), 0, 0);
  cairo_matrix_t d;
  cairo_get_matrix(cr, &d);
  bool wholePixels = std::abs(d.xx - 1) < 1e-9 && std::abs(d.yy - 1) < 1e-9 && d.xy == 0 && d.yx == 0 &&
                     d.x0 == std::floor(d.x0) && d.y0 == std::floor(d.y0);
  cairo_pattern_set_filter(cairo_get_source(cr), wholePixels ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
  double rw = box_.width / sx, rh = box_.height / sy;
  if (alpha >= 1 && std::abs(rw - bd->width()) < 1e-6 && std::abs(rh - bd->height()) < 1e-6) {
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
