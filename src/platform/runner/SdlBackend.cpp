#include "platform/runner/SdlBackend.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <cairo.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/Trace.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/runner/App.h"
#include "platform/runner/RunOptions.h"
#include "platform/time/Runtime.h"

namespace plat {

// What Xlib reports to the open window (its handlers take no context).
struct X11Watch {
  static inline SdlBackend* window = nullptr;
  static inline Display* display = nullptr;
  static inline int (*sync)(Display*, Bool) = nullptr;
  static inline bool ending = false;

  // Xlib's default handler ends the process with exit() on any failed request (as when the window
  // was destroyed from outside and SDL still talks to it): static destructors would then run under
  // the live loop. A failure is logged instead; one about the window itself means it is gone.
  static int onError(Display*, XErrorEvent* e) {
    const bool aboutWindow = window && window->xWindow_ && e->resourceid == window->xWindow_ &&
                             (e->error_code == BadWindow || e->error_code == BadDrawable);
    if (aboutWindow && window->lost_) return 0;  // what SDL still asks of the gone window
    trace("x error: request " + std::to_string(e->request_code) + "." + std::to_string(e->minor_code) +
          " failed with code " + std::to_string(e->error_code));
    if (aboutWindow) lost(*window);
    return 0;
  }

  // The X server went away. Xlib ends the process once this returns, so the run ends here, in its
  // order (the app leaves the stage, sounds and stores stop), and the process leaves without the
  // destructors, which would talk to the gone server.
  static int onDisplayLost(Display*) {
    if (!ending) {
      ending = true;
      trace("display lost: the X server went away");
      Device::setWindow(nullptr);
      if (window && window->finish_) window->finish_();
    }
    std::fflush(nullptr);
    std::_Exit(0);
  }

  // The window destroyed from outside: SDL 2.26 does not report it, X does (as a DestroyNotify,
  // seen through SDL's system events, which are dropped here before they reach the queue).
  static int filter(void*, SDL_Event* e) {
    if (e->type != SDL_SYSWMEVENT) return 1;
    const SDL_SysWMmsg* m = e->syswm.msg;
    if (window && m && m->subsystem == SDL_SYSWM_X11 && m->msg.x11.event.type == DestroyNotify &&
        m->msg.x11.event.xdestroywindow.window == window->xWindow_)
      lost(*window);
    return 0;
  }

  static void lost(SdlBackend& b) {
    if (!b.lost_) trace("window lost: the window was destroyed");
    b.lost_ = b.quit_ = true;
  }

  static void watch(SdlBackend& b) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(b.window_, &info) || info.subsystem != SDL_SYSWM_X11) return;
    void* x11 = SDL_LoadObject("libX11.so.6");  // already loaded by SDL
    if (!x11) return;
    auto setError = reinterpret_cast<XErrorHandler (*)(XErrorHandler)>(SDL_LoadFunction(x11, "XSetErrorHandler"));
    auto setIOError =
        reinterpret_cast<XIOErrorHandler (*)(XIOErrorHandler)>(SDL_LoadFunction(x11, "XSetIOErrorHandler"));
    sync = reinterpret_cast<int (*)(Display*, Bool)>(SDL_LoadFunction(x11, "XSync"));
    if (!setError || !setIOError || !sync) return;
    b.xWindow_ = info.info.x11.window;
    display = info.info.x11.display;
    window = &b;
    setError(onError);
    setIOError(onDisplayLost);
    SDL_SetEventFilter(filter, nullptr);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  }

  // After the window is destroyed: the failures still due come in now, through the handler above
  // (SDL puts Xlib's default back before it closes the display).
  static void unwatch(SdlBackend& b) {
    if (window != &b) return;
    sync(display, False);
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    SDL_SetEventFilter(nullptr, nullptr);
    window = nullptr;
    display = nullptr;
  }
};

namespace {
// The environment variable that chooses the path to the screen: the app's name in capitals (other
// than letters and digits as '_'), then "_WINDOW_PATH".
std::string windowPathVariable(const std::string& appName) {
  std::string v;
  for (unsigned char c : appName) v += std::isalnum(c) ? char(std::toupper(c)) : '_';
  return v + "_WINDOW_PATH";
}
}  // namespace

SdlBackend::SdlBackend(Runtime& rt, Input& input, std::function<void()> finish)
    : rt_(rt), input_(input), finish_(std::move(finish)) {}

SdlBackend::~SdlBackend() {
  rt_.setRenderer(nullptr);
  Device::setWindow(nullptr);
  if (surface_) cairo_surface_destroy(surface_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (window_) SDL_DestroyWindow(window_);
  X11Watch::unwatch(*this);
  // SDL's own end of X would still wake the lost window through its second connection, after it
  // has put Xlib's default handler back (which ends the process on that failure): it is left to
  // the process's end.
  if (videoInit_ && !lost_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlBackend::open(const RunOptions& o, std::string& error) {
  const std::string instead = "Start it in a desktop session, or run it headless with --headless --script FILE (" +
                              o.app.name + " --help lists the options)";
  auto set = [](const char* name) { return std::getenv(name) && *std::getenv(name); };
  if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) {
    error = "no display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY is set.\n" + instead;
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start video: ") + SDL_GetError() + ".\n" + instead;
    return false;
  }
  videoInit_ = true;
  Uint32 flags = SDL_WINDOW_RESIZABLE | (o.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_ = SDL_CreateWindow(o.app.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                             o.height, flags);
  if (!window_) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return false;
  }
  Device::setWindow(window_);
  X11Watch::watch(*this);
  const char* path = std::getenv(windowPathVariable(o.app.name).c_str());
  std::string want = path && *path ? path : "surface";
  if (want == "surface") {
    // SDL's own window framebuffer, not one emulated through a renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* ws = SDL_GetWindowSurface(window_);
    direct_ = ws && ws->format->BytesPerPixel == 4 && ws->format->Rmask == 0x00ff0000 &&
              ws->format->Gmask == 0x0000ff00 && ws->format->Bmask == 0x000000ff;
  }
  if (!direct_ && !openRenderer(want != "opengl", error)) return false;
  rt_.setRenderer([this](Stage& s) { render(s); });
  syncSize();
  return true;
}

bool SdlBackend::openRenderer(bool software, std::string& error) {
  sdlRenderer_ = SDL_CreateRenderer(window_, -1, software ? SDL_RENDERER_SOFTWARE : 0);
  if (!sdlRenderer_) {
    error = std::string("cannot create a renderer: ") + SDL_GetError();
    return false;
  }
  return true;
}

// Matches the stage, the cairo image and the texture to the window's size.
void SdlBackend::syncSize() {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  w = std::max(w, 1), h = std::max(h, 1);
  if (direct_) {
    // The window surface is made anew on a resize; cairo draws into its pixels.
    SDL_Surface* ws = SDL_GetWindowSurface(window_);
    if (ws && (!surface_ || cairo_image_surface_get_data(surface_) != ws->pixels ||
               cairo_image_surface_get_width(surface_) != ws->w ||
               cairo_image_surface_get_height(surface_) != ws->h)) {
      if (surface_) cairo_surface_destroy(surface_);
      surface_ = cairo_image_surface_create_for_data(static_cast<unsigned char*>(ws->pixels), CAIRO_FORMAT_RGB24,
                                                     ws->w, ws->h, ws->pitch);
    }
    rt_.stage().markDirty();
    rt_.stage().setSize(ws ? ws->w : w, ws ? ws->h : h);
    return;
  }
  if (!surface_ || cairo_image_surface_get_width(surface_) != w ||
      cairo_image_surface_get_height(surface_) != h) {
    if (surface_) cairo_surface_destroy(surface_);
    if (texture_) SDL_DestroyTexture(texture_);
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    texture_ = SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  }
  rt_.stage().markDirty();
  rt_.stage().setSize(w, h);
}

void SdlBackend::render(Stage& stage) {
  if (direct_) {
    SDL_Surface* ws = SDL_GetWindowSurface(window_);
    if (!ws || !surface_ || cairo_image_surface_get_data(surface_) != ws->pixels) syncSize();
    if (!surface_) return;
    renderer_.render(stage, surface_);
    cairo_surface_flush(surface_);
    const auto& drawn = renderer_.lastDrawnRects();
    if (drawn.empty()) return;
    std::vector<SDL_Rect> rects;
    for (auto& r : drawn) rects.push_back({r.x, r.y, r.w, r.h});
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
    framePresented();
    return;
  }
  if (!surface_ || !texture_) return;
  renderer_.render(stage, surface_);
  cairo_surface_flush(surface_);
  SDL_UpdateTexture(texture_, nullptr, cairo_image_surface_get_data(surface_),
                    cairo_image_surface_get_stride(surface_));
  SDL_RenderClear(sdlRenderer_);
  SDL_RenderCopy(sdlRenderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(sdlRenderer_);
  framePresented();
}

void SdlBackend::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          syncSize();
          break;
        case SDL_WINDOWEVENT_LEAVE:
        case SDL_WINDOWEVENT_FOCUS_LOST:
          input_.pointerCancel();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          input_.setActive(false);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          input_.setActive(true);
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          if (direct_) SDL_UpdateWindowSurface(window_);
          rt_.stage().markDirty();
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT) input_.pointerDown(e.button.x, e.button.y);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT) input_.pointerUp(e.button.x, e.button.y);
      break;
    case SDL_MOUSEMOTION: {
      // SDL keeps reporting a pressed mouse outside the window: that is the pointer leaving it.
      int w = 0, h = 0;
      SDL_GetWindowSize(window_, &w, &h);
      bool outside = e.motion.x < 0 || e.motion.y < 0 || e.motion.x >= w || e.motion.y >= h;
      if (outside && input_.pressed()) {
        input_.pointerCancel();
      } else if (!outside) {
        input_.pointerMove(e.motion.x, e.motion.y);
      }
      break;
    }
    case SDL_KEYDOWN: {
      SDL_Keycode k = e.key.keysym.sym;
      if (e.key.repeat && k != SDLK_BACKSPACE) break;  // a held key counts once, except Backspace
      if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
        if (input_.key(KEY_BACK)) quit_ = true;  // the key's own action: leave the app
      } else if (k == SDLK_HOME) {
        input_.key(KEY_HOME);
      } else if (k == SDLK_BACKSPACE) {
        input_.backspace();
      } else if (k == SDLK_v && (e.key.keysym.mod & KMOD_CTRL) && SDL_HasClipboardText()) {
        char* text = SDL_GetClipboardText();
        input_.text(text ? text : "");
        SDL_free(text);
      }
      break;
    }
    case SDL_TEXTINPUT:
      input_.text(e.text.text);
      break;
    default:
      break;
  }
}

void SdlBackend::run() {
  while (!quit_ && !rt_.quitRequested()) {
    SDL_Event e;
    int waitMs = static_cast<int>(std::ceil(rt_.msUntilNextWork()));
    if (SDL_WaitEventTimeout(&e, waitMs)) {
      // Everything queued is handled before the loop turn; of a run of pointer moves only the last
      // counts, so a slow frame never leaves a backlog of moves behind the finger.
      SDL_Event next;
      while (!quit_) {
        bool more = SDL_PollEvent(&next);
        if (!(more && e.type == SDL_MOUSEMOTION && next.type == SDL_MOUSEMOTION)) handle(e);
        if (!more) break;
        e = next;
      }
    }
    if (!quit_) rt_.turn();
  }
}

}  // namespace plat
