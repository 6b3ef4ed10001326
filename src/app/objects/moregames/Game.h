#pragma once
#include <memory>
#include <string>

#include "helpers/Drag.h"
#include "helpers/Load.h"
#include "platform/display/Clip.h"
#include "platform/core/EventDispatcher.h"
#include "platform/text/TextField.h"
#include "platform/time/Tween.h"

namespace plat {
class ImageLoader;
}

// One tile of the more-games screen: the app's icon and name on a card. It stays invisible until its
// icon has loaded, then sends GameEvent "itemLoaded". In drag mode a press starts a drag of the
// whole grid ("objectDragged", "objectMoved" with the grid's offset, "objectDropped" at the release
// anywhere); in tap mode a tap sends "objectDropped". A failed icon load sends "showAlert".
class Game : public plat::Clip {
 public:
  static inline const std::string SYMBOL = "Game";

  struct Item {
    std::string link, name, icon;
  };

  explicit Game(Item item);
  ~Game() override;
  std::string className() const override { return "Game"; }

  // The stored link in the form that opens on this system: the web page on Windows, elsewhere the
  // store-app form of the build's target store (first occurrence only).
  std::string link() const;
  static std::string rewriteLink(const std::string& link, const std::string& osType, const std::string& targetStore);

  // Moves to y = target: at once, or in a slide of 0.2 s worth of frames without taking presses.
  void posun(int target, bool atOnce = false);
  void stavListeneruMove(bool on);
  void stavListeneruClick(bool on);

  const Item& item() const { return _item; }
  bool nacteno = false;
  double startY = 0;
  // The tile's y at the latest move of a drag minus its y at the move before (0 at the press).
  double lastStep() const { return _drag.lastStep(); }
  // A press and a release over this tile, the pointer never farther than TAP from the press in
  // either direction (logical units): the last press was a tap, whatever the grid did.
  static constexpr TapLimit TAP{10, false};
  bool tapped() const { return _releasedOver && TAP.allows(_travel); }
  bool sliding() const { return _slide.running(); }
  bool dragging() const { return !_dragListeners.empty(); }
  // The number of frames a slide lasts at the current frame rate.
  static int slideFrames();

 private:
  Item _item;
  std::string _link;
  double _offsetY = 0;
  plat::Point _pressAt{0, 0};
  double _travel = 0;  // the pointer's farthest distance from the press along either axis
  bool _releasedOver = false;
  DragTrack _drag;
  bool _moveMode = false;
  bool _clickMode = false;
  std::shared_ptr<plat::TextField> _text;
  plat::DisplayObjectPtr _maska, _back;
  std::shared_ptr<plat::Container> _holder;
  Load<plat::ImageLoader> _load;
  plat::Tween _slide;
  plat::Connections _stage, _pressListeners, _dragListeners;

  void added();
  void uklid();
  void iconLoaded();
  void iconFailed();
  void armPress();
  void onPress(plat::Event& e);
  void onMove(plat::Event& e);
  void onRelease(plat::Event& e, bool over);
  void track(const plat::Event& e);
  void send(const char* type, std::any val);
};
