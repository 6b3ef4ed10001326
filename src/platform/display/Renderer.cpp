#include "platform/display/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/CairoMatrix.h"
#include "platform/display/Container.h"
#include "platform/display/Layouts.h"
#include "platform/display/Picture.h"
#include "platform/display/Stage.h"

namespace plat {

namespace {

void transform(cairo_t* cr, const Matrix& m) {
  const cairo_matrix_t cm = toCairo(m);
  cairo_transform(cr, &cm);
}

// An object squashed to nothing (scale 0) or placed at no number shows nothing. It must not reach
// cairo: a singular transform puts the context in an error state that ends the whole frame.
bool drawable(const Matrix& m) {
  return m.invertible();
}

// Objects that draw something: own content or a visible child that is not a mask.
int drawableParts(const DisplayObject& o) {
  int n = o.contentBounds().empty() ? 0 : 1;
  if (auto* c = dynamic_cast<const Container*>(&o))
    for (auto& ch : c->children())
      if (ch->visible() && !ch->isMask() && ch->alpha() > 0) ++n;
  return n;
}

// Bounds of o (local space) in device pixels under cr, clipped to the current clip.
bool deviceBounds(const DisplayObject& o, cairo_t* cr, double margin, int& x0, int& y0, int& x1, int& y1) {
  Rect b = o.localBounds();
  if (b.empty()) return false;
  Rect d = currentMatrix(cr).mapRect(b);
  if (!std::isfinite(d.x) || !std::isfinite(d.y) || !std::isfinite(d.width) || !std::isfinite(d.height) ||
      !std::isfinite(margin))
    return false;
  double cx0, cy0, cx1, cy1;
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
  cairo_restore(cr);
  x0 = int(std::floor(std::max(d.x - margin, cx0)));
  y0 = int(std::floor(std::max(d.y - margin, cy0)));
  x1 = int(std::ceil(std::min(d.right() + margin, cx1)));
  y1 = int(std::ceil(std::min(d.bottom() + margin, cy1)));
  return x0 < x1 && y0 < y1;
}

// Three box-blur passes over an alpha plane approximate a Gaussian of the given size.
void blurAlpha(std::vector<float>& a, int w, int h, double size) {
  if (!(size > 0)) return;
  int r = int(std::lround(std::min(size, 256.0) / 2));
  if (r == 0) return;
  std::vector<float> tmp(a.size());
  auto pass = [&](bool horizontal) {
    int n = horizontal ? w : h, lines = horizontal ? h : w;
    for (int l = 0; l < lines; ++l) {
      auto at = [&](int i) -> float& { return horizontal ? a[l * w + i] : a[i * w + l]; };
      auto out = [&](int i) -> float& { return horizontal ? tmp[l * w + i] : tmp[i * w + l]; };
      double sum = 0;
      for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < n) ? at(i) : 0;
      for (int i = 0; i < n; ++i) {
        out(i) = float(sum / (2 * r + 1));
        int add = i + r + 1, sub = i - r;
        if (add < n) sum += at(add);
        if (sub >= 0) sum -= at(sub);
      }
    }
    a.swap(tmp);
  };
  for (int k = 0; k < 3; ++k) pass(true), pass(false);
}

}  // namespace

struct Renderer::Region {
  cairo_region_t* r = cairo_region_create();
  ~Region() { cairo_region_destroy(r); }
  // Adds the whole pixels covering b (device pixels) within the w x h surface.
  void add(const Rect& b, int w, int h);
  std::int64_t area() const;
  std::vector<cairo_rectangle_int_t> rectangles() const;
  // Whether b (device pixels) lies wholly outside.
  bool misses(const Rect& b) const;
};

namespace {

cairo_user_data_key_t kDrawnBy;

// Whole device pixels covering b, within the w x h surface.
cairo_rectangle_int_t pixels(const Rect& b, int w, int h) {
  if (b.empty() || !std::isfinite(b.x) || !std::isfinite(b.y) || !std::isfinite(b.width) ||
      !std::isfinite(b.height))
    return {0, 0, 0, 0};
  double x0 = std::max(0.0, std::floor(b.x)), y0 = std::max(0.0, std::floor(b.y));
  double x1 = std::min(double(w), std::ceil(b.right())), y1 = std::min(double(h), std::ceil(b.bottom()));
  if (!(x0 < x1 && y0 < y1)) return {0, 0, 0, 0};
  return {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
}

Rect grown(const Rect& b, double by) {
  return {b.x - by, b.y - by, b.width + 2 * by, b.height + 2 * by};
}

// How far a drop shadow reaches beyond its object, at most.
double shadowMargin(const DropShadow& f) {
  return f.blur + std::abs(f.distance) + 1;
}

// Where the drop shadow of o under m may draw (empty where it cannot be placed).
Rect shadowArea(const DisplayObject& o, const Matrix& m) {
  Rect whole = m.mapRect(o.localBounds());
  double margin = shadowMargin(*o.dropShadow());
  if (whole.empty() || !std::isfinite(margin)) return {};
  return grown(whole, margin + 1);
}

// Only a picture copied opaque at whole pixels draws each pixel the same under a clip that cuts it.
bool copiesPixels(const DisplayObject& o, const Matrix& m) {
  if (auto* p = dynamic_cast<const Picture*>(&o)) return p->copiesPixels(m);
  if (dynamic_cast<const Bitmap*>(&o))
    return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.tx == std::floor(m.tx) &&
           m.ty == std::floor(m.ty);
  return false;
}

bool meets(const cairo_rectangle_int_t& p, const cairo_rectangle_int_t& q) {
  return p.x < q.x + q.width && q.x < p.x + p.width && p.y < q.y + q.height && q.y < p.y + p.height;
}

cairo_rectangle_int_t join(const cairo_rectangle_int_t& p, const cairo_rectangle_int_t& q) {
  int x0 = std::min(p.x, q.x), y0 = std::min(p.y, q.y);
  return {x0, y0, std::max(p.x + p.width, q.x + q.width) - x0, std::max(p.y + p.height, q.y + q.height) - y0};
}

std::int64_t size(const cairo_rectangle_int_t& r) {
  return std::int64_t(r.width) * r.height;
}

Rect intersection(const Rect& p, const Rect& q) {
  double x0 = std::max(p.x, q.x), y0 = std::max(p.y, q.y);
  double x1 = std::min(p.right(), q.right()), y1 = std::min(p.bottom(), q.bottom());
  if (!(x0 < x1 && y0 < y1)) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

bool sameMatrix(const Matrix& p, const Matrix& q) {
  return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty;
}

bool sameRect(const Rect& p, const Rect& q) {
  return p.x == q.x && p.y == q.y && p.width == q.width && p.height == q.height;
}

constexpr std::uint64_t kSeed = 0x6a09e667f3bcc908ull;

std::uint64_t splitmix(std::uint64_t z) {
  z += 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
  return splitmix(h ^ splitmix(v));
}

std::uint64_t bits(double v) {
  v += 0.0;  // -0 as 0
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// A transform up to whole-pixel moves (whole: the move too, rounded off to a millionth).
std::uint64_t matrixKey(const Matrix& m, bool whole) {
  std::uint64_t h = mix(mix(mix(mix(kSeed, bits(m.a)), bits(m.b)), bits(m.c)), bits(m.d));
  if (whole) return mix(mix(h, bits(std::round(m.tx * 1e6))), bits(std::round(m.ty * 1e6)));
  return mix(mix(h, bits(m.tx - std::floor(m.tx))), bits(m.ty - std::floor(m.ty)));
}

}  // namespace

void Renderer::Region::add(const Rect& b, int w, int h) {
  cairo_rectangle_int_t p = pixels(b, w, h);
  if (p.width > 0) cairo_region_union_rectangle(r, &p);
}

std::int64_t Renderer::Region::area() const {
  std::int64_t n = 0;
  for (int i = 0, k = cairo_region_num_rectangles(r); i < k; ++i) {
    cairo_rectangle_int_t p;
    cairo_region_get_rectangle(r, i, &p);
    n += size(p);
  }
  return n;
}

bool Renderer::Region::misses(const Rect& b) const {
  cairo_rectangle_int_t p = pixels(b, 1 << 30, 1 << 30);
  return p.width <= 0 || cairo_region_contains_rectangle(r, &p) == CAIRO_REGION_OVERLAP_OUT;
}

std::vector<cairo_rectangle_int_t> Renderer::Region::rectangles() const {
  std::vector<cairo_rectangle_int_t> rects;
  for (int i = 0, k = cairo_region_num_rectangles(r); i < k; ++i) {
    cairo_rectangle_int_t p;
    cairo_region_get_rectangle(r, i, &p);
    rects.push_back(p);
  }
  return rects;
}

Renderer::Renderer() = default;
Renderer::~Renderer() {
  for (auto& [k, r] : rasters_) cairo_surface_destroy(r.surface), std::free(r.memory.data);
  for (auto& m : spare_) std::free(m.data);
}

void Renderer::note(const DisplayObject& o, const Matrix& m, double alpha, Rect box) {
  auto [it, fresh] = now_.try_emplace(&o, Seen{o.version(), m, alpha, box});
  if (!fresh) it->second.box = it->second.box.united(box);  // a mask shared by several objects
}

// Walks the tree as draw() does, noting every object that draws and its device area, and what a
// cached picture needs: the subtree's drawing signature and bounds. Returns the object's node, or -1.
int Renderer::collect(const DisplayObject& o, const Matrix& parent, double alpha, double inflate,
                      std::uint64_t parentKey) {
  if (!o.visible() || o.isMask()) return -1;
  alpha *= std::min(o.alpha(), 1.0);
  if (!(alpha > 0)) return -1;
  Matrix local = o.localMatrix();
  if (!drawable(local)) return -1;
  const Matrix m = parent * local;
  Node nd;
  nd.o = &o, nd.m = m, nd.alpha = alpha;
  const std::uint64_t maskSig = o.mask() ? noteMask(*o.mask(), m, nd.maskBox) : kSeed;
  const bool shadowed = bool(o.dropShadow());
  double margin = 0;
  if (shadowed) {
    margin = shadowMargin(*o.dropShadow());
    if (!std::isfinite(margin)) margin = 0;
    inflate += margin;
    nd.sub = shadowArea(o, m);  // until the plan
  }
  noteOwn(o, nd, inflate);
  bool costly = !nd.copied || o.mask() || shadowed;
  Rect sub = nd.ink, tight = nd.tight;
  std::uint64_t sig = mix(kSeed, o.contentVersion());
  const std::uint64_t key = matrixKey(m, false);
  if (auto* c = dynamic_cast<const Container*>(&o)) {
    costly = costly || alpha < 1;
    for (int i = 0, n = int(c->children().size()); i < n; ++i) {
      const DisplayObject& ch = *c->children()[i];
      // What draws nothing (hidden, transparent, a mask, squashed) changes nothing here, whatever
      // its version; a mask's changes are in the signature of what it masks.
      int k = collect(ch, m, alpha, inflate, key);
      if (k < 0) continue;
      sig = mix(mix(sig, ch.version()), nodes_[k].sig);
      sub = sub.united(nodes_[k].sub);
      tight = tight.united(nodes_[k].tight);
      costly = costly || nodes_[k].costly;
      nd.kids.emplace_back(i, k);
    }
  }
  if (shadowed && !tight.empty()) tight = grown(tight, margin + 1);
  nd.sub = sub.united(nd.sub);
  nd.tight = tight;
  nd.costly = costly;
  nd.sig = o.mask() ? mix(sig, maskSig) : sig;
  // A layer holds the object without its mask (the mask clips the copy): it keeps while the object
  // moves under its mask by whole pixels.
  carryTrack(o, {mix(mix(nd.sig, o.version()), parentKey), mix(sig, key), matrixKey(m, true), 0, 0, 0, 0});
  subtree_[&o] = nd.sub;
  nodes_.push_back(std::move(nd));
  return int(nodes_.size()) - 1;
}

// Notes the objects of a mask where they stand (its changes show there) and where it lets the
// object under m draw (maskBox); returns the mask's signature: its objects and their places
// relative to that object.
std::uint64_t Renderer::noteMask(const DisplayObject& mask, const Matrix& m, Rect& maskBox) {
  std::uint64_t maskSig = kSeed;
  Matrix toLocal = m.inverted();
  std::vector<std::pair<const DisplayObject*, Matrix>> todo{{&mask, mask.globalMatrix()}};
  while (!todo.empty()) {
    auto [k, km] = todo.back();
    todo.pop_back();
    maskSig = mix(mix(maskSig, k->version()), matrixKey(toLocal * km, true));
    if (!drawable(km)) continue;
    Rect b = km.mapRect(k->inkBounds());
    note(*k, km, 1, b.empty() ? b : grown(b, 1));
    if (!b.empty()) maskBox = maskBox.united(grown(b, 1));
    if (auto* c = dynamic_cast<const Container*>(k))
      for (auto& ch : c->children())
        if (ch->visible()) todo.push_back({ch.get(), km * ch->localMatrix()});
  }
  return maskSig;
}

// The object's own drawing, if any: noted with its area grown by inflate (the shadows above), and
// whether it is copied at whole pixels.
void Renderer::noteOwn(const DisplayObject& o, Node& nd, double inflate) {
  Rect dev = o.deviceInkBounds(nd.m);
  nd.copied = true;
  if (dev.empty()) return;
  Rect b = grown(dev, 1 + inflate);
  note(o, nd.m, nd.alpha, b);
  nd.ink = b;
  nd.tight = grown(dev, 1);
  nd.copied = nd.alpha >= 1 && copiesPixels(o, nd.m);
}

// How long the object has stayed the same, counted on from the last render.
void Renderer::carryTrack(const DisplayObject& o, Track t) {
  if (auto last = track_.find(&o); last != track_.end()) {
    t.age = last->second.age + 1;
    if (last->second.at == t.at) t.stillRenders = last->second.stillRenders + 1;
    if (last->second.place == t.place) t.placeRenders = last->second.placeRenders + 1;
    if (last->second.content == t.content) t.contentRenders = last->second.contentRenders + 1;
  }
  trackNow_[&o] = t;
}

// Renders an object or a run must stay the same before it is drawn from a raster: a run of
// children in place (each change splits and later joins a run, drawing its area anew), and an
// object moving by whole pixels or fading.
constexpr int kSettledRenders = 8, kSteadyRenders = 2;
// All rasters together: at most this many screens of pixels.
constexpr int kBudgetScreens = 4;
// Rectangles redrawn apart in one render, at most (each walks the tree).
constexpr std::size_t kMostAreas = 8;
// Renders between two sweeps of the pictures no object shows.
constexpr std::uint64_t kSweepRenders = 64;

// A cleared ARGB32 surface of w x h on memory of a raster freed before where one is big enough (and
// not more than twice too big): no fresh pages to map and fault in.
cairo_surface_t* Renderer::newRaster(int w, int h, Memory& memory) {
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w);
  const std::size_t bytes = std::size_t(stride) * std::size_t(h);
  auto best = spare_.end();
  for (auto it = spare_.begin(); it != spare_.end(); ++it)
    if (it->bytes >= bytes && it->bytes <= 2 * bytes && (best == spare_.end() || it->bytes < best->bytes)) best = it;
  if (best != spare_.end()) {
    memory = *best;
    spare_.erase(best);
    std::memset(memory.data, 0, bytes);
  } else {
    memory = {static_cast<unsigned char*>(std::calloc(bytes, 1)), bytes, 0};
    if (!memory.data) return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);  // an error surface
  }
  return cairo_image_surface_create_for_data(memory.data, CAIRO_FORMAT_ARGB32, w, h, stride);
}

// A raster's memory is kept for the next one, up to a screen of pixels; what stays unused from one
// sweep to the next is freed then.
void Renderer::freeRaster(Raster& r) {
  if (r.memory.data && cairo_surface_get_reference_count(r.surface) > 1) {
    // Still held elsewhere: its memory goes with its last reference.
    static cairo_user_data_key_t owned;
    cairo_surface_set_user_data(r.surface, &owned, r.memory.data, std::free);
    r.memory.data = nullptr;
  }
  cairo_surface_destroy(r.surface);
  if (!r.memory.data) return;
  r.memory.sweep = renders_ / kSweepRenders;
  spare_.push_back(r.memory);
  std::size_t total = 0;
  for (auto& m : spare_) total += m.bytes;
  const std::size_t most = std::size_t(4) * std::size_t(lastW_) * std::size_t(lastH_);
  while (total > most && !spare_.empty()) {
    auto big = std::max_element(spare_.begin(), spare_.end(), [](auto& p, auto& q) { return p.bytes < q.bytes; });
    total -= big->bytes;
    std::free(big->data);
    spare_.erase(big);
  }
}

// Whether a raster of box (device pixels) may be kept: on the screen, not many times its size, within
// what is left of the budget, which it then takes. A larger box is cut to the screen; such a raster
// then holds for one whole-pixel place only (the key changes with it), and is kept only for what
// stays in place (still).
bool Renderer::fits(Rect& box, std::uint64_t& key, const Matrix& m, bool still, int w, int h) {
  if (box.empty() || !std::isfinite(box.x) || !std::isfinite(box.y) || !std::isfinite(box.width) ||
      !std::isfinite(box.height))
    return false;
  const std::int64_t most = 2 * std::int64_t(w) * h;
  auto area = [](const Rect& r) {
    return (std::ceil(r.right()) - std::floor(r.x)) * (std::ceil(r.bottom()) - std::floor(r.y));
  };
  Rect cut = intersection(box, Rect{0, 0, double(w), double(h)});
  if (cut.empty()) return false;
  if (area(box) > double(most) || box.width > 8192 || box.height > 8192) {
    if (!still) return false;
    box = cut;
    key = mix(mix(mix(key, bits(std::floor(m.tx))), bits(std::floor(m.ty))),
              std::uint64_t(w) << 32 | unsigned(h));
  }
  if (area(box) > double(most) || area(box) > double(budget_)) return false;
  budget_ -= std::int64_t(area(box));
  return true;
}

// Every object of the subtree is drawn from the raster `key`.
void Renderer::fromRaster(int node, std::uint64_t key) {
  const Node& nd = nodes_[node];
  if (auto it = now_.find(nd.o); it != now_.end()) it->second.source = key;
  for (auto& [i, k] : nd.kids) fromRaster(k, key);
}

// An object drawn directly: what it adds to the bands and shadows; its children planned in turn.
void Renderer::plan(int node, int w, int h) {
  const Node& nd = nodes_[node];
  const DisplayObject& o = *nd.o;
  if (!nd.ink.empty() && !nd.copied) sampled_.push_back(nd.ink);
  if (o.dropShadow())
    if (Rect s = shadowArea(o, nd.m); !s.empty()) shadowed_.push_back(s);
  // A group faded as one, or a masked subtree, is one operation over its whole area.
  auto* c = dynamic_cast<const Container*>(&o);
  if (nd.alpha < 1 && c && !o.mask())
    sampled_.push_back(nd.sub);
  else if (o.mask())
    sampled_.push_back(intersection(nd.sub, nd.maskBox));
  if (c) planChildren(o, nd.m, nd.kids, w, h);
}

void Renderer::planChildren(const DisplayObject& parent, const Matrix& parentMatrix, const Kids& kids, int w,
                            int h) {
  auto up = trackNow_.find(&parent);
  const bool parentStill = up == trackNow_.end() || up->second.stillRenders >= kSteadyRenders;  // the stage
  const std::vector<Kept> kept = keptRuns(parent, parentMatrix, kids, parentStill, w, h);  // in order
  std::size_t nextKept = 0;
  for (std::size_t i = 0; i < kids.size();) {
    if (nextKept < kept.size() && kept[nextKept].i == i) {
      const Kept& k = kept[nextKept++];
      keepRun(parent, kids, k.i, k.j, k.key, k.box);
      i = k.j;
      continue;
    }
    const std::size_t end = nextKept < kept.size() ? kept[nextKept].i : kids.size();
    std::size_t j = i;
    while (j < end && settled(kids[j].second) && !layered(kids[j].second)) ++j;
    if (j <= i + 1) {  // one settled child alone keeps its own raster, whole-pixel moves and all
      planSingle(kids[i].second, j == i + 1, w, h);
      ++i;
      continue;
    }
    Rect box;
    bool costly;
    std::uint64_t key = runOf(kids, i, j, box, costly);
    if (costly && fits(box, key, parentMatrix, parentStill, w, h)) {
      keepRun(parent, kids, i, j, key, box);
    } else {
      for (std::size_t k = i; k < j; ++k) planSingle(kids[k].second, true, w, h);
    }
    i = j;
  }
}

// The runs of the last render that hold the same as then stay as they were: a child that changes
// breaks only its own run, and one that settles again makes a run of its own (or with neighbours
// outside any run) instead of joining its old run anew, which would draw all of it again.
std::vector<Renderer::Kept> Renderer::keptRuns(const DisplayObject& parent, const Matrix& parentMatrix,
                                               const Kids& kids, bool parentStill, int w, int h) {
  std::vector<Kept> kept;
  auto prev = lastRuns_.find(&parent);
  if (!caching_ || prev == lastRuns_.end()) return kept;
  std::unordered_map<const DisplayObject*, std::size_t> at;
  for (std::size_t k = 0; k < kids.size(); ++k) at[nodes_[kids[k].second].o] = k;
  std::size_t from = 0;  // kids before this are taken
  for (const Run& r : prev->second) {
    auto a = at.find(r.from), b = at.find(r.to);
    if (a == at.end() || b == at.end() || a->second < from || b->second < a->second) continue;
    std::size_t i = a->second, j = b->second + 1;
    bool still = true;
    for (std::size_t k = i; k < j && still; ++k) still = settled(kids[k].second);
    if (!still) continue;
    Rect box;
    bool costly;
    std::uint64_t key = runOf(kids, i, j, box, costly);
    const std::int64_t budget = budget_;
    if (!fits(box, key, parentMatrix, parentStill, w, h)) continue;
    if (key != r.key) {
      budget_ = budget;
      continue;
    }
    kept.push_back({i, j, key, box});
    from = j;
  }
  return kept;
}

bool Renderer::settled(int node) {
  return caching_ && trackNow_[nodes_[node].o].placeRenders >= kSettledRenders;
}

std::uint64_t Renderer::layerKey(const Node& nd) {
  return mix(mix(trackNow_[nd.o].content, reinterpret_cast<std::uintptr_t>(nd.o)), 1);
}

// Drawn from its own raster on the last render, and holding the same now: it stays so.
bool Renderer::layered(int node) {
  auto it = lastLayers_.find(nodes_[node].o);
  return it != lastLayers_.end() && it->second.base == layerKey(nodes_[node]);
}

// An object gets a raster of its own once its drawing stays: while it moves or fades (its place
// changed since it appeared), when it is alone among children that change, or when it had one.
// One that appears and stays waits to be settled, to be drawn in one raster with its neighbours.
void Renderer::planSingle(int node, bool alone, int w, int h) {
  const Node& nd = nodes_[node];
  const Track& t = trackNow_[nd.o];
  const std::uint64_t base = layerKey(nd);
  std::uint64_t key = base;
  Rect box = nd.tight;
  const bool moved = t.placeRenders < t.age;
  if (caching_ && nd.costly && t.contentRenders >= kSteadyRenders && (alone || moved || layered(node)) &&
      fits(box, key, nd.m, t.stillRenders >= kSteadyRenders, w, h)) {
    layers_[nd.o] = {key, box, base};
    fromRaster(node, key);
    if (nd.o->mask()) sampled_.push_back(intersection(box, nd.maskBox));  // the copy is clipped
  } else {
    plan(node, w, h);
  }
}

// The key and box of a run of kids [i, j), and whether any of it is worth keeping drawn.
std::uint64_t Renderer::runOf(const Kids& kids, std::size_t i, std::size_t j, Rect& box, bool& costly) {
  std::uint64_t key = mix(kSeed, 2);
  box = {}, costly = false;
  for (std::size_t k = i; k < j; ++k) {
    const Node& nd = nodes_[kids[k].second];
    box = box.united(nd.tight);
    costly = costly || nd.costly;
    key = mix(mix(key, trackNow_[nd.o].place), reinterpret_cast<std::uintptr_t>(nd.o));
  }
  return key;
}

// The kids [i, j) are drawn from the raster `key` of box, as a run of the parent's.
void Renderer::keepRun(const DisplayObject& parent, const Kids& kids, std::size_t i, std::size_t j,
                       std::uint64_t key, const Rect& box) {
  runs_[&parent].push_back(
      {kids[i].first, kids[j - 1].first, key, box, nodes_[kids[i].second].o, nodes_[kids[j - 1].second].o});
  for (std::size_t k = i; k < j; ++k) fromRaster(kids[k].second, key);
}

std::int64_t Renderer::cachedBytes() const {
  std::int64_t n = 0;
  for (auto& [k, r] : rasters_)
    n += std::int64_t(cairo_image_surface_get_stride(r.surface)) * cairo_image_surface_get_height(r.surface);
  return n;
}

namespace {

// Grows each rectangle over every operation it meets.
bool growOverOps(std::vector<cairo_rectangle_int_t>& rects, const std::vector<cairo_rectangle_int_t>& ops) {
  bool grew = false;
  for (auto& r : rects)
    for (auto& p : ops)
      if (meets(r, p)) {
        cairo_rectangle_int_t j = join(r, p);
        if (j.x != r.x || j.y != r.y || j.width != r.width || j.height != r.height) r = j, grew = true;
      }
  return grew;
}

// Two rectangles become one where that draws at most a quarter more.
bool joinCheap(std::vector<cairo_rectangle_int_t>& rects) {
  auto cheap = [](const cairo_rectangle_int_t& p, const cairo_rectangle_int_t& q) {
    return (size(join(p, q)) - size(p) - size(q)) * 4 <= size(p) + size(q);
  };
  bool joined = false;
  for (std::size_t i = 0; i < rects.size(); ++i)
    for (std::size_t k = i + 1; k < rects.size();) {
      if (cheap(rects[i], rects[k])) {
        rects[i] = join(rects[i], rects[k]);
        rects[k] = rects.back();
        rects.pop_back();
        k = i + 1, joined = true;
      } else {
        ++k;
      }
    }
  return joined;
}

// Past the most, the two that cost least as one.
bool joinToMost(std::vector<cairo_rectangle_int_t>& rects) {
  bool joined = false;
  while (rects.size() > kMostAreas) {
    std::size_t bi = 0, bk = 1;
    std::int64_t best = 0;
    for (std::size_t i = 0; i < rects.size(); ++i)
      for (std::size_t k = i + 1; k < rects.size(); ++k) {
        std::int64_t more = size(join(rects[i], rects[k])) - size(rects[i]) - size(rects[k]);
        if ((i == 0 && k == 1) || more < best) best = more, bi = i, bk = k;
      }
    rects[bi] = join(rects[bi], rects[bk]);
    rects[bk] = rects.back();
    rects.pop_back();
    joined = true;
  }
  return joined;
}

// The rectangles grown until each holds whole every operation of ops that meets it, joined where
// that draws at most a quarter more, and at most kMostAreas of them.
std::vector<cairo_rectangle_int_t> holdingOps(std::vector<cairo_rectangle_int_t> rects,
                                              const std::vector<cairo_rectangle_int_t>& ops) {
  for (bool grew = true; grew;) {
    grew = growOverOps(rects, ops);
    grew = joinCheap(rects) || grew;
    grew = joinToMost(rects) || grew;
  }
  return rects;
}

// Bands that meet are one band.
std::vector<cairo_rectangle_int_t> joinedBands(std::vector<cairo_rectangle_int_t> bands) {
  std::sort(bands.begin(), bands.end(), [](auto& p, auto& q) { return p.y < q.y; });
  std::vector<cairo_rectangle_int_t> joined;
  for (auto& b : bands)
    if (!joined.empty() && b.y <= joined.back().y + joined.back().height)
      joined.back() = join(joined.back(), b);
    else
      joined.push_back(b);
  return joined;
}

std::int64_t total(const std::vector<cairo_rectangle_int_t>& rects) {
  std::int64_t n = 0;
  for (auto& r : rects) n += size(r);
  return n;
}

}  // namespace

void Renderer::render(Stage& stage, cairo_surface_t* target) {
  const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
  if (++renders_ % kSweepRenders == 0) sweep();
  walk(stage, w, h);
  freeUnusedRasters();
  bool full = !regions_ || stage.fullRedrawWanted() || !holdsLastRender(target, w, h);
  Region dirty;
  if (!full) {
    addChanges(dirty, w, h);
    addWholeShadows(dirty, w, h);
    if (dirty.area() * 10 > std::int64_t(w) * h * 6) full = true;
  }
  const std::vector<cairo_rectangle_int_t> areas =
      full ? std::vector<cairo_rectangle_int_t>{{0, 0, w, h}} : redrawnAreas(dirty, w, h);
  cairo_t* cr = cairo_create(target);
  lastRects_.clear();
  lastArea_ = 0;
  for (auto& r : areas) {
    lastArea_ += size(r);
    lastRects_.push_back({r.x, r.y, r.width, r.height});
    paintArea(stage, cr, r, full);
  }
  cairo_destroy(cr);
  cairo_surface_set_user_data(target, &kDrawnBy, this, nullptr);
  lastTarget_ = target;
  lastW_ = w, lastH_ = h;
  last_.swap(now_);
  stage.clearDirty();
}

// Now and then, the pictures of documents that nothing shows any more (the scenes that left), and
// the spare memory unused since the sweep before.
void Renderer::sweep() {
  Layouts::releaseUnshownRasters();
  std::erase_if(spare_, [&](const Memory& m) {
    if (m.sweep + 1 >= renders_ / kSweepRenders) return false;
    std::free(m.data);
    return true;
  });
}

// What every object of the stage draws and where, and what is drawn from rasters and what directly.
void Renderer::walk(Stage& stage, int w, int h) {
  now_.clear();
  subtree_.clear();
  shadowed_.clear();
  sampled_.clear();
  nodes_.clear();
  roots_.clear();
  trackNow_.clear();
  lastRuns_.swap(runs_);
  runs_.clear();
  lastLayers_.swap(layers_);
  layers_.clear();
  const std::uint64_t rootKey = matrixKey(Matrix{}, false);
  for (int i = 0, n = int(stage.children().size()); i < n; ++i)
    if (int k = collect(*stage.children()[i], Matrix{}, 1, 0, rootKey); k >= 0) roots_.emplace_back(i, k);
  budget_ = kBudgetScreens * std::int64_t(w) * h;
  planChildren(stage, Matrix{}, roots_, w, h);
  track_.swap(trackNow_);
}

// Rasters that no run or layer of this render uses.
void Renderer::freeUnusedRasters() {
  std::unordered_map<std::uint64_t, bool> used;
  for (auto& [o, runs] : runs_)
    for (auto& r : runs) used[r.key] = true;
  for (auto& [o, l] : layers_) used[l.key] = true;
  for (auto it = rasters_.begin(); it != rasters_.end();) {
    if (used.count(it->first)) {
      ++it;
    } else {
      freeRaster(it->second);
      it = rasters_.erase(it);
    }
  }
}

// Whether the target holds what this renderer drew last, at its size.
bool Renderer::holdsLastRender(cairo_surface_t* target, int w, int h) const {
  return target == lastTarget_ && w == lastW_ && h == lastH_ &&
         cairo_surface_get_user_data(target, &kDrawnBy) == this;
}

// The areas of objects that changed, appeared or went: old and new places.
void Renderer::addChanges(Region& dirty, int w, int h) const {
  for (auto& [o, seen] : now_) {
    auto it = last_.find(o);
    if (it == last_.end()) {
      dirty.add(seen.box, w, h);
    } else if (it->second.version != seen.version || it->second.alpha != seen.alpha ||
               !sameMatrix(it->second.m, seen.m) || !sameRect(it->second.box, seen.box) ||
               it->second.source != seen.source) {
      dirty.add(seen.box, w, h);
      dirty.add(it->second.box, w, h);
    }
  }
  for (auto& [o, seen] : last_)
    if (!now_.count(o)) dirty.add(seen.box, w, h);
}

// A shadow is blurred from the whole object: one touched is drawn whole.
void Renderer::addWholeShadows(Region& dirty, int w, int h) const {
  for (bool grew = true; grew;) {
    grew = false;
    for (auto& b : shadowed_) {
      cairo_rectangle_int_t r = pixels(b, w, h);
      if (r.width > 0 && cairo_region_contains_rectangle(dirty.r, &r) == CAIRO_REGION_OVERLAP_PART) {
        cairo_region_union_rectangle(dirty.r, &r);
        grew = true;
      }
    }
  }
}

// Rectangles, each holding whole every drawing operation that meets it (but for copies at whole
// pixels), each drawn on its own under that one rectangle as clip: cairo then draws as in a full
// redraw, and every pixel comes out the same (a cut operation may blend and sample otherwise by a
// level). Rectangles may overlap: each is cleared and drawn whole. Either rectangles grown round the
// changes, or full-width bands of rows, whichever draws fewer pixels.
std::vector<cairo_rectangle_int_t> Renderer::redrawnAreas(const Region& dirty, int w, int h) const {
  std::vector<cairo_rectangle_int_t> dirtyRects = dirty.rectangles();
  std::vector<cairo_rectangle_int_t> ops;
  for (auto& p : sampled_)
    if (cairo_rectangle_int_t r = pixels(p, w, h); r.width > 0) ops.push_back(r);
  std::vector<cairo_rectangle_int_t> areas = holdingOps(dirtyRects, ops);
  for (auto& r : dirtyRects) r.x = 0, r.width = w;
  std::vector<cairo_rectangle_int_t> bands = joinedBands(holdingOps(std::move(dirtyRects), ops));
  if (total(bands) < total(areas)) return bands;
  return areas;
}

// Draws the stage within r (the whole target when full), clipped to it and skipping what lies
// outside it otherwise.
void Renderer::paintArea(Stage& stage, cairo_t* cr, const cairo_rectangle_int_t& r, bool full) {
  Region clip;
  cairo_region_union_rectangle(clip.r, &r);
  cairo_save(cr);
  if (!full) {
    cairo_rectangle(cr, r.x, r.y, r.width, r.height);
    cairo_clip(cr);
    clip_ = &clip;
  }
  // Black below everything, painted by the first drawing unless that is a copy of an opaque
  // raster that covers the whole rectangle.
  blank_ = {r.x, r.y, r.width, r.height, true};
  drawChildren(stage, cr, 1);
  blanked(cr);
  cairo_restore(cr);
  clip_ = nullptr;
}

bool Renderer::renderIfDirty(Stage& stage, cairo_surface_t* target) {
  if (!stage.dirty()) return false;
  render(stage, target);
  return true;
}

void Renderer::drawObject(const DisplayObject& o, cairo_t* cr, bool applyOwnTransform) {
  bool was = building_;
  building_ = true;  // from the objects themselves, not from the rasters of a render
  draw(o, cr, 1, !applyOwnTransform);
  building_ = was;
}

void Renderer::draw(const DisplayObject& o, cairo_t* cr, double alpha, bool root) {
  if (!root) {
    if (!o.visible() || o.isMask()) return;
    alpha *= std::min(o.alpha(), 1.0);
  }
  if (!(alpha > 0)) return;  // transparent, or not a number
  if (!root && !drawable(o.localMatrix())) return;
  if (clip_ && !root) {
    // Drawing dirty regions only: a subtree outside them is skipped.
    auto it = subtree_.find(&o);
    if (it != subtree_.end() && clip_->misses(it->second)) return;
  }
  cairo_save(cr);
  if (!root) transform(cr, o.localMatrix());
  // Under a mask the clip is no longer the rectangle being drawn.
  const int masked = o.mask() && !building_ ? 1 : 0;
  masked_ += masked;
  if (auto it = building_ || root ? layers_.end() : layers_.find(&o); it != layers_.end()) {
    // Drawn with its shadow, unfaded, into its raster; the mask clips the copy.
    if (o.mask()) clipToMask(o, *o.mask(), cr);
    paintRaster(it->second.key, it->second.box, cr, alpha, [&](cairo_t* rc) {
      if (o.dropShadow())
        drawShadowed(o, rc, 1);
      else
        drawBody(o, rc, 1);
    });
  } else {
    if (o.mask()) clipToMask(o, *o.mask(), cr);
    if (o.dropShadow())
      drawShadowed(o, cr, alpha);
    else
      drawBody(o, cr, alpha);
  }
  masked_ -= masked;
  cairo_restore(cr);
}

// Draws into the raster `key` (made on first use, covering box, under the current transform of cr)
// and copies it to the target at whole pixels, at the opacity.
template <class Fn>
void Renderer::paintRaster(std::uint64_t key, const Rect& box, cairo_t* cr, double alpha, Fn&& drawInto) {
  cairo_matrix_t cm;
  cairo_get_matrix(cr, &cm);
  const double ox = std::floor(cm.x0), oy = std::floor(cm.y0);
  auto it = rasters_.find(key);
  if (it == rasters_.end()) {
    const int x0 = int(std::floor(box.x)), y0 = int(std::floor(box.y));
    const int rw = int(std::ceil(box.right())) - x0, rh = int(std::ceil(box.bottom())) - y0;
    Memory memory;
    cairo_surface_t* s = newRaster(std::max(rw, 1), std::max(rh, 1), memory);
    ++rastersDrawn_;
    cairo_t* rc = cairo_create(s);
    cairo_matrix_t rm = cm;
    rm.x0 -= x0, rm.y0 -= y0;
    cairo_set_matrix(rc, &rm);
    bool was = building_;
    Region* clip = clip_;
    building_ = true, clip_ = nullptr;
    drawInto(rc);
    building_ = was, clip_ = clip;
    cairo_destroy(rc);
    cairo_surface_flush(s);
    it = rasters_.emplace(key, Raster{s, int(x0 - ox), int(y0 - oy), memory, {}}).first;
  }
  Raster& r = it->second;
  const int rx = int(ox) + r.dx, ry = int(oy) + r.dy;
  const bool covering = mayCover(alpha) && covers(r, rx, ry);
  if (!covering) blanked(cr);
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, r.surface, rx, ry);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  if (covering) {
    // Opaque over all of it: what it copies is what it would give over black.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cr, blank_.x, blank_.y, blank_.w, blank_.h);
    cairo_fill(cr);
    blank_.pending = false;
  } else if (alpha >= 1) {
    cairo_paint(cr);
  } else {
    cairo_paint_with_alpha(cr, alpha);
  }
  cairo_restore(cr);
}

// Paints the black below the rectangle being drawn, when nothing has yet.
void Renderer::blanked(cairo_t* cr) {
  if (!blank_.pending || building_) return;
  blank_.pending = false;
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_reset_clip(cr);
  cairo_rectangle(cr, blank_.x, blank_.y, blank_.w, blank_.h);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_fill(cr);
  cairo_restore(cr);
}

// Whether a drawing at this opacity may paint the black below by itself: the black is still to be
// painted, and the drawing goes straight onto the target, opaque and unmasked.
bool Renderer::mayCover(double alpha) const {
  return blank_.pending && !building_ && masked_ == 0 && alpha >= 1;
}

// Whether the raster, at (x, y) on the target, is opaque over the whole rectangle being drawn.
bool Renderer::covers(Raster& r, int x, int y) {
  const int x0 = blank_.x - x, x1 = x0 + blank_.w, y0 = blank_.y - y, y1 = y0 + blank_.h;
  if (x0 < 0 || y0 < 0 || x1 > cairo_image_surface_get_width(r.surface) ||
      y1 > cairo_image_surface_get_height(r.surface))
    return false;
  if (!r.opaque) r.opaque = opaqueRows(r.surface);  // once, when first asked
  for (int row = y0; row < y1; ++row)
    if ((*r.opaque)[row].first > x0 || (*r.opaque)[row].second < x1) return false;
  return true;
}

// Each row's longest run of opaque pixels.
std::vector<std::pair<int, int>> Renderer::opaqueRows(cairo_surface_t* s) {
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  std::vector<std::pair<int, int>> rows(std::size_t(std::max(h, 0)), {0, 0});
  if (!data) return rows;
  for (int y = 0; y < h; ++y) {
    const auto* px = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * stride);
    int best = 0, from = 0, x = 0;
    while (x <= w) {
      // Four opaque pixels at a time while they last.
      while (x + 4 <= w && (px[x] & px[x + 1] & px[x + 2] & px[x + 3]) >= 0xFF000000u) x += 4;
      if (x < w && px[x] >= 0xFF000000u) {
        ++x;
        continue;
      }
      if (x - from > best) best = x - from, rows[y] = {from, x};
      from = ++x;
    }
  }
  return rows;
}

void Renderer::drawChildren(const Container& c, cairo_t* cr, double alpha) {
  const auto& ch = c.children();
  auto runs = building_ ? runs_.end() : runs_.find(&c);
  std::size_t next = 0;
  for (int i = 0, n = int(ch.size()); i < n; ++i) {
    if (runs != runs_.end() && next < runs->second.size() && runs->second[next].first == i) {
      const Run& r = runs->second[next++];
      if (!clip_ || !clip_->misses(r.box))
        paintRaster(r.key, r.box, cr, alpha, [&](cairo_t* rc) {
          for (int k = r.first; k <= r.last; ++k) draw(*ch[k], rc, 1, false);
        });
      i = r.last;
      continue;
    }
    draw(*ch[i], cr, alpha, false);
  }
}

void Renderer::drawBody(const DisplayObject& o, cairo_t* cr, double alpha) {
  auto* c = dynamic_cast<const Container*>(&o);
  if (alpha < 1 && c && drawableParts(o) > 1) {
    // Overlapping parts fade as one: draw them into a group as small as the object's bounds.
    int x0, y0, x1, y1;
    if (!deviceBounds(o, cr, 1, x0, y0, x1, y1)) return;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_restore(cr);
    cairo_clip(cr);
    blanked(cr);
    cairo_push_group(cr);
    drawBody(o, cr, 1);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
    return;
  }
  if (!c || !o.contentBounds().empty()) {
    // An opaque picture copied over the whole rectangle paints every pixel of it by itself.
    auto* p = dynamic_cast<const Picture*>(&o);
    if (p && mayCover(alpha)) {
      Rect a = p->opaqueArea(currentMatrix(cr));
      if (!a.empty() && a.x <= blank_.x && a.y <= blank_.y && a.right() >= blank_.x + blank_.w &&
          a.bottom() >= blank_.y + blank_.h)
        blank_.pending = false;
    }
    blanked(cr);
  }
  o.paintContent(cr, alpha, opt_);
  if (c) drawChildren(*c, cr, alpha);
}

void Renderer::drawShadowed(const DisplayObject& o, cairo_t* cr, double alpha) {
  const DropShadow& f = *o.dropShadow();
  double rad = f.angleDeg * M_PI / 180;
  double dx = f.distance * std::cos(rad), dy = f.distance * std::sin(rad);
  if (!std::isfinite(dx) || !std::isfinite(dy)) dx = dy = 0;
  int x0, y0, x1, y1;
  if (!deviceBounds(o, cr, shadowMargin(f), x0, y0, x1, y1)) return;
  blanked(cr);  // before the object is drawn on a surface of its own
  int w = x1 - x0, h = y1 - y0;
  // The object alone, in device pixels.
  cairo_surface_t* body = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* bc = cairo_create(body);
  cairo_matrix_t cm;
  cairo_get_matrix(cr, &cm);
  cm.x0 -= x0, cm.y0 -= y0;
  cairo_set_matrix(bc, &cm);
  drawBody(o, bc, 1);
  cairo_destroy(bc);
  cairo_surface_flush(body);
  // Its alpha, blurred and coloured, is the shadow.
  const int stride = cairo_image_surface_get_stride(body);
  const unsigned char* data = cairo_image_surface_get_data(body);
  std::vector<float> a(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      a[y * w + x] = float(reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] >> 24);
  blurAlpha(a, w, h, f.blur);
  const float strength = float(std::max(0.0, f.strength));
  cairo_surface_t* shadow = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
  cairo_surface_flush(shadow);
  const int sstride = cairo_image_surface_get_stride(shadow);
  unsigned char* sdata = cairo_image_surface_get_data(shadow);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      sdata[y * sstride + x] = (unsigned char)std::clamp(a[y * w + x] * strength + 0.5f, 0.f, 255.f);
  cairo_surface_mark_dirty(shadow);

  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_source_rgba(cr, (f.color >> 16 & 255) / 255.0, (f.color >> 8 & 255) / 255.0,
                        (f.color & 255) / 255.0, alpha * std::clamp(f.alpha, 0.0, 1.0));
  cairo_mask_surface(cr, shadow, x0 + dx, y0 + dy);
  cairo_set_source_surface(cr, body, x0, y0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
  cairo_surface_destroy(shadow);
  cairo_surface_destroy(body);
}

void Renderer::clipToMask(const DisplayObject& masked, const DisplayObject& mask, cairo_t* cr) {
  // The mask stands in its own place in the tree: reach it from the masked object's space.
  Matrix rel = masked.globalMatrix().inverted() * mask.globalMatrix();
  cairo_new_path(cr);
  std::vector<std::pair<const DisplayObject*, Matrix>> todo{{&mask, rel}};
  while (!todo.empty()) {
    auto [o, m] = todo.back();
    todo.pop_back();
    if (!drawable(m)) continue;
    cairo_save(cr);
    transform(cr, m);
    o->appendClipPath(cr);
    cairo_restore(cr);
    if (auto* c = dynamic_cast<const Container*>(o))
      for (auto& ch : c->children())
        if (ch->visible()) todo.push_back({ch.get(), m * ch->localMatrix()});
  }
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  cairo_clip(cr);
}

bool writePng(cairo_surface_t* surface, const std::string& path) {
  return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace plat
