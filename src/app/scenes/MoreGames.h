#pragma once
#include <memory>
#include <string>
#include <vector>

#include "helpers/Load.h"
#include "objects/moregames/Game.h"
#include "platform/core/EventDispatcher.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/net/URLLoader.h"
#include "scenes/Scene.h"


// The maker's other apps from "xml/more_games.xml" as a grid of three columns, one class for both
// layouts. A grid taller than its window scrolls by dragging and coasts after a flick; a tap on a
// tile opens its store page without the parental gate (the screen is reached through a held
// button). The back button and the back key return to the parent scene from the moment the screen is
// shown, whatever fails to load.
class MoreGames : public Scene {
 public:
  static inline const std::string SYMBOL = "MoreGames";
  static const Table<> TABLE;
  static inline const std::string LIST_FILE = "more_games.xml";
  static constexpr int COLUMNS = 3;
  // A tap: a tap of the tile (Game::TAP), with the grid released closer than this to its rest y.
  static constexpr TapLimit TAP = Game::TAP;
  // A last step over 5 coasts on from twice that step, slowing by a fifth a frame until under 2.
  static constexpr Coast::Rules COAST{5, 2, 0.8, 2};

  struct Place {
    double x, y, scale;
  };
  // Tile i's place in the grid: by the orientation at start-up and the layout.
  static Place gridPosition(int i, bool landscape, bool tv);
  // Parses the list's text into records (missing children read as ""); false when it is not XML.
  static bool parseList(const std::string& text, std::vector<Game::Item>& items, std::string& error);

  explicit MoreGames(const Layout<NoValues>& layout);
  ~MoreGames() override;
  std::string className() const override { return "MoreGames"; }

  void startScene();

  // For tests and the tree dump.
  const std::vector<std::shared_ptr<Game>>& items() const { return _items; }
  const std::shared_ptr<plat::Shape>& maska() const { return _maska; }
  const std::shared_ptr<plat::Container>& kont() const { return _kont; }
  bool started() const { return _started; }
  bool dragMode() const { return _dragMode; }
  bool coasting() const { return _coast.running(); }
  double beginY() const { return _beginY; }
  double minY() const { return _minY; }
  double dojezdY() const { return _coast.speed(); }

 private:
  int _columns = COLUMNS;
  plat::BitmapPtr _pozadi;
  std::shared_ptr<plat::Shape> _maska;
  std::shared_ptr<plat::Container> _kont;
  std::vector<std::shared_ptr<Game>> _items;
  std::vector<Game::Item> _xml_items;
  double _beginY = 0;
  double _minY = 0;
  bool _entered = false, _started = false, _dragMode = false, _left = false;
  Load<plat::URLLoader>& _load = life().slot<Load<plat::URLLoader>>();
  plat::Connections& _dragEvents = life().slot<plat::Connections>();
  plat::Connections& _loadedListener = life().slot<plat::Connections>();
  Coast _coast{COAST, &life().slot<plat::Connection>()};

 protected:
  void entered() override;
  void leaving() override;
  void goBack() override;

 private:
  void listLoaded();
  void listFailed(std::string error);
  void itemLoaded();
  void armTiles(bool on);
  void objectDragged();
  void objectMoved(plat::Event& e);
  void objectDropped(plat::Event& e);
  DragBounds bounds() const { return {_minY, _beginY}; }
  void dojezd(double v);
  void restAll();
};
