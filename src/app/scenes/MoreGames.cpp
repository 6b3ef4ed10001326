/*
 * Loads an XML list, builds one tile for each record and opens the grid for input once the tiles
 * have reported their loading. entered() starts the load, listLoaded() creates the tiles, and
 * itemLoaded() measures the grid and chooses between scrolling and plain clicks. While scrolling,
 * the first tile's y stands for the whole grid, and limits and corrections are worked out from it.
 * _dragMode decides which listeners the tiles get, and _left, once set, keeps a late start or a
 * second way back from acting.
 */
#include "scenes/MoreGames.h"

#include <cmath>

#include <pugixml.hpp>

#include "events/GameEvent.h"
#include "events/PurchaseEvent.h"
#include "helpers/DisplayHelper.h"
#include "helpers/LayoutHelper.h"
#include "platform/net/URLLoader.h"
#include "platform/display/Stage.h"
#include "platform/time/Runtime.h"
#include "platform/core/Trace.h"
#include "utils/GlobalConsts.h"
#include "utils/GlobalSettings.h"
#include "utils/MyContainer.h"
#include "utils/ProjectVars.h"
#include "utils/SceneRegistry.h"
#include "utils/SoundManager.h"

namespace {
constexpr int MASK_X = 32, MASK_Y = 157;
constexpr int MASK_W_WIDE = 1215, MASK_W_TV = 965;

bool effectsOn() {
  return GlobalSettings::getInstance().effects.currentStateLabel() == GlobalSettings::ON;
}

// The cast asks for a DisplayObject pointer exactly; an event carrying another type yields null,
// which objectDropped() ignores.
std::shared_ptr<Game> tileOf(plat::Event& e) {
  if (auto* d = std::any_cast<std::shared_ptr<plat::DisplayObject>>(&e.val))
    return std::dynamic_pointer_cast<Game>(*d);
  return nullptr;
}
}  // namespace

// Fills rows from left to right. Tile 4 is column 1, row 1: in the wide landscape layout that is x
// 66 + 410 = 476 and y 192 + 180 = 372; in the 4:3 landscape layout x 365, y 352, scale 0.9.
MoreGames::Place MoreGames::gridPosition(int i, bool landscape, bool tv) {
  const int c = i % COLUMNS, r = i / COLUMNS;
  // The 4:3 layout has the taller rows in portrait, the wide one in landscape.
  const bool tallRows = landscape != tv;
  const double rowStep = tallRows ? 180 : 160;
  if (tv) return {50.0 + 315 * c, 192 + rowStep * r, 0.9};
  return {66.0 + 410 * c, 192 + rowStep * r, 1};
}

// The list is emptied first, so a parse error leaves no old records behind. Well-formed XML
// without "item" children still returns true, with an empty list.
bool MoreGames::parseList(const std::string& text, std::vector<Game::Item>& items, std::string& error) {
  items.clear();
  pugi::xml_document doc;
  pugi::xml_parse_result res = doc.load_buffer(text.data(), text.size());
  if (!res) {
    error = std::string(ProjectVars::XML_DIR + LIST_FILE + ": ") + res.description() + " at offset " +
            std::to_string(res.offset);
    return false;
  }
  pugi::xml_node root = doc.document_element();
  for (pugi::xml_node item : root.children("item"))
    items.push_back({item.child_value("link"), item.child_value("name"), item.child_value("icon")});
  return true;
}

const Scene::Table<> MoreGames::TABLE{
    .name = "MoreGames",
    .needs = {"bmp_pozadi", "back_btn"},
    // The menu names the way back before it opens the screen, which writes none of its own.
    .wide = {.scene = {.symbol = "MoreGames", .back = "back_btn"}},
    .tv = {.scene = {.symbol = "MoreGames", .back = "back_btn"}},
};

MoreGames::MoreGames(const Layout<NoValues>& layout) : Scene(layout.scene) {
  stop();
  const bool tv = ProjectVars::tvLayout();
  if (auto b = std::dynamic_pointer_cast<plat::Container>(backButton())) b->setMouseChildren(false);
  if (auto bg = child<plat::Clip>("bmp_pozadi")) {
    // The clip serves only as a source: the frame for the layout is copied to a stage-sized
    // bitmap, which replaces it at the bottom of the display list.
    bg->gotoAndStop(tv ? 2 : 1);
    _pozadi = DisplayHelper::addCroppedBitmap(*bg, 0, 0, GlobalConsts::STAGE_WIDTH, GlobalConsts::STAGE_HEIGHT);
    removeChild(bg);
    if (_pozadi) {
      _pozadi->setPosition(0, 0);
      addChildAt(_pozadi, 0);
    }
  }
  _maska = std::make_shared<plat::Shape>();
  _maska->beginFill(0x000000, 0.5);
  // The window starts 35 pixels above the first row (157 against 192) and, being a full stage
  // height tall, runs past the lower edge, so it trims tiles at the top and sides only.
  _maska->drawRect(MASK_X, MASK_Y, tv ? MASK_W_TV : MASK_W_WIDE, GlobalConsts::STAGE_HEIGHT);
  _maska->setVisible(false);
  addChild(_maska);
  _kont = std::make_shared<plat::Container>();
  addChild(_kont);
}

MoreGames::~MoreGames() = default;

// The way back (armed by the base on entry) works before and whatever the list and the icons do.
void MoreGames::entered() {
  // The list is requested once per object, even if the scene is entered again.
  if (_entered) return;
  _entered = true;
  if (backButton()) DisplayHelper::moveToTop(backButton());
  _load.start([this] { listLoaded(); }, [this] { listFailed(_load ? _load->error() : LIST_FILE); })
      .load(ProjectVars::XML_DIR + LIST_FILE);
}

void MoreGames::leaving() {
  _left = true;
  armTiles(false);
}

// The error is taken by value because _load.end() comes first and the text may have come from that
// load.
void MoreGames::listFailed(std::string error) {
  _load.end();
  plat::trace(error);
  PurchaseEvent ev(PurchaseEvent::SHOW_ALERT, std::vector<std::string>{error, "error"});
  dispatch(ev);
}

void MoreGames::listLoaded() {
  // The text is copied out before the load that holds it is ended.
  std::string text = _load ? _load->data() : "";
  _load.end();
  std::string error;
  if (!parseList(text, _xml_items, error)) {
    listFailed(error);
    return;
  }
  const bool landscape = ProjectVars::orientace != "portrait";
  const bool tv = ProjectVars::tvLayout();
  // Connected before the first tile is added, so an early report is not missed.
  _loadedListener += on(GameEvent::ITEM_LOADED, [this](plat::Event& e) {
    e.stopPropagation();
    itemLoaded();
  });
  for (std::size_t i = 0; i < _xml_items.size(); ++i) {
    auto tile = std::make_shared<Game>(_xml_items[i]);
    Place p = gridPosition(static_cast<int>(i), landscape, tv);
    tile->setPosition(p.x, p.y);
    tile->setScaleX(p.scale);
    tile->setScaleY(p.scale);
    _items.push_back(tile);
    _kont->addChild(tile);
  }
}

// Runs on each tile's report and returns until nacteno is set on all of them, since heights
// measured earlier could still change.
void MoreGames::itemLoaded() {
  for (auto& t : _items)
    if (!t->nacteno) return;
  _loadedListener.clear();
  _beginY = _items.front()->y();
  // The last tile is in the lowest row, so its lower edge is taken as the grid's.
  const auto& last = _items.back();
  const double bottom = last->y() + last->height();
  if (bottom < GlobalConsts::STAGE_HEIGHT - 20) {
    removeChild(_maska);
    _maska.reset();
    _dragMode = false;
  } else {
    _kont->setMask(_maska);
    _dragMode = true;
    // The first tile's y at which the last one touches the stage's lower edge. With the first row
    // at 192 and a grid reaching 100 pixels below the stage, _minY is 92.
    _minY = GlobalConsts::STAGE_HEIGHT - bottom + _beginY;
  }
  if (backButton()) DisplayHelper::moveToTop(backButton());
  startScene();
}

void MoreGames::startScene() {
  if (_left) return;
  _started = true;
  _dragEvents.clear();
  _dragEvents += on(GameEvent::OBJECT_DRAGGED, [this](plat::Event& e) {
    e.stopPropagation();
    objectDragged();
  });
  _dragEvents += on(GameEvent::OBJECT_MOVED, [this](plat::Event& e) { objectMoved(e); });
  _dragEvents += on(GameEvent::OBJECT_DROPPED, [this](plat::Event& e) { objectDropped(e); });
  armTiles(true);
  SoundManager::getInstance().stopAll(false);
}

// Switching on arms just the listener kind that fits _dragMode; switching off disarms both kinds,
// whichever was active.
void MoreGames::armTiles(bool on) {
  for (auto& t : _items) {
    if (_dragMode || !on) t->stavListeneruMove(on && _dragMode);
    if (!_dragMode || !on) t->stavListeneruClick(on && !_dragMode);
  }
}

void MoreGames::objectDragged() {
  // A new press catches a grid that is still coasting.
  _coast.stop();
  if (effectsOn()) playEffect("dragEffect.mp3");
}

void MoreGames::objectMoved(plat::Event& e) {
  e.stopPropagation();
  const double* offset = std::any_cast<double>(&e.val);
  if (!offset) return;
  // The offset counts from startY, not from the previous move: startY 372 and offset -40 give 332
  // however many events came between.
  for (auto& t : _items) t->setY(t->startY + *offset);
  if (auto* s = stage()) s->requestRedraw();
}

// A release has three outcomes, tried in order: a tap opens the link, a grid outside its limits is
// brought back, and otherwise it may coast on.
void MoreGames::objectDropped(plat::Event& e) {
  e.stopPropagation();
  auto t = tileOf(e);
  if (!t || _items.empty()) return;
  if (t->tapped() && TAP.allows(t->y() - t->startY)) {
    if (effectsOn()) playEffect("effects/button3.mp3");
    GameEvent ev(GameEvent::PARENTAL_END, t->link());
    dispatch(ev);
    return;
  }
  const double first = _items.front()->y();
  // With limits 92 to 192 and the first tile at 230 the correction is -38. Each tile gets the same
  // shift, which keeps the rows aligned.
  const double correction = bounds().clamp(first) - first;
  if (correction != 0) {
    for (auto& tile : _items) tile->posun(static_cast<int>(std::lround(tile->y() + correction)));
    return;
  }
  dojezd(t->lastStep());
}

void MoreGames::dojezd(double v) {
  _coast.start(
      v,
      [this](double step) {
        // The limits are checked before the step is applied; returning false ends the coast.
        if (_items.empty() || !bounds().inside(_items.front()->y())) return false;
        for (auto& t : _items) t->setY(t->y() + step);
        return true;
      },
      [this] { restAll(); });
}

void MoreGames::restAll() {
  // Coasting steps are fractional, so the tiles settle on whole pixels: 331.6 becomes 332.
  for (auto& t : _items) t->posun(static_cast<int>(std::lround(t->y())), true);
}

// The container replaces this scene inside the call: nothing may touch the scene after it.
void MoreGames::goBack() {
  if (_left) return;
  // All cleanup stands before the base call, which may destroy this object.
  _dragEvents.clear();
  armTiles(false);
  _coast.stop();
  Scene::goBack();
}

namespace {
Scene::Registrar<MoreGames> reg;
}
