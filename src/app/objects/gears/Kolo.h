#pragma once
#include <optional>

#include <array>
#include <memory>
#include <string>
#include "objects/gears/GearEntry.h"

#include "platform/core/EventDispatcher.h"
#include "platform/core/Geometry.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Clip.h"
#include "platform/display/Container.h"
#include "platform/net/ImageLoader.h"
#include "platform/text/TextField.h"

// A word gear of the gears game: a small labelled gear in the tray that the child drags (large,
// with a label plate) onto an axle. Its place comes from the layout entry its owner gives it. It shows and
// takes presses only once its three pictures have loaded. A press sends "objectDragged" and the
// release anywhere "objectDropped" (val: the gear); the game then calls vratZpet, or deaktivuj and
// protocKolo.
class Kolo : public plat::Container {
 public:
  static inline const std::string DIR = "gears/";
  static inline const std::string AXLE_SYMBOL = "Osa";
  static inline const std::string IDLE = "idle";
  static inline const std::string DRAGGED = "dragged";
  static inline const std::string PLACED = "placed";
  static constexpr int TURN_STEP = 10;      // degrees a frame of the one turn
  static constexpr int SPIN_STEP = 5;       // degrees a frame of the endless spin, times rychlost
  static constexpr double PICTURE_PAD = 8;  // room for outline and shadow around the teeth

  // `entry`: the gear of index ID in the owner's layout; none when the layout lacks it.
  Kolo(std::string slovo, int ID, std::optional<GearEntry> entry);
  ~Kolo() override;
  std::string className() const override { return "Kolo"; }
  // A gear takes the pointer on its round body (to the tips of its teeth), not on its picture's
  // square, so that of two overlapping gears the one under the finger is picked up.
  std::shared_ptr<plat::DisplayObject> hitTarget(plat::Point local) override;
  // The radius of the gear shown now (small in the tray, large while dragged or placed); 0 before
  // its pictures have loaded.
  double bodyRadius() const;

  const std::string& slovo() const { return _slovo; }
  int ID() const { return _ID; }
  int smer() const { return _smer; }

  void vratZpet();
  void deaktivuj();
  void protocKolo();
  void toceniKola();

  // Where each picture is loaded from, under the install folder: [large gear, label plate, small gear].
  std::array<std::string, 3> picturePaths() const;
  bool complete() const { return _complete; }
  bool dragging() const { return _dragging; }
  bool turning() const { return _turn.connected(); }
  bool spinning() const { return _spin.connected(); }
  const std::string& mod() const { return _mod; }
  const plat::Point& startPoint() const { return _startPoint; }
  const plat::Point& cilPoint() const { return _cilPoint; }
  const plat::BitmapPtr& velke() const { return _velke; }
  const plat::BitmapPtr& podklad() const { return _podklad; }
  const plat::BitmapPtr& male() const { return _male; }
  const plat::ClipPtr& osa() const { return _osa; }
  const std::shared_ptr<plat::TextField>& velkyText() const { return _velkyTxt; }
  const std::shared_ptr<plat::TextField>& malyText() const { return _malyTxt; }

 private:
  std::string _slovo;
  int _ID;
  int _typ = 1;
  int _smer = 1;
  double _rychlost = 1;
  plat::Point _startPoint, _cilPoint;
  double _offsetX = 0, _offsetY = 0;
  std::array<bool, 3> _poleNacteno{false, false, false};
  bool _complete = false;
  bool _placed = false;
  bool _dragging = false;
  std::string _mod;
  int _turnFrames = 0;

  plat::BitmapPtr _velke, _podklad, _male;
  plat::ClipPtr _osa;
  std::shared_ptr<plat::TextField> _velkyTxt, _malyTxt;
  std::array<std::unique_ptr<plat::ImageLoader>, 3> _loaders;
  plat::Connections _loaderConns;
  plat::Connection _down, _turn, _spin;
  plat::Connections _drag;
  plat::Connections _stage;

  void loaded(const std::string& path, int slot);
  void failed(const std::string& path, int slot);
  void inicTexty();
  void inicKolo();
  void prepniMod(const std::string& mod);
  void onDown(plat::Event& e);
  void onMove(plat::Event& e);
  void onUp();
  void uklid();
};
