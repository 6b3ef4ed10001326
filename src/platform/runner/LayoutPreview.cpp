/*
 * Renders one frame of a layout symbol through a temporary stage, without a runtime or window; a
 * non-positive size also gives nullptr.
 */
#include "platform/runner/LayoutPreview.h"

#include <cairo.h>

#include "platform/display/Layouts.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"

namespace plat {

cairo_surface_t* LayoutPreview::render(const std::string& symbol, int frame, int w, int h) {
  auto clip = Layouts::createClip(symbol);
  if (!clip || w <= 0 || h <= 0) return nullptr;
  clip->gotoAndStop(frame);
  // 1536 by 1024 is exactly 1.5 and so counts as wide: the scales are 1536 / 1280 = 1.2 and 1024 /
  // 800 = 1.28.
  bool wide = double(w) / h >= 1.5;
  double logicalW = wide ? 1280 : 1024, logicalH = wide ? 800 : 768;
  auto stage = std::make_shared<Stage>();
  stage->setSize(w, h);
  auto root = std::make_shared<Container>();
  root->setScaleX(w / logicalW);
  root->setScaleY(h / logicalH);
  stage->addChild(root);
  root->addChild(clip);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  Renderer().render(*stage, s);
  cairo_surface_flush(s);
  return s;
}

}  // namespace plat
