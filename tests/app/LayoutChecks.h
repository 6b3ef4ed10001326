#pragma once
#include <gtest/gtest.h>

#include <algorithm>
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
  }
  bool at(int x, int y) const { return (_pixels->getPixel32(x + MARGIN, y + MARGIN) >> 24) > 64; }
  // Pixels drawn outside r (in the space's pixels).
  int outside(const plat::Rect& r) const {
    int n = 0;
    for (int y = -MARGIN; y < _pixels->height() - MARGIN; ++y)
      for (int x = -MARGIN; x < _pixels->width() - MARGIN; ++x)
        if (at(x, y) && !r.contains(x + 0.5, y + 0.5)) ++n;
    return n;
  }
  // The smallest rectangle holding every pixel drawn (empty when nothing is).
  plat::Rect box() const {
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -(1 << 20), y1 = -(1 << 20);
    for (int y = -MARGIN; y < _pixels->height() - MARGIN; ++y)
      for (int x = -MARGIN; x < _pixels->width() - MARGIN; ++x)
        if (at(x, y)) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x + 1), y1 = std::max(y1, y + 1);
    return x1 < x0 ? plat::Rect{} : plat::Rect{double(x0), double(y0), double(x1 - x0), double(y1 - y0)};
  }
  // Pixels that both draw.
  int overlap(const Ink& o) const {
    int n = 0;
    for (int y = -MARGIN; y < _pixels->height() - MARGIN; ++y)
      for (int x = -MARGIN; x < _pixels->width() - MARGIN; ++x)
        if (at(x, y) && o.at(x, y)) ++n;
    return n;
  }

 private:
  std::shared_ptr<plat::BitmapData> _pixels;
};
