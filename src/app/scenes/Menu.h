#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/Clip.h"
#include "platform/core/EventDispatcher.h"
#include "scenes/Scene.h"

class ButtRate;
class ButtMoreGames;
class NVSoundID;

// The main menu ("Menu" and "Menu_TV"). Starts the menu music and, once a run, the
// greeting; turns the wheels ("kolo" + digit) and loops the belt sound; its buttons load the scene
// named before "_btn" / "_mc"; `Sett_btn` opens the settings once held until `parentalClip` has run
// through; the two hold buttons lead to the rating link and the more-games screen.
class Menu : public Scene {
 public:
  // Wheel speed by the digit at the end of a wheel's name, in degrees a frame.
  static constexpr double _poleSmeru[8] = {-2, -5, 2, -5, -2, 2, -2, 2};

  static constexpr const char* GREETING = "menu/main_uvod.mp3";
  static constexpr const char* BELT_SOUND = "menu/mainPas.mp3";
  static constexpr const char* MUSIC = "music/menuBack";

  // The values in which the two layouts differ.
  struct Values {
    double rateX, rateY;  // the rating hold button
    double moreX, moreY;  // the more-games hold button
    bool pausesInBackground;  // the 4:3 menu leaves its effect sounds running (muted) meanwhile
  };
  static const Table<Values> TABLE;

  explicit Menu(const Layout<Values>& layout);
  ~Menu() override;

  // The scene a button of that instance name loads ("players_mc" -> "Players"), or "" when the
  // name is not a scene button (Sett_btn included).
  static std::string sceneOfButton(const std::string& instanceName);
  // The table speed of a wheel of that instance name, or nothing when it is not a wheel.
  static std::optional<double> wheelSpeed(const std::string& instanceName);

  // For tests and the tree dump.
  const Values& layoutValues() const { return _values; }
  const std::shared_ptr<ButtRate>& rateButton() const { return _r; }
  const std::shared_ptr<ButtMoreGames>& moreGamesButton() const { return _m; }
  const NVSoundID* beltSound() const { return _pasZvuk.get(); }
  const plat::ClipPtr& settParental() const { return _settParental; }
  bool wheelsTurning() const { return _wheelFrame.connected(); }
  bool settHolding() const { return _settFrame.connected(); }

 protected:
  void entered() override;
  void leaving() override;

 private:
  Values _values;
  std::vector<std::pair<plat::DisplayObjectPtr, double>> _wheels;  // wheel and its speed
  plat::ClipPtr _settBtn, _settParental;
  std::unique_ptr<NVSoundID> _pasZvuk;
  std::shared_ptr<ButtRate> _r;
  std::shared_ptr<ButtMoreGames> _m;

  plat::Connection& _wheelFrame = life().slot<plat::Connection>();
  plat::Connection& _settFrame = life().slot<plat::Connection>();
  plat::Connections& _buttonListeners = life().slot<plat::Connections>();
  plat::Connection& _pasListener = life().slot<plat::Connection>();

  void inicModule();
  void stavListeneru(bool on);
  void otocKola();
  void pasZvukOpak();
  void uklidNVSound();
  void buttDown();
  void buttClick(const std::string& name);
  void mcClick(const plat::ClipPtr& clip, const std::string& name);
  void settDown();
  void parentalEnter();
  void settOut();
  void globalButtClick(plat::Event& e);
  void handleDeactivate();
  void handleActivate();
};
