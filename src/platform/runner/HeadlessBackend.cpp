/*
 * Draws the stage into a cairo image instead of a window. The constructor installs render() as the
 * runtime's renderer; shot() forces a render if needed and saves the image.
 */
#include "platform/runner/HeadlessBackend.h"

#include <cairo.h>

#include "platform/runner/App.h"
#include "platform/time/Runtime.h"

namespace plat {

HeadlessBackend::HeadlessBackend(Runtime& rt) : rt_(rt) {
  rt_.setRenderer([this](Stage& s) { render(s); });
}

HeadlessBackend::~HeadlessBackend() {
  // The renderer captured `this`, so it is taken out before the surface goes.
  rt_.setRenderer(nullptr);
  if (surface_) cairo_surface_destroy(surface_);
}

void HeadlessBackend::render(Stage& stage) {
  int w = stage.stageWidth(), h = stage.stageHeight();
  // The image is reused until the stage's size changes.
  if (!surface_ || cairo_image_surface_get_width(surface_) != w ||
      cairo_image_surface_get_height(surface_) != h) {
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  }
  renderer_.render(stage, surface_);
  cairo_surface_flush(surface_);
  framePresented();
}

bool HeadlessBackend::shot(const std::string& path) {
  if (!surface_ || rt_.stage().dirty()) rt_.renderNow();
  return surface_ && writePng(surface_, path);
}

}  // namespace plat
