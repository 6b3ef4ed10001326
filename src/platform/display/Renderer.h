#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/display/DisplayObject.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;

namespace plat {

class Stage;

// Draws the display tree with cairo: transforms, opacity, masks, drop shadows.
//
// Dirty regions: render() remembers, for every object it drew, its version, placement, opacity and
// the screen area its drawing covers. When it draws again into the same target, it redraws only the
// areas of objects that changed, appeared or went (old and new places), clipped to them and skipping
// subtrees outside them; what it draws there is exactly what a full redraw draws. A change the stage
// cannot place (Stage::markDirty), a new target or size, or a change over most of the screen draws
// everything.
class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws the stage into an ARGB32 surface of the stage's size (screen pixels), all of it or only
  // what changed since the last render into this surface, and marks the stage clean.
  void render(Stage& stage, cairo_surface_t* target);
  // Off: every render draws the whole screen.
  void setDirtyRegions(bool on) { regions_ = on; }
  // Pixels the last render drew (the screen's area for a full redraw), and where.
  std::int64_t lastDrawnArea() const { return lastArea_; }
  struct PixelRect {
    int x, y, w, h;
  };
  const std::vector<PixelRect>& lastDrawnRects() const { return lastRects_; }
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
  struct Seen {
    std::uint64_t version;
    Matrix m;
    double alpha;
    Rect box;  // device pixels, whole
  };
  using Frame = std::unordered_map<const DisplayObject*, Seen>;
  Frame last_, now_;
  // This render's device bounds of every drawn subtree (for skipping), and of shadowed objects.
  std::unordered_map<const DisplayObject*, Rect> subtree_;
  std::vector<Rect> shadowed_;
  std::vector<Rect> sampled_;  // device areas of drawing operations a band may not cut
  bool regions_ = true;
  cairo_surface_t* lastTarget_ = nullptr;
  int lastW_ = 0, lastH_ = 0;
  std::int64_t lastArea_ = 0;
  std::vector<PixelRect> lastRects_;
  struct Region;
  Region* clip_ = nullptr;  // while drawing dirty regions only
  Rect collect(const DisplayObject& o, const Matrix& parent, double alpha, double inflate, int w, int h);
  void note(const DisplayObject& o, const Matrix& m, double alpha, Rect box);
  void draw(const DisplayObject& o, cairo_t* cr, double alpha, bool root);
  void drawBody(const DisplayObject& o, cairo_t* cr, double alpha);
  void drawShadowed(const DisplayObject& o, cairo_t* cr, double alpha);
  static void clipToMask(const DisplayObject& masked, const DisplayObject& mask, cairo_t* cr);
};

// Writes a surface as PNG; false on failure.
bool writePng(cairo_surface_t* surface, const std::string& path);

}  // namespace plat
