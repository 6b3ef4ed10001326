#include "platform/device/Device.h"

#include <SDL.h>
#include <sys/utsname.h>

namespace plat {

namespace {
struct State {
  bool headless = true;
  std::string os;
  bool awake = false;
  bool quit = false;
};
State& st() {
  static State s;
  return s;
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

void Device::keepAwake(bool awake) {
  st().awake = awake;
  if (st().headless || !SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (awake)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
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
