/*
 * Clears the target to black, then walks the display tree depth first, painting each object before
 * its children, so later siblings cover earlier ones.
 */
#include "platform/Renderer.h"

#include <cairo.h>

#include "platform/Container.h"
#include "platform/Stage.h"

namespace plat {

void Renderer::render(Stage& stage, cairo_surface_t* target) {
  cairo_t* cr = cairo_create(target);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  for (auto& c : stage.children()) drawObject(*c, cr);
  cairo_destroy(cr);
  stage.clearDirty();
}

void Renderer::drawObject(const DisplayObject& o, cairo_t* cr) {
  if (!o.visible() || o.alpha() <= 0) return;
  cairo_save(cr);
  Matrix m = o.localMatrix();
  cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.tx, m.ty};
  cairo_transform(cr, &cm);
  bool group = o.alpha() < 1;
  // Children join the group, so the subtree fades as one picture: at alpha 0.5 an opaque child
  // still hides its parent, and the result is then halved.
  if (group) cairo_push_group(cr);
  o.drawContent(cr);
  if (auto* c = dynamic_cast<const Container*>(&o))
    for (auto& ch : c->children()) drawObject(*ch, cr);
  if (group) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, o.alpha());
  }
  cairo_restore(cr);
}

bool writePng(cairo_surface_t* surface, const std::string& path) {
  return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace plat
