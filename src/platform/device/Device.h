#pragma once
#include <string>

struct SDL_Window;

namespace plat {

// Services of the device the app runs on. A desktop has no orientation lock, no immersive mode and
// no native alert: those answer "not supported".
class Device {
 public:
  // Headless runs open no window and no device (the default, so tests touch no display); the
  // window backend turns it off.
  static void setHeadless(bool headless);
  static bool headless();

  // "SYSTEM RELEASE" as uname reports it ("Linux 6.1.0-18-amd64"), or the override (--os) when set.
  static std::string osDescription();
  static void setOsOverride(std::string description);  // "" clears it

  // The window whose display keepAwake acts on (the window backend sets it; nullptr clears it).
  static void setWindow(SDL_Window* window);

  // Keeps the screen awake (true) or lets it sleep again; no effect headless.
  static void keepAwake(bool awake);
  static bool keepingAwake();

  // Asks the runner's loop to end after the current turn.
  static void requestQuit();
  static bool quitRequested();
  static void resetQuit();

  static bool supportsOrientationRefusal() { return false; }
  static bool supportsImmersiveMode() { return false; }
  static bool enterImmersiveMode() { return false; }
  static bool supportsNativeAlert() { return false; }
  // Always false here: the app shows its own alert box.
  static bool showNativeAlert(const std::string& title, const std::string& message);
};

}  // namespace plat
