/*
 * Holds a picture's pixels in a cairo ARGB32 surface and offers pixel access, copying, filling and
 * drawing on it. Callers pass and receive straight ARGB, while the surface stores premultiplied
 * words, so direct pixel access converts on the way in and out. Methods that touch memory flush
 * cairo first and mark the surface dirty after writing. Changes end in markChanged(), which drops
 * the cached ink measurements and invalidates the display objects that show the picture.
 */
#include "platform/display/BitmapData.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/display/CairoMatrix.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Renderer.h"

namespace plat {

namespace {
// Premultiplied native ARGB32 word <-> straight ARGB.
std::uint32_t toPremul(std::uint32_t argb) {
  // Adding 127 rounds to nearest: 0x80FF0000 has alpha 128, red becomes (255 * 128 + 127) / 255 =
  // 128, and the stored word is 0x80800000.
  std::uint32_t a = argb >> 24;
  if (a == 255) return argb;
  if (a == 0) return 0;
  auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
  return a << 24 | mul(argb >> 16 & 255) << 16 | mul(argb >> 8 & 255) << 8 | mul(argb & 255);
}
std::uint32_t toStraight(std::uint32_t p) {
  std::uint32_t a = p >> 24;
  if (a == 255) return p;
  if (a == 0) return 0;
  // Undoes the scaling up to rounding: red 128 at alpha 128 gives 255 again, but at alpha 1 a
  // colour of 100 was stored as 0 and stays 0. The cap keeps a colour larger than its alpha from
  // spilling into the next channel.
  auto div = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
  return a << 24 | div(p >> 16 & 255) << 16 | div(p >> 8 & 255) << 8 | div(p & 255);
}
}  // namespace

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillArgb)
    : width_(std::max(0, width)), height_(std::max(0, height)), transparent_(transparent) {
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
  // A failed creation leaves an empty picture with no surface, which is why the other methods test
  // surface_ first.
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface_);
    surface_ = nullptr;
    width_ = height_ = 0;
    return;
  }
  // New cairo surfaces start fully transparent, so only that case skips the fill. An opaque
  // picture with fill 0 becomes opaque black, because fillRect forces the alpha.
  if (fillArgb != 0 || !transparent_) fillRect(rect(), fillArgb);
}

// Takes over the caller's reference without adding one, so the caller must not destroy the surface
// afterwards. It must be an ARGB32 image surface, since pixels are read as 32-bit words. The
// transparent flag is only recorded; existing alpha is left as it is.
std::shared_ptr<BitmapData> BitmapData::adopt(cairo_surface_t* surface, bool transparent) {
  auto bd = std::make_shared<BitmapData>(0, 0, transparent);
  if (bd->surface_) cairo_surface_destroy(bd->surface_);
  bd->surface_ = surface;
  bd->width_ = cairo_image_surface_get_width(surface);
  bd->height_ = cairo_image_surface_get_height(surface);
  return bd;
}

BitmapData::~BitmapData() {
  dispose();
}

// Can be called repeatedly, and the destructor relies on that. The size drops to 0 before the
// users are told, so they find an empty picture.
void BitmapData::dispose() {
  if (!surface_) return;
  cairo_surface_destroy(surface_);
  surface_ = nullptr;
  width_ = height_ = 0;
  markChanged();
}

// Turns a rectangle into whole pixels within the picture, with x1 and y1 exclusive. Both edges are
// floored: x 1.5 with width 2 covers columns 1 and 2, while x 0.5 with width 0.4 covers none.
// False means there is nothing to do, also when the surface is gone.
bool BitmapData::clip(const Rect& r, int& x0, int& y0, int& x1, int& y1) const {
  x0 = std::max(0, int(std::floor(r.x)));
  y0 = std::max(0, int(std::floor(r.y)));
  x1 = std::min(width_, int(std::floor(r.x + r.width)));
  y1 = std::min(height_, int(std::floor(r.y + r.height)));
  return surface_ && x0 < x1 && y0 < y1;
}

std::uint32_t BitmapData::getPixel32(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  // Drawing that cairo still holds back must reach memory before it is read.
  cairo_surface_flush(surface_);
  auto* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
  return toStraight(reinterpret_cast<const std::uint32_t*>(row)[x]);
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
  if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  if (!transparent_) argb |= 0xFF000000u;
  cairo_surface_flush(surface_);
  auto* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
  reinterpret_cast<std::uint32_t*>(row)[x] = toPremul(argb);
  // Tells cairo that the memory changed behind its back, so it does not go on using an older copy.
  cairo_surface_mark_dirty_rectangle(surface_, x, y, 1, 1);
  markChanged();
}

// Returns four bytes per pixel in the order A, R, G, B, row by row. Parts of r outside the picture
// are left out, not padded: a 2x2 request at (3, 3) of a 4x4 picture yields 4 bytes.
std::vector<std::uint8_t> BitmapData::getPixels(const Rect& r) const {
  std::vector<std::uint8_t> out;
  int x0, y0, x1, y1;
  if (!clip(r, x0, y0, x1, y1)) return out;
  cairo_surface_flush(surface_);
  out.reserve(size_t(x1 - x0) * (y1 - y0) * 4);
  const int stride = cairo_image_surface_get_stride(surface_);
  const auto* data = cairo_image_surface_get_data(surface_);
  for (int y = y0; y < y1; ++y) {
    auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = x0; x < x1; ++x) {
      std::uint32_t p = toStraight(row[x]);
      out.push_back(p >> 24), out.push_back(p >> 16 & 255), out.push_back(p >> 8 & 255),
          out.push_back(p & 255);
    }
  }
  return out;
}

// Reads the layout of getPixels(), and the bytes fill the clipped rectangle rather than the
// requested one. When they run out, the remaining pixels keep their values, and a leftover of one
// to three bytes is ignored.
void BitmapData::setPixels(const Rect& r, const std::vector<std::uint8_t>& bytes) {
  int x0, y0, x1, y1;
  if (!clip(r, x0, y0, x1, y1)) return;
  cairo_surface_flush(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  auto* data = cairo_image_surface_get_data(surface_);
  size_t i = 0;
  for (int y = y0; y < y1; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = x0; x < x1 && i + 4 <= bytes.size(); ++x, i += 4) {
      std::uint32_t argb =
          std::uint32_t(bytes[i]) << 24 | bytes[i + 1] << 16 | bytes[i + 2] << 8 | bytes[i + 3];
      if (!transparent_) argb |= 0xFF000000u;
      row[x] = toPremul(argb);
    }
  }
  cairo_surface_mark_dirty(surface_);
  markChanged();
}

void BitmapData::copyPixels(const BitmapData& src, const Rect& srcRect, Point destPoint) {
  if (!surface_ || !src.surface_) return;
  // Work in whole pixels: the source rectangle clipped to the source, shifted to the destination.
  int sx0, sy0, sx1, sy1;
  if (!src.clip(srcRect, sx0, sy0, sx1, sy1)) return;
  // What clipping cut off the source's left or top also moves the target: a source starting at -2
  // and copied to 10 lands at 12.
  int dx = int(std::floor(destPoint.x)) + (sx0 - int(std::floor(srcRect.x)));
  int dy = int(std::floor(destPoint.y)) + (sy0 - int(std::floor(srcRect.y)));
  int w = sx1 - sx0, h = sy1 - sy0;
  cairo_surface_t* from = src.surface_;
  cairo_surface_t* tmp = nullptr;
  if (&src == this) {  // overlapping copy within one picture: go through a copy
    tmp = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* t = cairo_create(tmp);
    cairo_set_source_surface(t, from, -sx0, -sy0);
    cairo_set_operator(t, CAIRO_OPERATOR_SOURCE);
    cairo_paint(t);
    cairo_destroy(t);
    from = tmp;
    // The copy starts at its own origin; dx and dy were worked out before and stay valid.
    sx0 = sy0 = 0;
  }
  cairo_t* cr = cairo_create(surface_);
  // The clip is essential: SOURCE replaces instead of blending, and painting unclipped would also
  // erase everything beyond the copied rectangle.
  cairo_rectangle(cr, dx, dy, w, h);
  cairo_clip(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, from, dx - sx0, dy - sy0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_destroy(cr);
  if (tmp) cairo_surface_destroy(tmp);
  if (!transparent_) {
    cairo_surface_flush(surface_);
    // An opaque picture stays opaque: force alpha on the written pixels (colours are kept as drawn).
    const int stride = cairo_image_surface_get_stride(surface_);
    auto* data = cairo_image_surface_get_data(surface_);
    // The target may hang over the edges, so the loops stay within the picture. A fully
    // transparent source pixel ends up opaque black here.
    for (int y = std::max(0, dy); y < std::min(height_, dy + h); ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
      for (int x = std::max(0, dx); x < std::min(width_, dx + w); ++x)
        row[x] = toStraight(row[x]) | 0xFF000000u;
    }
    cairo_surface_mark_dirty(surface_);
  }
  markChanged();
}

void BitmapData::fillRect(const Rect& r, std::uint32_t argb) {
  int x0, y0, x1, y1;
  if (!clip(r, x0, y0, x1, y1)) return;
  if (!transparent_) argb |= 0xFF000000u;
  cairo_t* cr = cairo_create(surface_);
  // Replaces the old pixels, so filling with alpha 0 clears. The colour is passed straight because
  // cairo premultiplies it itself.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, (argb >> 16 & 255) / 255.0, (argb >> 8 & 255) / 255.0, (argb & 255) / 255.0,
                        (argb >> 24) / 255.0);
  cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
  cairo_fill(cr);
  cairo_destroy(cr);
  markChanged();
}

// Draws over the existing pixels without clearing them first.
void BitmapData::draw(const DisplayObject& source, const Matrix& m, bool smoothing) {
  if (!surface_ || !m.invertible()) return;  // a singular transform would break the context
  cairo_t* cr = cairo_create(surface_);
  const cairo_matrix_t cm = toCairo(m);
  cairo_set_matrix(cr, &cm);
  Renderer r;
  r.setSmoothing(smoothing);
  // The object's own placement is not applied: m maps its space to the picture.
  r.drawObject(source, cr, /*applyOwnTransform=*/false);
  cairo_destroy(cr);
  markChanged();
}

// Users are held weakly, so the picture does not keep alive the objects that in turn own it. Dead
// entries go first and duplicates are refused, so entering the stage repeatedly does not grow the
// list.
void BitmapData::addUser(const std::shared_ptr<DisplayObject>& o) {
  std::erase_if(users_, [](auto& w) { return w.expired(); });
  for (auto& w : users_)
    if (w.lock() == o) return;
  users_.push_back(o);
}

// Must follow every pixel change, or ink() would keep answering for the old pixels.
void BitmapData::markChanged() {
  ink_.reset();
  for (auto& w : users_)
    if (auto o = w.lock()) o->invalidate();
}

// Measures the pixels whose alpha is not 0: their bounding box, their reach from the centre, and
// whether the whole picture is opaque. The scan runs once and is cached, so the returned reference
// holds only until the next change.
const BitmapData::Ink& BitmapData::ink() const {
  if (ink_) return *ink_;
  Ink k;
  if (surface_ && width_ > 0 && height_ > 0) {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    const double cx = width_ / 2.0, cy = height_ / 2.0;
    double far2 = 0;
    // The minimums start at the far edges so that the first inked row replaces them.
    k.x0 = width_, k.y0 = height_;
    k.opaque = true;
    for (int y = 0; y < height_; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
      // Stops testing for good at the first pixel that is not fully opaque.
      for (int x = 0; k.opaque && x < width_; ++x) k.opaque = (row[x] >> 24) == 255;
      int first = 0, last = width_ - 1;
      while (first < width_ && (row[first] >> 24) == 0) ++first;
      // Skipping blank rows also guarantees that the backward search below meets an inked pixel.
      if (first == width_) continue;
      while ((row[last] >> 24) == 0) --last;
      k.x0 = std::min(k.x0, first), k.x1 = std::max(k.x1, last + 1);
      k.y0 = std::min(k.y0, y), k.y1 = y + 1;
      // The farthest corner in this row is a corner of its first or its last inked pixel.
      double dy = std::max(std::abs(y - cy), std::abs(y + 1 - cy));
      // With only pixel (3, 0) inked in a 4x4 picture, dy is 2 and the corner at x = 4 gives 4 + 4
      // = 8, so the radius is about 2.83.
      for (int x : {first, last + 1}) far2 = std::max(far2, (x - cx) * (x - cx) + dy * dy);
    }
    // No row had ink, so the starting box is discarded for the default; far2 is still 0, and so is
    // the radius.
    if (k.x1 <= k.x0) k = Ink{};
    k.radius = std::sqrt(far2);
  }
  ink_ = k;
  return *ink_;
}

}  // namespace plat
