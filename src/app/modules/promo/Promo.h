#pragma once
#include <memory>

#include "platform/display/Container.h"
#include "platform/core/EventDispatcher.h"
#include "utils/Singleton.h"

class AppList;
class AppList_portrait;
class Banner;
class DataManager;
class FullBanner;

// The promotion module's root: one container for the whole run, which the scene container keeps
// above the main menu. init() starts the data flow; once the data are ready it shows the banner and
// builds the screen the banner opens (the app list or the full-screen banner). A banner tap that
// opens a screen sends "promo" (the container removes the menu); closing the screen brings the
// banner back and sends "sceneClosed". Every link goes out as "parentalStart".
class Promo : public plat::Container, public SharedSingleton<Promo> {
 public:
  static constexpr int _FRAMERATE = 30;  // while a screen is open

  // The one instance, created on first use; it lives for the whole run (resetInstance(): tests).
  static std::shared_ptr<Promo> getInstance() { return instancePtr(); }
  // Fails while another instance exists.
  Promo();
  ~Promo() override;

  // Starts the data flow once; a second call fails.
  void init();
  // The data are ready in PromoSettings: builds the banner and the screen its tap opens.
  void dataReady();

  // For tests and the tree dump.
  const std::shared_ptr<Banner>& banner() const { return _banner; }
  const std::shared_ptr<AppList>& appList() const { return _appList; }
  const std::shared_ptr<AppList_portrait>& appListPortrait() const { return _appListPortrait; }
  const std::shared_ptr<FullBanner>& fullBanner() const { return _fullBanner; }
  // The screen a banner tap opens (nullptr: the tap asks for the promoted app's link).
  plat::DisplayObjectPtr screen() const;
  bool screenOpen() const { return _screenExit.connected(); }

 private:
  std::unique_ptr<DataManager> _dataManager;
  std::shared_ptr<Banner> _banner;
  std::shared_ptr<AppList> _appList;
  std::shared_ptr<AppList_portrait> _appListPortrait;
  std::shared_ptr<FullBanner> _fullBanner;
  plat::DisplayObjectPtr _openScreen;
  plat::Connections _dataListeners;
  plat::Connection _bannerTap;
  plat::Connection _screenExit;
  plat::Connections _stageListeners;
  bool _leaving = false;  // this sprite itself is leaving the view

  void promoDisabled();
  void bannerOnClick(plat::Event& e);
  void openLink();
  void onSceneClose();
};
