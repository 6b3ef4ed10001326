#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <cairo.h>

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
