#pragma once
#include <any>
#include <string>

namespace plat {

class EventDispatcher;

// An event: a type text, a bubbles flag and one payload `val`.
class Event {
 public:
  explicit Event(std::string type, bool bubbles = false, std::any val = {})
      : type(std::move(type)), bubbles(bubbles), val(std::move(val)) {}
  virtual ~Event() = default;

  std::string type;
  bool bubbles;
  std::any val;
  EventDispatcher* target = nullptr;         // where it was dispatched
  EventDispatcher* currentTarget = nullptr;  // whose listeners run now

  void stopPropagation() { stopped_ = true; }
  bool propagationStopped() const { return stopped_; }
  void preventDefault() { prevented_ = true; }
  bool defaultPrevented() const { return prevented_; }

 private:
  bool stopped_ = false;
  bool prevented_ = false;
};

// Pointer events carry the pointer in screen pixels and in the current target's space.
class PointerEvent : public Event {
 public:
  PointerEvent(std::string type, double stageX, double stageY, bool bubbles = true)
      : Event(std::move(type), bubbles), stageX(stageX), stageY(stageY) {}
  double stageX, stageY;  // screen pixels
  double localX = 0, localY = 0;
};

class KeyEvent : public Event {
 public:
  KeyEvent(std::string type, int keyCode) : Event(std::move(type), true), keyCode(keyCode) {}
  int keyCode;
};

// Key codes the app reacts to.
constexpr int KEY_BACK = 16777238;  // Escape on a desktop, the back key on Android
constexpr int KEY_HOME = 36;

// Type texts of platform events.
namespace events {
inline constexpr const char* ADDED_TO_STAGE = "addedToStage";          // whole subtree, on entering the view
inline constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";  // whole subtree, on leaving it
inline constexpr const char* ENTER_FRAME = "enterFrame";
inline constexpr const char* MOUSE_DOWN = "mouseDown";
inline constexpr const char* MOUSE_UP = "mouseUp";
inline constexpr const char* CLICK = "click";
inline constexpr const char* MOUSE_MOVE = "mouseMove";
inline constexpr const char* MOUSE_OUT = "mouseOut";              // the pointer left the object
inline constexpr const char* RELEASE_OUTSIDE = "releaseOutside";  // a press ended off the pressed object
inline constexpr const char* KEY_DOWN = "keyDown";
inline constexpr const char* ACTIVATE = "activate";
inline constexpr const char* DEACTIVATE = "deactivate";
inline constexpr const char* RESIZE = "resize";
inline constexpr const char* FOCUS_IN = "focusIn";
inline constexpr const char* FOCUS_OUT = "focusOut";
inline constexpr const char* CHANGE = "change";
inline constexpr const char* COMPLETE = "complete";
inline constexpr const char* IO_ERROR = "ioError";
inline constexpr const char* TIMER = "timer";
inline constexpr const char* TIMER_COMPLETE = "timerComplete";
}  // namespace events

}  // namespace plat
