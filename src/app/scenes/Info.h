#pragma once
#include <memory>
#include <string>

#include "helpers/Drag.h"
#include "platform/core/EventDispatcher.h"
#include "platform/time/Timer.h"
#include "scenes/Scene.h"


// The info screen for parents ("Info" and "Info_TV"). The text `text_mc` scrolls
// by dragging anywhere: it follows the finger with easing, coasts on after a flick and stays
// between its rest position and the bottom limit. A double tap, `back` or the back key return to
// the main menu. The app runs at _FPS while the screen is shown.
class Info : public Scene {
 public:
  static constexpr int _FPS = 30;
  static constexpr double DRAG_SPEED = 1.5;  // easing divisor while dragging
  static constexpr double COAST_SPEED = 4;   // easing divisor after the release
  static constexpr double FLICK = 5.6;       // last steps the coasting target is pushed on by
  static constexpr double SETTLED = 0.1;     // a step below this ends the coasting
  static constexpr EasedFollow::Rules FOLLOW{DRAG_SPEED, COAST_SPEED, FLICK, SETTLED};
  static constexpr double DBL_CLICK_MS = 300;
  static constexpr const char* PARENT = "Menu";

  // The values in which the two layouts differ.
  struct Values {
    double bottomMargin;  // the text's lower edge stops this far above the stage's bottom
  };
  static const Table<Values> TABLE;

  explicit Info(const Layout<Values>& layout);
  ~Info() override;

  // The y the text's lower edge never rises above: stage height minus the bottom margin.
  double bottomLimit() const;

  // For tests and the tree dump.
  const Values& layoutValues() const { return _values; }
  const plat::DisplayObjectPtr& text() const { return _text; }
  double start() const { return _start; }
  double addY() const { return _follow.step(); }
  bool dragging() const { return _follow.held(); }
  bool stepping() const { return _follow.moving(); }
  bool waitingForSecondTap() const { return _dblClick == 1; }

 protected:
  void entered() override;
  void leaving() override;
  void goBack() override;

 private:
  Values _values;
  plat::DisplayObjectPtr _text;
  double _start = 0;
  double _pointerY = 0;  // the pointer's last logical y
  int _dblClick = 0;
  std::unique_ptr<plat::Timer>& _dblTimer = life().slot<std::unique_ptr<plat::Timer>>();

  plat::Connections& _inputListeners = life().slot<plat::Connections>();
  plat::Connections& _releaseListeners = life().slot<plat::Connections>();
  EasedFollow _follow{FOLLOW, &life().slot<plat::Connection>()};

  void removeListeners();
  void onDown(plat::Event& e);
  void onMove(plat::Event& e);
  void testDblClickComplete();
  void stopScroll();
};
