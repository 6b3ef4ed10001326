#pragma once
#include <string>

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

namespace plat {

class Stage;
class DisplayObject;

// Draws the display tree with cairo.
class Renderer {
 public:
  // Draws the whole stage into an ARGB32 surface of the stage's size (screen pixels).
  void render(Stage& stage, cairo_surface_t* target);
  // Draws one object and its children with the current transform of cr.
  void drawObject(const DisplayObject& o, cairo_t* cr);
};

// Writes a surface as PNG; false on failure.
bool writePng(cairo_surface_t* surface, const std::string& path);

}  // namespace plat
