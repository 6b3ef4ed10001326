#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Geometry.h"

typedef struct _cairo_surface cairo_surface_t;

namespace plat {

class DisplayObject;

// A picture of pixels: an ARGB32 cairo image surface. Colours in the API are straight
// (not premultiplied) 32-bit values 0xAARRGGBB; byte vectors hold A, R, G, B per pixel, row by row.
// An opaque picture (transparent == false) keeps every pixel's alpha at 0xFF.
class BitmapData {
 public:
  BitmapData(int width, int height, bool transparent = true, std::uint32_t fillArgb = 0);
  // Takes over an ARGB32 image surface (one reference).
  static std::shared_ptr<BitmapData> adopt(cairo_surface_t* surface, bool transparent = true);
  ~BitmapData();
  BitmapData(const BitmapData&) = delete;
  BitmapData& operator=(const BitmapData&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  bool transparent() const { return transparent_; }
  Rect rect() const { return {0, 0, double(width_), double(height_)}; }
  // The surface, or nullptr once disposed. Call markChanged() after drawing into it directly.
  cairo_surface_t* surface() const { return surface_; }

  std::uint32_t getPixel32(int x, int y) const;  // 0 outside the picture
  void setPixel32(int x, int y, std::uint32_t argb);
  std::vector<std::uint8_t> getPixels(const Rect& r) const;
  // Writes the pixels of r from bytes (A, R, G, B each); stops when the bytes run out.
  void setPixels(const Rect& r, const std::vector<std::uint8_t>& bytes);
  // Copies a rectangle of src (which may be this picture) to destPoint, replacing the pixels there.
  void copyPixels(const BitmapData& src, const Rect& srcRect, Point destPoint);
  void fillRect(const Rect& r, std::uint32_t argb);
  // Draws an object with its children into this picture through m (object space to pixels),
  // blending over what is there. With smoothing off, pictures are sampled by nearest pixel.
  void draw(const DisplayObject& source, const Matrix& m = {}, bool smoothing = false);
  // Frees the pixels; the picture is then 0 by 0.
  void dispose();

  // Bitmaps showing this picture are told when its pixels change.
  void addUser(const std::shared_ptr<DisplayObject>& o);
  void markChanged();

  // Where the pixels are not fully transparent: their bounds (x1, y1 past the last), and the
  // distance from the picture's centre to the farthest corner of any of them; opaque: every pixel is.
  // Kept until the pixels change.
  struct Ink {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double radius = 0;
    bool opaque = false;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
  };
  const Ink& ink() const;

 private:
  cairo_surface_t* surface_ = nullptr;
  int width_ = 0, height_ = 0;
  bool transparent_ = true;
  std::vector<std::weak_ptr<DisplayObject>> users_;
  mutable std::optional<Ink> ink_;
  // Whole-pixel rectangle r clipped to the picture: x0, y0, x1, y1.
  bool clip(const Rect& r, int& x0, int& y0, int& x1, int& y1) const;
};

using BitmapDataPtr = std::shared_ptr<BitmapData>;

}  // namespace plat
