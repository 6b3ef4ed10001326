#pragma once
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace plat {

// Renders one symbol of the loaded layout library as the app shows it on a screen of w by h
// pixels: the logical stage is 1280 by 800 when w / h is 1.5 or more, else 1024 by 768, stretched
// to the screen on each axis. Used by tools/preview-layout and the golden-image tests.
class LayoutPreview {
 public:
  // A new ARGB32 surface (the caller destroys it), or nullptr when the symbol is unknown.
  static cairo_surface_t* render(const std::string& symbol, int frame, int w, int h);
};

}  // namespace plat
