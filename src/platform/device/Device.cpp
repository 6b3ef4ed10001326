#include "platform/device/Device.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <sys/utsname.h>

#include <cstring>

namespace plat {

namespace {
struct State {
  bool headless = true;
  std::string os;
  bool awake = false;
  bool quit = false;
  SDL_Window* window = nullptr;
};
State& st() {
  static State s;
  return s;
}

// SDL 2.26 holds the X screen saver off through the screen-saver extension when no session bus
// takes the request, but its SDL_EnableScreenSaver never lifts that hold again. The hold is counted
// per X connection, so lifting it on SDL's own connection undoes exactly SDL's hold (and nothing
// when SDL held none).
void liftX11ScreenSaverHold(SDL_Window* window) {
  if (!window || std::strcmp(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "", "x11") != 0)
    return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // Both libraries are loaded already when SDL drives X11; a desktop without them keeps SDL's way.
  static void* xss = SDL_LoadObject("libXss.so.1");
  static void* x11 = SDL_LoadObject("libX11.so.6");
  static auto suspend = xss ? reinterpret_cast<void (*)(void*, int)>(SDL_LoadFunction(xss, "XScreenSaverSuspend")) : nullptr;
  static auto flush = x11 ? reinterpret_cast<int (*)(void*)>(SDL_LoadFunction(x11, "XFlush")) : nullptr;
  if (!suspend || !flush) return;
  suspend(info.info.x11.display, 0);
  flush(info.info.x11.display);
}
}  // namespace

void Device::setHeadless(bool headless) {
  st().headless = headless;
}
bool Device::headless() {
  return st().headless;
}

std::string Device::osDescription() {
  if (!st().os.empty()) return st().os;
  utsname u{};
  if (::uname(&u) != 0) return "Linux";
  return std::string(u.sysname) + " " + u.release;
}

void Device::setOsOverride(std::string description) {
  st().os = std::move(description);
}

void Device::setWindow(SDL_Window* window) {
  st().window = window;
}

void Device::keepAwake(bool awake) {
  st().awake = awake;
  if (st().headless || !SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (awake) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
    liftX11ScreenSaverHold(st().window);
  }
}

bool Device::keepingAwake() {
  return st().awake;
}

void Device::requestQuit() {
  st().quit = true;
}
bool Device::quitRequested() {
  return st().quit;
}
void Device::resetQuit() {
  st().quit = false;
}

bool Device::showNativeAlert(const std::string&, const std::string&) {
  return false;
}

}  // namespace plat
