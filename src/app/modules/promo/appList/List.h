#pragma once
#include <memory>
#include <string>
#include <vector>

#include "helpers/Drag.h"
#include "platform/core/Geometry.h"
#include "platform/display/Container.h"
#include "platform/core/EventDispatcher.h"

class App;
struct PromoApp;

// The app list's grid: tiles in rows of 3 (landscape) or 2 (portrait), every category starting a new
// row under its own header. Once prepared for scrolling it follows a vertical drag with easing,
// coasts on after the release and stays between its start y and the stage's bottom edge. A press
// that travels less than _SCROLL_DETECT_Y_DIFFERENCE stays a tap for the tile under it.
class List : public plat::Container {
 public:
  // Start x and column gap of the landscape grid: 4:3 and wide layout; of the portrait grid.
  static constexpr double _START_X_LANDSCAPE = 15;
  static constexpr double _START_X_LANDSCAPE_WIDE = 75;
  static constexpr double _START_X_PORTRAIT = 55;
  static constexpr double _SPACE_X = 15;
  static constexpr double _SPACE_X_WIDE = 75;
  static constexpr double _START_Y = 273;
  static constexpr double _SPACE_Y = 0;
  static constexpr int COLUMNS_LANDSCAPE = 3;
  static constexpr int COLUMNS_PORTRAIT = 2;
  static constexpr double _SCROLL_DETECT_Y_DIFFERENCE = 10;
  static constexpr double HEADER_SIZE = 50;       // category headers' font size
  static constexpr double HEADER_GAP = 10;        // below a header's font size
  static constexpr double NO_HEADER_SPACE = 50;   // a group without header
  static constexpr double DRAG_SPEED = 1.5;       // easing divisor while dragging
  static constexpr double COAST_SPEED = 4;        // easing divisor while coasting
  static constexpr double FLICK = 2.6;            // last steps the coasting target is pushed on by
  static constexpr double SETTLED = 0.1;          // a step below this ends the coasting
  static constexpr EasedFollow::Rules FOLLOW{DRAG_SPEED, COAST_SPEED, FLICK, SETTLED};

  // Where the tiles and the headers go, in the grid's own space.
  struct Header {
    std::string category;  // simple HTML
    double y;
  };
  struct Placement {
    std::vector<plat::Point> tiles;
    std::vector<Header> headers;
  };
  static Placement placeApps(const std::vector<std::string>& categories, double tileWidth,
                             double tileHeight, int columns, double spaceX);
  // By ProjectVars::orientace.
  static int columns();

  // The grid at (posX, posY) with one tile per entry, in order, columns spaceX apart.
  List(double posX, double posY, const std::vector<PromoApp>& apps, double spaceX = _SPACE_X);
  ~List() override;

  // Makes the grid draggable: presses between the tiles reach it too.
  void prepareForScrolling();

  // For tests and the tree dump.
  const std::vector<std::shared_ptr<App>>& tiles() const { return _tiles; }
  bool scrollable() const { return _scrollable; }
  bool pressing() const { return _press.pressed(); }
  bool dragging() const { return _follow.held(); }
  bool moving() const { return _follow.moving(); }
  double gridHeight() const { return _gridHeight; }

 private:
  double _startY;
  double _gridHeight = 0;
  std::vector<std::shared_ptr<App>> _tiles;
  bool _scrollable = false;
  double _pointerX = 0, _pointerY = 0;  // the pointer in screen pixels
  DragTrack _press{{_SCROLL_DETECT_Y_DIFFERENCE}};  // the pointer's y in the grid since the press
  EasedFollow _follow{FOLLOW};

  plat::Connection _pressListener;
  plat::Connections _pressListeners;  // while a press lasts
  plat::Connection _check, _restoreTiles;
  plat::Connection _exitListener;

  double pointerYInGrid() const;
  double pointerLogicalY() const;  // the pointer in logical pixels
  bool underPointer() const;  // the grid is what the pointer is on
  void onPress(plat::Event& e);
  void onPointerMove(plat::Event& e);
  void checkIfScroll();
  void startScroll();
  void endPress();
  void stopCheckingIfScroll();
  void stopScroll();
  void onRemoved();
};
