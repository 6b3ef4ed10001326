#pragma once
#include <memory>
#include <string>

#include "interfaces/IBackableScene.h"
#include "platform/display/Clip.h"
#include "platform/core/EventDispatcher.h"

namespace plat {
class Timer;
}

// The info screen for parents (wide layout; Info_TV is its 4:3 twin). The text `text_mc` scrolls
// by dragging anywhere: it follows the finger with easing, coasts on after a flick and stays
// between its rest position and the bottom limit. A double tap, `back` or the back key return to
// the main menu. The app runs at _FPS while the screen is shown.
class Info : public plat::Clip, public IBackableScene {
 public:
  static constexpr int _FPS = 30;
  static constexpr double DRAG_SPEED = 1.5;  // easing divisor while dragging
  static constexpr double COAST_SPEED = 4;   // easing divisor after the release
  static constexpr double FLICK = 5.6;       // last steps the coasting target is pushed on by
  static constexpr double SETTLED = 0.1;     // a step below this ends the coasting
  static constexpr double DBL_CLICK_MS = 300;
  static constexpr const char* PARENT = "Menu";

  // The values in which the two layouts differ.
  struct LayoutValues {
    const char* symbol;
    double bottomMargin;  // the text's lower edge stops this far above the stage's bottom
  };
  static const LayoutValues WIDE;

  Info();
  ~Info() override;

  void keyBackClick() override;

  // The y the text's lower edge never rises above: stage height minus the bottom margin.
  double bottomLimit() const;

  // For tests and the tree dump.
  const LayoutValues& layoutValues() const { return _values; }
  const plat::DisplayObjectPtr& text() const { return _text; }
  double start() const { return _start; }
  double addY() const { return _addY; }
  bool dragging() const { return _dragging; }
  bool stepping() const { return _frame.connected(); }
  bool waitingForSecondTap() const { return _dblClick == 1; }

 protected:
  explicit Info(const LayoutValues& values);

 private:
  LayoutValues _values;
  plat::DisplayObjectPtr _text, _back;
  double _start = 0;
  double _offset = 0;
  bool _dragging = false;
  double _pointerY = 0;  // the pointer's last logical y
  double _aktY = 0;
  double _addY = 0;
  double _speed = DRAG_SPEED;
  int _dblClick = 0;
  std::unique_ptr<plat::Timer> _dblTimer;

  plat::Connections _stageListeners;
  plat::Connections _inputListeners;
  plat::Connections _releaseListeners;
  plat::Connection _frame;
  plat::Connection _dblTimerListener;

  void added();
  void uklid();
  void removeListeners();
  void onDown(plat::Event& e);
  void onMove(plat::Event& e);
  void testDblClickComplete();
  void followMouse();
  void stopScroll();
  void navratZpet();
};
