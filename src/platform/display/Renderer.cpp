#include "platform/display/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/display/Container.h"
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

void Renderer::render(Stage& stage, cairo_surface_t* target) {
  cairo_t* cr = cairo_create(target);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  for (auto& c : stage.children()) draw(*c, cr, 1, false);
  cairo_destroy(cr);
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
