#pragma once
#include <string>

#include "platform/core/EventDispatcher.h"
#include "platform/display/Renderer.h"

namespace plat {

class Runtime;

// No window, no SDL: renders the stage into an image of the stage's size when it changed, and keeps
// the last image for screenshots. The runtime should run on a manual clock.
class HeadlessBackend {
 public:
  explicit HeadlessBackend(Runtime& rt);
  ~HeadlessBackend();
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  // The last rendered image (nullptr before the first render).
  cairo_surface_t* surface() const { return surface_; }
  // Renders when the view changed since the last render, then writes the image as PNG.
  bool shot(const std::string& path);
  const Renderer& renderer() const { return renderer_; }

 private:
  Runtime& rt_;
  Renderer renderer_;
  cairo_surface_t* surface_ = nullptr;
  void render(Stage& stage);
};

}  // namespace plat
