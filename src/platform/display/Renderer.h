#pragma once
#include <string>

#include "platform/display/DisplayObject.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

namespace plat {

class Stage;

// Draws the display tree with cairo: transforms, opacity, masks, drop shadows.
class Renderer {
 public:
  // Draws the whole stage into an ARGB32 surface of the stage's size (screen pixels) and marks
  // the stage clean.
  void render(Stage& stage, cairo_surface_t* target);
  // Renders only when the stage changed since the last render; returns whether it drew. A clean
  // frame costs one flag test.
  bool renderIfDirty(Stage& stage, cairo_surface_t* target);
  // Draws one object and its children under the current transform of cr (with the object's own
  // placement unless applyOwnTransform is false, which also ignores its own visibility and opacity).
  void drawObject(const DisplayObject& o, cairo_t* cr, bool applyOwnTransform = true);
  // Every picture is sampled smoothly (drawing into a BitmapData with smoothing).
  void setSmoothing(bool smoothAll) { opt_.smoothAll = smoothAll; }

 private:
  PaintOptions opt_;
  void draw(const DisplayObject& o, cairo_t* cr, double alpha, bool root);
  void drawBody(const DisplayObject& o, cairo_t* cr, double alpha);
  void drawShadowed(const DisplayObject& o, cairo_t* cr, double alpha);
  static void clipToMask(const DisplayObject& masked, const DisplayObject& mask, cairo_t* cr);
};

// Writes a surface as PNG; false on failure.
bool writePng(cairo_surface_t* surface, const std::string& path);

}  // namespace plat
