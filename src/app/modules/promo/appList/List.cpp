/*
 * Lays promo tiles out in category groups and lets the finished grid be dragged vertically. The
 * constructor builds the tiles, asks placeApps for positions and measures the height that later
 * limits the drag. After prepareForScrolling, a press starts a per-frame check, and once the
 * pointer has travelled far enough startScroll hands the movement to _follow. Release, leaving the
 * grid during a drag and removal from the stage all end in endPress. The last pointer position is
 * shared state: the handlers store it before anything converts it to grid or logical coordinates.
 */
#include "modules/promo/appList/List.h"

#include <algorithm>

#include "helpers/PointerHelper.h"
#include "modules/promo/PromoSettings.h"
#include "modules/promo/appList/App.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "platform/time/Runtime.h"
#include "utils/GlobalConsts.h"
#include "utils/ProjectVars.h"
#include "utils/TextFormats.h"

// Walks the categories once with a running y, so equal categories must be adjacent: one that comes
// back later gets a second header. With 3 columns, tiles 100 high and the list "", A, A, A, A, the
// first tile is at y 0, the header A at 100, three tiles at 160 and the fourth A at 260.
List::Placement List::placeApps(const std::vector<std::string>& categories, double tileWidth,
                                double tileHeight, int columns, double spaceX) {
  Placement out;
  if (categories.empty()) return out;
  double y = 0;
  int column = 0, rows = 0;
  std::string previous = categories.front();
  for (const auto& category : categories) {
    // A full row and a change of category both move down by one tile row, so a group never
    // continues on the row of the one before it.
    if (column >= columns || category != previous) {
      y += tileHeight + _SPACE_Y;
      column = 0;
      ++rows;
    }
    // The first test gives a leading named group its header. A leading group without a name gets
    // neither header nor gap, while a later one gets NO_HEADER_SPACE.
    if ((rows == 0 && !category.empty()) || (rows > 0 && category != previous)) {
      if (!category.empty()) {
        out.headers.push_back({category, y});
        y += HEADER_SIZE + HEADER_GAP;
      } else {
        y += NO_HEADER_SPACE;
      }
      ++rows;
    }
    out.tiles.push_back({column * (tileWidth + spaceX), y});
    ++column;
    previous = category;
  }
  return out;
}

// Any orientation other than "portrait" gets the landscape count.
int List::columns() {
  return ProjectVars::orientace == "portrait" ? COLUMNS_PORTRAIT : COLUMNS_LANDSCAPE;
}

List::List(double posX, double posY, const std::vector<PromoApp>& apps, double spaceX) : _startY(posY) {
  setClassName("List");
  setPosition(posX, posY);
  std::vector<std::string> categories;
  for (const auto& entry : apps) {
    _tiles.push_back(App::fromRecord(entry));
    categories.push_back(entry.category);
  }
  if (!_tiles.empty()) {
    // The first tile's size is used as the step for the whole grid.
    const plat::Point tile = _tiles.front()->size();
    Placement p = placeApps(categories, tile.x, tile.y, columns(), spaceX);
    for (const auto& h : p.headers) {
      auto header = std::make_shared<plat::TextField>();
      header->setName("header");
      header->setDefaultTextFormat(
          TextFormats::getTextFormat(TextFormats::_JUNEGULL, HEADER_SIZE, 0xFFFFFF, TextFormats::_ALIGN_LEFT));
      header->setSelectable(false);
      header->setMouseEnabled(false);
      header->setSize(GlobalConsts::STAGE_WIDTH, HEADER_SIZE + HEADER_GAP + 6);
      header->setHtmlText(h.category);
      header->setPosition(0, h.y);
      header->setDropShadow(plat::DropShadow{3, 60, 2, 0.25, 1, 0x2B2340});
      addChild(header);
    }
    // placeApps returns one position per category, in input order, so both lists share the index
    // i.
    for (std::size_t i = 0; i < _tiles.size(); ++i) {
      _tiles[i]->setPosition(p.tiles[i].x, p.tiles[i].y);
      addChild(_tiles[i]);
    }
  }
  // Measured after the children are in place, because the drag limit and the press area both
  // depend on it. An empty list gives at least 0.
  _gridHeight = std::max(0.0, localBounds().bottom());
  _exitListener = onStageExit([this] { onRemoved(); });
}

List::~List() = default;

void List::prepareForScrolling() {
  // A second call must not add another press area or listener.
  if (_scrollable) return;
  _scrollable = true;
  // Presses between the tiles and beside them reach the grid too.
  auto area = std::make_shared<plat::Shape>();
  area->setName("hitArea");
  area->beginFill(0xFFFFFF, 0);
  // The rectangle is in grid coordinates, so -x() undoes the grid's own offset: a grid at x 75
  // starts it at -75.
  area->drawRect(-x(), 0, GlobalConsts::STAGE_WIDTH, _gridHeight);
  area->endFill();
  // Index 0 puts the area beneath the tiles, which therefore still receive their own presses.
  addChildAt(area, 0);
  _pressListener = on(plat::events::MOUSE_DOWN, [this](plat::Event& e) { onPress(e); });
}

bool List::underPointer() const {
  plat::Stage* s = stage();
  if (!s) return false;
  auto hit = s->hitTarget({_pointerX, _pointerY});
  return hit && contains(hit.get());
}

double List::pointerLogicalY() const {
  return PointerHelper::logical(plat::Point{_pointerX, _pointerY}).y;
}

double List::pointerYInGrid() const {
  return globalToLocal({_pointerX, _pointerY}).y;
}

void List::onPress(plat::Event& e) {
  auto* p = dynamic_cast<plat::PointerEvent*>(&e);
  plat::Stage* s = stage();
  if (!p || !s) return;
  endPress();  // a press we never saw end
  _pointerX = p->stageX;
  _pointerY = p->stageY;
  // The stored pointer must be up to date here, since this start value is what checkIfScroll
  // measures the travel against.
  _press.press(pointerYInGrid());
  // The release is taken at the stage as well, wherever it lands.
  _pressListeners += s->on(plat::events::MOUSE_MOVE, [this](plat::Event& ev) { onPointerMove(ev); });
  _pressListeners += s->on(plat::events::MOUSE_UP, [this](plat::Event&) { endPress(); });
  _pressListeners += on(plat::events::MOUSE_UP, [this](plat::Event&) { endPress(); });
  _pressListeners += on(plat::events::RELEASE_OUTSIDE, [this](plat::Event&) { endPress(); });
  _check = plat::rt().onFrame([this] { checkIfScroll(); });
}

void List::onPointerMove(plat::Event& e) {
  auto* p = dynamic_cast<plat::PointerEvent*>(&e);
  if (!p) return;
  _pointerX = p->stageX;
  _pointerY = p->stageY;
  _follow.point(pointerLogicalY());
  // Once dragging, leaving the grid ends the press.
  if (_follow.held() && !underPointer()) {
    endPress();
    return;
  }
  if (_follow.held()) {
    if (auto* s = stage()) s->requestRedraw();
  }
}

// Runs once a frame while the press is undecided. A travel of 4 leaves it a tap, one of 12 starts
// the drag.
void List::checkIfScroll() {
  _press.move(pointerYInGrid());
  if (!_press.tap()) startScroll();
}

void List::startScroll() {
  _check.disconnect();
  // A restore still pending from the previous drag would give the tiles the pointer back in the
  // middle of this one.
  _restoreTiles.disconnect();
  setMouseChildren(false);  // the tiles stop taking the pointer
  // Between its start y and the stage's bottom edge.
  const DragBounds bounds{GlobalConsts::STAGE_HEIGHT - _gridHeight, _startY};
  _follow.grab(pointerLogicalY(), pointerYInGrid(), bounds, [this] { return y(); }, [this](double v) { setY(v); });
}

void List::endPress() {
  // One release can arrive through several of the listeners set in onPress. The first ends the
  // press and later calls return here.
  if (!_press.pressed()) return;
  stopCheckingIfScroll();
  stopScroll();
}

void List::stopCheckingIfScroll() {
  _press.release();
  _check.disconnect();
  _pressListeners.clear();
}

void List::stopScroll() {
  if (!_follow.held()) return;  // a tap: nothing moves
  _follow.release();
  // The tiles take the pointer again once this release is over, so that it is no tap on the tile
  // that the drag ended on.
  _restoreTiles = plat::rt().onFrame([this] {
    _restoreTiles.disconnect();
    setMouseChildren(true);
  });
}

void List::onRemoved() {
  endPress();
  // Must follow endPress, which releases a held drag and schedules the restoring of the tiles.
  // Both are cancelled here, and the tiles are enabled directly instead.
  _follow.stop();
  _restoreTiles.disconnect();
  setMouseChildren(true);
  setY(_START_Y);
}
