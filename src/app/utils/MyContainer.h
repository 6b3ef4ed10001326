#pragma once
#include <any>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Container.h"
#include "platform/core/EventDispatcher.h"

class SceneChanger;

// The part of the view that changes during the run: one scene at a time, replaced when a scene asks
// for another by name; the overlays above it (parental gate, alert boxes, rating prompt, the
// promotion sprite over the main menu); every outbound link passes through here.
//
// What it creates comes from SceneRegistry: the scenes as basePackage + "." + class name (the logo
// intro as "Default" / "Default_TV", the intro promotion walls as "IntroPromo" / "Intro_iPhone"),
// and the overlays "ParentalGate" (argument: std::optional<std::string>, the link), "Alert"
// (argument: std::vector<std::string>, message and title), "RateBanner" (none) and "Promo" (the
// promotion module's single instance). A class that is not registered is simply not shown.
class MyContainer : public plat::Container {
 public:
  // The scene the back key and the back buttons return to; "" on the top-level scenes. No value
  // until the logo intro writes "" (the back key does nothing before that).
  static inline std::optional<std::string> predchoziScena;

  // Scene names with one class for both layouts; the scene base registers them so.
  static constexpr std::array<const char*, 4> oneAssetArray{"Intro_iPhone", "IntroPromo", "MoreGames", "Gears"};
  static bool oneClass(const std::string& name);

  explicit MyContainer(std::string basePackage);
  ~MyContainer() override;

  // The full class name of a requested scene name in the current layout.
  std::string sceneClassName(const std::string& name) const;

  // For the tree dump and tests.
  const std::string& spustenaScena() const { return _spustenaScena; }
  plat::DisplayObjectPtr currentScene() const { return _poleVrstev.empty() ? nullptr : _poleVrstev.back(); }
  const std::vector<plat::DisplayObjectPtr>& scenes() const { return _poleVrstev; }
  plat::DisplayObjectPtr parentalGate() const { return _parentalGate; }
  plat::DisplayObjectPtr rateBanner() const { return _rateBanner; }
  const std::shared_ptr<SceneChanger>& changer() const { return _changer; }

 private:
  std::string _basePackage;
  std::vector<plat::DisplayObjectPtr> _poleVrstev;  // oldest first
  std::string _spustenaScena;
  std::weak_ptr<plat::DisplayObject> _introPromo, _introPhone;  // the wall lives only while shown
  plat::DisplayObjectPtr _parentalGate;
  std::optional<std::string> _parentalLink;  // the open gate's link (none: the gate has no link)
  plat::DisplayObjectPtr _rateBanner;
  plat::DisplayObjectPtr _promo;    // the promotion sprite, once it exists
  std::shared_ptr<SceneChanger> _changer;  // the transition curtain, once a change has asked for it

  plat::Connection _addedListener;
  plat::Connections _rootListeners;
  plat::Connection _promoListener;        // "promo" on the sprite: listening means it is shown
  plat::Connection _promoClosedListener;  // "sceneClosed" on the sprite while its screen is open

  void added();
  void spustPrvniMenu(const std::string& name);
  void nactiScenu(plat::Event& e);
  void zjistiUrovenSceny();
  void zjistiPromo(plat::Event& e);
  void prevScena(plat::Event& e);
  void nactiParental(plat::Event& e);
  void odstranParental(plat::Event& e);
  void ukazAlert(plat::Event& e);
  void ukazRateBanner(plat::Event& e);
  void promo(plat::Event& e);
  void promoClosed(plat::Event& e);
  void zmenScenu(plat::Event& e);
  void zavrenaOpona(plat::Event& e);
  void scenaNactena(plat::Event& e);
  void spustScenu(plat::Event& e);
  void sceneReady(plat::Event& e);

  void openLink(const std::string& link);
  void keepGateOnTop();
  void removeCurrentScene();
  void removeChanger();
  plat::DisplayObjectPtr promoSprite();
  void missingClass(const std::string& className) const;
};
