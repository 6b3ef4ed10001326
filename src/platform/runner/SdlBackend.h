#pragma once
#include <functional>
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

// The window: SDL2 video, the stage drawn with cairo at window size, on the real clock. The stage's
// size follows the window's. Renders only when the view changed, and presents only what it redrew.
//
// Paths to the screen (the environment variable APP_WINDOW_PATH chooses one, APP the app's name
// from the run options in capitals; bench/window.sh measures them):
// - "surface" (the default): cairo draws straight into the window's own pixels (SDL's window
//   surface, shared memory with the X server), and only the redrawn rectangles are sent on. No
//   OpenGL is loaded: on a machine without a GPU this is the cheapest path, in time and memory.
// - "software": SDL's software renderer with a streaming texture.
// - "opengl": SDL's default renderer (OpenGL where there is one) with a streaming texture.
// When the window surface cannot take cairo's pixel layout, the software renderer is used.
//
// On X11 a failed request is logged and the run goes on (Xlib's default would end the process from
// inside the call); the window destroyed from outside ends the loop like a close. When the X server
// goes away the run cannot return to the loop: `finish` (the runner's ordered end) runs there and
// the process ends with status 0.
class SdlBackend {
 public:
  SdlBackend(Runtime& rt, Input& input, std::function<void()> finish);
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
  bool direct_ = false;  // drawing into the window surface
  bool quit_ = false;
  bool videoInit_ = false;
  std::function<void()> finish_;
  unsigned long xWindow_ = 0;  // the window's X id, 0 when not on X11
  bool lost_ = false;          // destroyed from outside

  friend struct X11Watch;

  void handle(const SDL_Event& e);
  void render(Stage& stage);
  void syncSize();
  bool openRenderer(bool software, std::string& error);
};

}  // namespace plat
