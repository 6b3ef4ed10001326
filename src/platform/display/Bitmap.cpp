/*
 * Shows a shared picture in the display tree and picks the cheapest way to paint it under the
 * current transform. The bitmap signs up with its picture as a user, so a change to the pixels
 * invalidates it. Painting tries a direct copy, then a turned paint, then a plain cairo fill.
 */
#include "platform/display/Bitmap.h"

#include <cairo.h>

#include <cmath>

#include "platform/display/CairoMatrix.h"
#include "platform/display/Sampler.h"

namespace plat {

// No addUser here: shared_from_this() does not work inside a constructor, so stageChanged() signs
// up later.
Bitmap::Bitmap(BitmapDataPtr data, bool smoothing) : data_(std::move(data)), smoothing_(smoothing) {}

void Bitmap::setBitmapData(BitmapDataPtr d) {
  data_ = std::move(d);
  // Without an owning shared_ptr, shared_from_this() would throw.
  if (data_ && !weak_from_this().expired()) data_->addUser(shared_from_this());
  invalidate();
}

void Bitmap::setSmoothing(bool s) {
  if (s == smoothing_) return;
  smoothing_ = s;
  invalidate();
}

void Bitmap::stageChanged(bool onStage) {
  if (onStage && data_) data_->addUser(shared_from_this());
}

Rect Bitmap::contentBounds() const {
  if (!data_) return {};
  return data_->rect();
}

bool Bitmap::hitContent(Point p) const {
  return contentBounds().contains(p.x, p.y);
}

void Bitmap::paintContent(cairo_t* cr, double alpha, const PaintOptions& opt) const {
  if (!data_ || !data_->surface() || data_->width() == 0) return;
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  // An offset of 10 qualifies, 10.5 or any scaling does not.
  bool wholePixels = m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 && m.x0 == std::floor(m.x0) &&
                     m.y0 == std::floor(m.y0);
  if (wholePixels && alpha >= 1 && copyOpaque(cr, *data_, m)) return;
  // Turned and smooth with its ink clear of the edges: the rectangle clips nothing, a paint does.
  if (!wholePixels && (smoothing_ || opt.smoothAll) && (m.xy != 0 || m.yx != 0) &&
      edgesClear(*data_, fromCairo(m)) && paintTurned(cr, *data_, m, alpha))
    return;
  cairo_set_source_surface(cr, data_->surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), !wholePixels && (smoothing_ || opt.smoothAll)
                                                     ? CAIRO_FILTER_BILINEAR
                                                     : CAIRO_FILTER_NEAREST);
  // Only the picture's own rectangle: the pattern must not repeat or smear its edge outwards.
  cairo_rectangle(cr, 0, 0, data_->width(), data_->height());
  // cairo_fill takes no alpha, so a faded picture is painted through a clip, which the restore
  // removes again.
  if (alpha >= 1) {
    cairo_fill(cr);
  } else {
    cairo_save(cr);
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
  }
}

}  // namespace plat
