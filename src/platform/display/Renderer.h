#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/display/DisplayObject.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;
typedef struct _cairo_rectangle_int cairo_rectangle_int_t;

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
//
// Cached pictures: what has stayed the same for a few renders is drawn once into a device-pixel
// raster and copied from it afterwards, at whole pixels: a run of neighbouring children that keep
// their drawing and their place in their parent (a static layer), or one object whose own drawing
// stays while it moves by whole pixels or fades. A raster is keyed by the drawing of what it holds
// (versions of the drawn subtree, masks) and by the device transform up to whole pixels. Runs and
// rasters of the last render that still hold the same are kept as they were: a child that changes
// breaks only its own run, and once it settles again it gets a raster of its own rather than
// joining its neighbours' anew. A raster that no object of this render uses is freed (its memory
// kept for the next one), and all of them together stay within a budget.
//
// Each redrawn rectangle is painted black first, unless its first drawing covers it opaque (a copy
// of a raster opaque there, or an opaque picture copied pixel for pixel).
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
  // Off: every object is drawn from its own drawing on every render, and no raster is kept.
  void setCaching(bool on) { caching_ = on; }
  // The rasters kept after the last render: how many and their bytes.
  int cachedRasters() const { return int(rasters_.size()); }
  std::int64_t cachedBytes() const;
  // Rasters drawn (made or redrawn) since the renderer was made.
  std::uint64_t rastersDrawn() const { return rastersDrawn_; }

 private:
  PaintOptions opt_;
  using Kids = std::vector<std::pair<int, int>>;  // (index among the children, node) of drawn children
  struct Seen {
    std::uint64_t version;
    Matrix m;
    double alpha;
    Rect box;                  // device pixels, whole
    std::uint64_t source = 0;  // the raster it is drawn from (0: drawn directly)
  };
  // One drawn object of this render.
  struct Node {
    const DisplayObject* o;
    Matrix m;               // device transform
    double alpha;           // with the parents'
    Rect ink, sub, tight;   // own noted area; subtree (with shadows above); subtree for a raster
    bool copied = false;    // own content copied at whole pixels (or none)
    bool costly = false;    // something in the subtree is worth keeping drawn
    std::uint64_t sig = 0;  // the drawing of the subtree, placement of the object itself aside
    Rect maskBox;           // where its mask lets it draw
    Kids kids;
  };
  // How long an object stays the same: its drawing and place in its parent, its drawing alone, and
  // its place on the screen.
  struct Track {
    std::uint64_t place, content, at;  // at: the device transform, whole-pixel moves too
    int placeRenders, contentRenders, stillRenders, age;
  };
  struct Memory {
    unsigned char* data = nullptr;
    std::size_t bytes = 0;
    std::uint64_t sweep = 0;  // when it was freed (spare memory)
  };
  struct Raster {
    cairo_surface_t* surface;
    int dx, dy;  // offset from the whole-pixel part of the device origin it was drawn under
    Memory memory;
    std::optional<std::vector<std::pair<int, int>>> opaque;  // each row's longest opaque run [from, to)
  };
  std::vector<Memory> spare_;  // memory of freed rasters, for the next ones
  cairo_surface_t* newRaster(int w, int h, Memory& memory);
  void freeRaster(Raster& r);
  struct Run {
    int first, last;  // children indices
    std::uint64_t key;
    Rect box;
    const DisplayObject *from, *to;  // the first and the last child
  };
  struct Layer {
    std::uint64_t key;
    Rect box;
    std::uint64_t base;  // the key before fits() cut it to the screen
  };
  std::vector<Node> nodes_;
  Kids roots_;  // the stage's drawn children
  std::unordered_map<const DisplayObject*, Track> track_, trackNow_;
  std::unordered_map<std::uint64_t, Raster> rasters_;
  std::unordered_map<const DisplayObject*, std::vector<Run>> runs_, lastRuns_;
  std::unordered_map<const DisplayObject*, Layer> layers_, lastLayers_;
  bool caching_ = true, building_ = false;
  std::int64_t budget_ = 0;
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
  std::uint64_t renders_ = 0, rastersDrawn_ = 0;
  std::vector<PixelRect> lastRects_;
  struct Region;
  Region* clip_ = nullptr;  // while drawing dirty regions only
  // The rectangle being drawn, and whether its black is still to be painted.
  struct Blank {
    int x = 0, y = 0, w = 0, h = 0;
    bool pending = false;
  } blank_;
  int masked_ = 0;  // masks clipping the target now
  // The steps of render().
  void sweep();
  void walk(Stage& stage, int w, int h);
  void freeUnusedRasters();
  bool holdsLastRender(cairo_surface_t* target, int w, int h) const;
  void addChanges(Region& dirty, int w, int h) const;
  void addWholeShadows(Region& dirty, int w, int h) const;
  std::vector<cairo_rectangle_int_t> redrawnAreas(const Region& dirty, int w, int h) const;
  void paintArea(Stage& stage, cairo_t* cr, const cairo_rectangle_int_t& r, bool full);
  void blanked(cairo_t* cr);
  bool mayCover(double alpha) const;
  bool covers(Raster& r, int x, int y);
  static std::vector<std::pair<int, int>> opaqueRows(cairo_surface_t* s);
  int collect(const DisplayObject& o, const Matrix& parent, double alpha, double inflate,
              std::uint64_t parentKey);
  std::uint64_t noteMask(const DisplayObject& mask, const Matrix& m, Rect& maskBox);
  void noteOwn(const DisplayObject& o, Node& nd, double inflate);
  void carryTrack(const DisplayObject& o, Track t);
  void note(const DisplayObject& o, const Matrix& m, double alpha, Rect box);
  void plan(int node, int w, int h);
  void planChildren(const DisplayObject& parent, const Matrix& parentMatrix, const Kids& kids, int w, int h);
  // A run of the last render that stays: kids [i, j).
  struct Kept {
    std::size_t i, j;
    std::uint64_t key;
    Rect box;
  };
  std::vector<Kept> keptRuns(const DisplayObject& parent, const Matrix& parentMatrix, const Kids& kids,
                             bool parentStill, int w, int h);
  bool settled(int node);
  std::uint64_t layerKey(const Node& nd);
  bool layered(int node);
  void planSingle(int node, bool alone, int w, int h);
  std::uint64_t runOf(const Kids& kids, std::size_t i, std::size_t j, Rect& box, bool& costly);
  void keepRun(const DisplayObject& parent, const Kids& kids, std::size_t i, std::size_t j, std::uint64_t key,
               const Rect& box);
  bool fits(Rect& box, std::uint64_t& key, const Matrix& m, bool still, int w, int h);
  void fromRaster(int node, std::uint64_t key);
  void draw(const DisplayObject& o, cairo_t* cr, double alpha, bool root);
  void drawBody(const DisplayObject& o, cairo_t* cr, double alpha);
  void drawChildren(const Container& c, cairo_t* cr, double alpha);
  template <class Fn>
  void paintRaster(std::uint64_t key, const Rect& box, cairo_t* cr, double alpha, Fn&& drawInto);
  void drawShadowed(const DisplayObject& o, cairo_t* cr, double alpha);
  static void clipToMask(const DisplayObject& masked, const DisplayObject& mask, cairo_t* cr);
};

// Writes a surface as PNG; false on failure.
bool writePng(cairo_surface_t* surface, const std::string& path);

}  // namespace plat
