/*
 * Parses SVG data with librsvg, settles the document's size in pixels, and rasterises it into
 * bitmaps on request. Both loaders end in finish, which fixes the size that render later
 * multiplies by the scale. The rasters sit in one list ordered from least to most recently used,
 * which cached, adopt and covers share; a null entry there marks a scale that failed.
 */
#include "platform/display/SvgDocument.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>

#include "platform/display/Image.h"
#include "platform/core/Trace.h"

namespace plat {

namespace {
constexpr size_t kCachedScales = 8;  // scales kept per document, the least recently used dropped
std::string takeError(GError* e, const char* fallback) {
  std::string s = e && e->message ? e->message : fallback;
  if (e) g_error_free(e);
  return s;
}
}  // namespace

SvgDocument::~SvgDocument() {
  if (handle_) g_object_unref(handle_);
}

// Takes over the caller's reference to h: the new document keeps it until its destructor, and the
// failure path releases it here.
std::shared_ptr<SvgDocument> SvgDocument::finish(RsvgHandle* h, std::string& error) {
  double w = 0, h2 = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &h2)) {
    // No absolute size: use the view box.
    gboolean hasW, hasH, hasBox;
    RsvgLength lw, lh;
    RsvgRectangle box;
    rsvg_handle_get_intrinsic_dimensions(h, &hasW, &lw, &hasH, &lh, &hasBox, &box);
    if (hasBox) w = box.width, h2 = box.height;
  }
  // Written as a negation so that a NaN size is refused as well.
  if (!(w > 0 && h2 > 0)) {
    g_object_unref(h);
    error = "SVG has no size";
    return nullptr;
  }
  std::shared_ptr<SvgDocument> d(new SvgDocument);
  d->handle_ = h;
  d->width_ = w;
  d->height_ = h2;
  return d;
}

std::shared_ptr<SvgDocument> SvgDocument::fromData(const std::string& bytes, std::string& error) {
  GError* e = nullptr;
  RsvgHandle* h =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()), gsize(bytes.size()), &e);
  if (!h) {
    error = "not an SVG: " + takeError(e, "parse error");
    return nullptr;
  }
  return finish(h, error);
}

std::shared_ptr<SvgDocument> SvgDocument::fromFile(const std::string& path, std::string& error) {
  GError* e = nullptr;
  RsvgHandle* h = rsvg_handle_new_from_file(path.c_str(), &e);
  if (!h) {
    error = path + ": " + takeError(e, "cannot read SVG");
    return nullptr;
  }
  return finish(h, error);
}

std::shared_ptr<BitmapData> SvgDocument::render(double scale, std::string& error) const {
  // The small subtraction absorbs floating-point excess: a width of 100 at scale 1.1 comes to
  // 110.00000000000001, which would otherwise round up to 111 pixels.
  double w = std::ceil(width_ * scale - 1e-6), h = std::ceil(height_ * scale - 1e-6);
  if (!(scale > 0) || w < 1 || h < 1) {
    error = "SVG scale too small";
    return nullptr;
  }
  error = checkImageSize(w, h);
  if (!error.empty()) return nullptr;
  auto bd = std::make_shared<BitmapData>(int(w), int(h), true);
  cairo_t* cr = cairo_create(bd->surface());
  // The viewport keeps the unrounded size, so the drawing is not stretched to fill the rounded-up
  // bitmap.
  RsvgRectangle viewport{0, 0, width_ * scale, height_ * scale};
  GError* e = nullptr;
  bool ok = rsvg_handle_render_document(handle_, cr, &viewport, &e);
  cairo_destroy(cr);
  if (!ok) {
    error = "SVG render failed: " + takeError(e, "unknown");
    return nullptr;
  }
  bd->markChanged();
  return bd;
}

std::shared_ptr<BitmapData> SvgDocument::cached(double scale) const {
  for (size_t i = 0; i < cache_.size(); ++i)
    if (cache_[i].first == scale) {
      std::rotate(cache_.begin() + i, cache_.begin() + i + 1, cache_.end());  // most recent last
      return cache_.back().second;
    }
  std::string err;
  auto bd = render(scale, err);
  if (!bd && !failed_) {
    trace("SVG: " + err);  // e.g. too large at this scale: said once, and the scale is remembered
    failed_ = true;
  }
  if (cache_.size() >= kCachedScales) cache_.erase(cache_.begin());
  // A failed render is stored as null too, so asking for that scale again returns without another
  // attempt until the entry is dropped.
  cache_.push_back({scale, bd});
  return bd;
}

bool SvgDocument::hasRaster(double scale) const {
  return std::any_of(cache_.begin(), cache_.end(), [&](auto& c) { return c.first == scale; });
}

void SvgDocument::adopt(double scale, std::shared_ptr<BitmapData> bd) const {
  if (!bd || hasRaster(scale)) return;
  adopted_ = true;
  if (cache_.size() >= kCachedScales) cache_.erase(cache_.begin());
  cache_.push_back({scale, std::move(bd)});
}

}  // namespace plat

namespace plat {

bool SvgDocument::covers(double x, double y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  std::shared_ptr<BitmapData> bd;
  double scale = 1;
  // Newest first, passing over the null entries of failed scales; scale ends up as that of the
  // raster found, which the lookup below needs to turn the point into its pixels. At scale 2, the
  // point (10.4, 3) reads pixel (20, 6).
  for (auto it = cache_.rbegin(); it != cache_.rend() && !bd; ++it) bd = it->second, scale = it->first;
  if (!bd) bd = cached(scale = 1);
  if (!bd) return true;  // cannot tell: the box counts
  return (bd->getPixel32(int(x * scale), int(y * scale)) >> 24) > 0;
}

}  // namespace plat
