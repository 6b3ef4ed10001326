#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <cairo.h>

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"
#include "platform/runner/LayoutPreview.h"

// Checks shared by the asset tests of the screens' layouts.

// Draws one frame of a layout symbol as the layout preview does; false when it cannot be drawn.
inline bool rendersFrame(const std::string& symbol, int frame, int w, int h) {
  cairo_surface_t* s = plat::LayoutPreview::render(symbol, frame, w, h);
  if (!s) return false;
  cairo_surface_destroy(s);
  return true;
}

// No trace line reports a layout fault: a picture that is missing or a symbol that is unknown.
inline void expectNoLayoutFaults(const std::vector<std::string>& traces) {
  for (auto& l : traces) EXPECT_EQ(l.find("missing picture"), std::string::npos) << l;
  for (auto& l : traces) EXPECT_EQ(l.find("unknown symbol"), std::string::npos) << l;
}

// Where an object draws: the object alone, drawn in the logical pixels of `space` over the box
// (0, 0, w, h) and a margin of 64 pixels around it, so that ink past the box is seen too. A pixel
// counts when it is more than a quarter opaque (the anti-aliased fringe of an edge does not).
class Ink {
 public:
  static constexpr int MARGIN = 64;
  Ink(const plat::DisplayObject& o, const plat::DisplayObject& space, int w, int h)
      : _pixels(std::make_shared<plat::BitmapData>(w + 2 * MARGIN, h + 2 * MARGIN)) {
    const plat::Matrix toSpace = space.globalMatrix().inverted() * o.globalMatrix();
    _pixels->draw(o, plat::Matrix::translation(MARGIN, MARGIN) * toSpace, true);
    for (int y = -MARGIN; y < _pixels->height() - MARGIN; ++y)
      for (int x = -MARGIN; x < _pixels->width() - MARGIN; ++x)
        if (at(x, y)) _x0 = std::min(_x0, x), _y0 = std::min(_y0, y), _x1 = std::max(_x1, x + 1), _y1 = std::max(_y1, y + 1);
  }
  bool at(int x, int y) const { return (_pixels->getPixel32(x + MARGIN, y + MARGIN) >> 24) > 64; }
  // The smallest rectangle holding every pixel drawn (empty when nothing is).
  plat::Rect box() const {
    return _x1 <= _x0 ? plat::Rect{} : plat::Rect{double(_x0), double(_y0), double(_x1 - _x0), double(_y1 - _y0)};
  }
  // Pixels drawn outside r (in the space's pixels).
  int outside(const plat::Rect& r) const {
    int n = 0;
    for (int y = _y0; y < _y1; ++y)
      for (int x = _x0; x < _x1; ++x)
        if (at(x, y) && !r.contains(x + 0.5, y + 0.5)) ++n;
    return n;
  }
  // The colour (0xRRGGBB) drawn at a pixel.
  std::uint32_t rgb(int x, int y) const { return _pixels->getPixel32(x + MARGIN, y + MARGIN) & 0xFFFFFF; }
  // Which of o's pixels count: the outline colour and others as dark; one colour, give or take a little.
  static bool dark(std::uint32_t rgb) { return (rgb >> 16 & 0xFF) + (rgb >> 8 & 0xFF) + (rgb & 0xFF) < 300; }
  static std::function<bool(std::uint32_t)> colour(std::uint32_t want) {
    return [want](std::uint32_t rgb) {
      for (int k = 0; k < 24; k += 8)
        if (std::abs(int(rgb >> k & 0xFF) - int(want >> k & 0xFF)) > 6) return false;
      return true;
    };
  }
  // Pixels drawn within d pixels (across, along or both) of a pixel that `o` draws (and that
  // `which` takes, when given); d = 0: the pixels both draw.
  int near(const Ink& o, int d = 0, const std::function<bool(std::uint32_t)>& which = {}) const {
    int n = 0;
    for (int y = std::max(_y0, o._y0 - d); y < std::min(_y1, o._y1 + d); ++y)
      for (int x = std::max(_x0, o._x0 - d); x < std::min(_x1, o._x1 + d); ++x) {
        if (!at(x, y)) continue;
        bool hit = false;
        for (int dy = -d; dy <= d && !hit; ++dy)
          for (int dx = -d; dx <= d && !hit; ++dx)
            hit = o.at(x + dx, y + dy) && (!which || which(o.rgb(x + dx, y + dy)));
        n += hit;
      }
    return n;
  }
  // The bounds of o's pixels that `which` takes.
  plat::Rect boxOf(const std::function<bool(std::uint32_t)>& which) const {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -(1 << 20), y1 = -(1 << 20);
    for (int y = _y0; y < _y1; ++y)
      for (int x = _x0; x < _x1; ++x)
        if (at(x, y) && which(rgb(x, y))) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
    return x1 <= x0 ? plat::Rect{} : plat::Rect{double(x0), double(y0), double(x1 - x0), double(y1 - y0)};
  }

 private:
  std::shared_ptr<plat::BitmapData> _pixels;
  int _x0 = 1 << 20, _y0 = 1 << 20, _x1 = -(1 << 20), _y1 = -(1 << 20);
};
