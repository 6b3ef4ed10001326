#pragma once
#include <string>

#include "platform/display/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace plat {

class Runtime;
class Input;
struct RunOptions;

// The window: SDL2 video, the stage drawn with cairo at window size into a streaming texture, on the
// real clock. The stage's size follows the window's. Renders only when the view changed.
class SdlBackend {
 public:
  SdlBackend(Runtime& rt, Input& input);
  ~SdlBackend();
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // Opens the window (size and full screen from the options); false with `error` set on failure.
  bool open(const RunOptions& options, std::string& error);
  // Runs the loop until the window is closed, the back key is not handled or a quit is requested.
  void run();

 private:
  Runtime& rt_;
  Input& input_;
  Renderer renderer_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  cairo_surface_t* surface_ = nullptr;
  bool quit_ = false;
  bool videoInit_ = false;

  void handle(const SDL_Event& e);
  void render(Stage& stage);
  void syncSize();
};

}  // namespace plat
