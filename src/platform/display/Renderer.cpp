#include "platform/display/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/Container.h"
#include "platform/display/Picture.h"
#include "platform/display/Stage.h"

namespace plat {

namespace {

void transform(cairo_t* cr, const Matrix& m) {
  cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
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
  cairo_matrix_t cm;
  cairo_get_matrix(cr, &cm);
  Matrix m{cm.xx, cm.yx, cm.xy, cm.yy, cm.x0, cm.y0};
  Rect d = m.mapRect(b);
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

bool sameMatrix(const Matrix& p, const Matrix& q) {
  return p.a == q.a && p.b == q.b && p.c == q.c && p.d == q.d && p.tx == q.tx && p.ty == q.ty;
}

bool sameRect(const Rect& p, const Rect& q) {
  return p.x == q.x && p.y == q.y && p.width == q.width && p.height == q.height;
}

}  // namespace

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

void Renderer::note(const DisplayObject& o, const Matrix& m, double alpha, Rect box) {
  auto [it, fresh] = now_.try_emplace(&o, Seen{o.version(), m, alpha, box});
  if (!fresh) it->second.box = it->second.box.united(box);  // a mask shared by several objects
}

// Walks the tree as draw() does, noting every object that draws and its device area; returns the
// device bounds of the subtree.
Rect Renderer::collect(const DisplayObject& o, const Matrix& parent, double alpha, double inflate, int w,
                       int h) {
  if (!o.visible() || o.isMask()) return {};
  alpha *= std::min(o.alpha(), 1.0);
  if (!(alpha > 0)) return {};
  Matrix local = o.localMatrix();
  if (!drawable(local)) return {};
  Matrix m = parent * local;
  Rect sub;
  if (const auto& mask = o.mask()) {
    // What the mask covers, in its own place; its changes show there.
    std::vector<std::pair<const DisplayObject*, Matrix>> todo{{mask.get(), mask->globalMatrix()}};
    while (!todo.empty()) {
      auto [k, km] = todo.back();
      todo.pop_back();
      if (!drawable(km)) continue;
      Rect b = km.mapRect(k->inkBounds());
      note(*k, km, 1, b.empty() ? b : grown(b, 1));
      if (auto* c = dynamic_cast<const Container*>(k))
        for (auto& ch : c->children())
          if (ch->visible()) todo.push_back({ch.get(), km * ch->localMatrix()});
    }
  }
  if (const auto& f = o.dropShadow()) {
    double margin = f->blur + std::abs(f->distance) + 1;
    if (std::isfinite(margin)) {
      inflate += margin;
      Rect whole = m.mapRect(o.localBounds());
      if (!whole.empty()) shadowed_.push_back(grown(whole, margin + 1));
    }
  }
  Rect ink = o.inkBounds();
  if (!ink.empty()) {
    Rect b = grown(m.mapRect(ink), 1 + inflate);
    note(o, m, alpha, b);
    sub = b;
    // Only a picture copied opaque at whole pixels draws each pixel the same under a clip that cuts it.
    bool copied = false;
    if (alpha >= 1) {
      if (auto* p = dynamic_cast<const Picture*>(&o))
        copied = p->copiesPixels(m);
      else if (dynamic_cast<const Bitmap*>(&o))
        copied = m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.tx == std::floor(m.tx) && m.ty == std::floor(m.ty);
    }
    if (!copied) sampled_.push_back(b);
  }
  if (auto* c = dynamic_cast<const Container*>(&o))
    for (auto& ch : c->children()) sub = sub.united(collect(*ch, m, alpha, inflate, w, h));
  // A group faded as one, or a masked subtree, is one operation over its whole area.
  if ((alpha < 1 && dynamic_cast<const Container*>(&o)) || o.mask()) sampled_.push_back(sub);
  subtree_[&o] = sub;
  return sub;
}

void Renderer::render(Stage& stage, cairo_surface_t* target) {
  const int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
  now_.clear();
  subtree_.clear();
  shadowed_.clear();
  sampled_.clear();
  for (auto& c : stage.children()) collect(*c, Matrix{}, 1, 0, w, h);

  bool full = !regions_ || stage.fullRedrawWanted() || target != lastTarget_ || w != lastW_ || h != lastH_ ||
              cairo_surface_get_user_data(target, &kDrawnBy) != this;
  Region dirty;
  if (!full) {
    auto add = [&](const Rect& b) {
      cairo_rectangle_int_t r = pixels(b, w, h);
      if (r.width > 0) cairo_region_union_rectangle(dirty.r, &r);
    };
    for (auto& [o, seen] : now_) {
      auto it = last_.find(o);
      if (it == last_.end()) {
        add(seen.box);
      } else if (it->second.version != seen.version || it->second.alpha != seen.alpha ||
                 !sameMatrix(it->second.m, seen.m) || !sameRect(it->second.box, seen.box)) {
        add(seen.box);
        add(it->second.box);
      }
    }
    for (auto& [o, seen] : last_)
      if (!now_.count(o)) add(seen.box);
    // A shadow is blurred from the whole object: one touched is drawn whole.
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
    std::int64_t area = 0;
    for (int i = 0, n = cairo_region_num_rectangles(dirty.r); i < n; ++i) {
      cairo_rectangle_int_t r;
      cairo_region_get_rectangle(dirty.r, i, &r);
      area += std::int64_t(r.width) * r.height;
    }
    if (area * 10 > std::int64_t(w) * h * 6) full = true;
  }

  cairo_t* cr = cairo_create(target);
  lastRects_.clear();
  if (full) {
    lastArea_ = std::int64_t(w) * h;
    lastRects_.push_back({0, 0, w, h});
  } else {
    lastArea_ = 0;
    // Full-width bands of rows, each holding whole every drawing operation that meets it (but for
    // pictures copied at whole pixels): cairo then draws without a clip, as in a full redraw, and
    // every pixel comes out the same (a cut operation may blend and sample otherwise by a level).
    std::vector<std::pair<int, int>> rows;
    for (int i = 0, n = cairo_region_num_rectangles(dirty.r); i < n; ++i) {
      cairo_rectangle_int_t r;
      cairo_region_get_rectangle(dirty.r, i, &r);
      rows.emplace_back(r.y, r.y + r.height);
    }
    std::vector<std::pair<int, int>> bands;
    for (bool grew = true; grew;) {
      grew = false;
      std::sort(rows.begin(), rows.end());
      bands.clear();
      for (std::size_t i = 0; i < rows.size();) {
        int y0 = rows[i].first, y1 = rows[i].second;
        for (++i; i < rows.size() && rows[i].first <= y1; ++i) y1 = std::max(y1, rows[i].second);
        bands.emplace_back(y0, y1);
      }
      for (auto& band : bands)
        for (auto& p : sampled_) {
          cairo_rectangle_int_t r = pixels(p, w, h);
          if (r.width <= 0 || r.y >= band.second || r.y + r.height <= band.first) continue;
          if (r.y < band.first) band.first = r.y, grew = true;
          if (r.y + r.height > band.second) band.second = r.y + r.height, grew = true;
        }
      rows = bands;
    }
    Region clip;
    for (auto& [y0, y1] : bands) {
      cairo_rectangle_int_t r{0, y0, w, y1 - y0};
      cairo_region_union_rectangle(clip.r, &r);
      cairo_rectangle(cr, r.x, r.y, r.width, r.height);
      lastArea_ += std::int64_t(r.width) * r.height;
      lastRects_.push_back({r.x, r.y, r.width, r.height});
    }
    std::swap(dirty.r, clip.r);
    cairo_clip(cr);
    clip_ = &dirty;
  }
  if (full || lastArea_ > 0) {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    for (auto& c : stage.children()) draw(*c, cr, 1, false);
  }
  clip_ = nullptr;
  cairo_destroy(cr);
  cairo_surface_set_user_data(target, &kDrawnBy, this, nullptr);
  lastTarget_ = target;
  lastW_ = w, lastH_ = h;
  last_.swap(now_);
  stage.clearDirty();
}

bool Renderer::renderIfDirty(Stage& stage, cairo_surface_t* target) {
  if (!stage.dirty()) return false;
  render(stage, target);
  return true;
}

void Renderer::drawObject(const DisplayObject& o, cairo_t* cr, bool applyOwnTransform) {
  draw(o, cr, 1, !applyOwnTransform);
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
    if (it != subtree_.end()) {
      cairo_rectangle_int_t r = pixels(it->second, 1 << 30, 1 << 30);
      if (r.width <= 0 || cairo_region_contains_rectangle(clip_->r, &r) == CAIRO_REGION_OVERLAP_OUT) return;
    }
  }
  cairo_save(cr);
  if (!root) transform(cr, o.localMatrix());
  if (o.mask()) clipToMask(o, *o.mask(), cr);
  if (o.dropShadow())
    drawShadowed(o, cr, alpha);
  else
    drawBody(o, cr, alpha);
  cairo_restore(cr);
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
    cairo_push_group(cr);
    drawBody(o, cr, 1);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
    return;
  }
  o.paintContent(cr, alpha, opt_);
  if (c)
    for (auto& ch : c->children()) draw(*ch, cr, alpha, false);
}

void Renderer::drawShadowed(const DisplayObject& o, cairo_t* cr, double alpha) {
  const DropShadow& f = *o.dropShadow();
  double rad = f.angleDeg * M_PI / 180;
  double dx = f.distance * std::cos(rad), dy = f.distance * std::sin(rad);
  if (!std::isfinite(dx) || !std::isfinite(dy)) dx = dy = 0;
  int x0, y0, x1, y1;
  if (!deviceBounds(o, cr, f.blur + std::abs(f.distance) + 1, x0, y0, x1, y1)) return;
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
