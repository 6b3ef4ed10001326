#include "Lumeko.h"

#include "events/FullscreenEvent.h"
#include "events/GameEvent.h"
#include "events/ZipManagerEvent.h"
#include "helpers/CacheHelper.h"
#include "helpers/NetHelper.h"
#include "modules/promo/Promo.h"
#include "modules/promo/PromoSettings.h"
#include "platform/net/NetInterfaces.h"
#include "platform/runner/App.h"
#include "platform/media/Audio.h"
#include "platform/device/Device.h"
#include "platform/core/Event.h"
#include "platform/runner/RunOptions.h"
#include "platform/time/Runtime.h"
#include "platform/core/Trace.h"
#include "utils/AvatarManager.h"
#include "utils/GlobalConsts.h"
#include "utils/GlobalSettings.h"
#include "utils/MyContainer.h"
#include "utils/ProjectVars.h"
#include "utils/Random.h"
#include "utils/SOManager.h"
#include "utils/WordsManager.h"
#include "utils/XMLSettings.h"
#include "utils/ZipManager.h"

using plat::trace;

// The runner creates the root once the runtime exists and adds it to the stage.
static const bool registered = (plat::registerApp([] { return std::make_shared<Lumeko>(); }), true);

void Lumeko::readOsDescription(const std::string& s) {
  // An "iPhone" or "iPod" after the first character marks an iPhone build (a leading "iPhone" alone
  // does not).
  ProjectVars::iPhone_export =
      s.find("iPod", 1) != std::string::npos || s.find("iPhone", 1) != std::string::npos;
  ProjectVars::id = ProjectVars::iPhone_export ? "3926A" : "3926B";

  auto blank = s.find(' ');
  std::string type = blank == std::string::npos ? "" : s.substr(0, blank);
  if (type.find("iPhone") != std::string::npos)
    type = GlobalConsts::iOS;
  else if (type.find("Linux") != std::string::npos)
    type = GlobalConsts::ANDROID;
  else if (type.find("Windows") != std::string::npos)
    type = GlobalConsts::WINDOWS;
  ProjectVars::os_type = type;

  // The last word, or with a comma in the description (a device model such as "iPhone5,1" at the
  // end) the word before it.
  std::string v = s;
  auto last = v.rfind(' ');
  if (v.find(',') != std::string::npos && last != std::string::npos) {
    v = v.substr(0, last);
    last = v.rfind(' ');
  }
  ProjectVars::os_version = last == std::string::npos ? v : v.substr(last + 1);
}

void Lumeko::chooseLayout(int width, int height) {
  bool tv = height <= 0 || static_cast<double>(width) / height < 1.5;
  ProjectVars::assetVersion = tv ? "_TV" : "";
  GlobalConsts::STAGE_WIDTH = tv ? 1024 : 1280;
  GlobalConsts::STAGE_HEIGHT = tv ? 768 : 800;
}

void Lumeko::computeScale(int width, int height) {
  GlobalConsts::SCALE_X = static_cast<double>(width) / GlobalConsts::STAGE_WIDTH;
  GlobalConsts::SCALE_Y = static_cast<double>(height) / GlobalConsts::STAGE_HEIGHT;
}

// The given address (ending in '/'), or the build setting when none was given.
static std::string serverFolder(std::string given, const char* built) {
  if (given.empty()) return built;
  if (given.back() != '/') given += '/';
  return given;
}

Lumeko::Lumeko() {
  setClassName("Lumeko");
  plat::Stage& root = plat::rt().stage();
  // 1. Every store name begins with the project name.
  SOManager::setProjectName("LumekoLite");
  // 2.-4. Platform and build.
  readOsDescription(plat::Device::osDescription());
  ProjectVars::target_store = GlobalConsts::GOOGLE_PLAY;
  // A seed on the command line repeats every random draw of the run.
  if (auto seed = plat::RunOptions::current().seed) Random::seed(*seed);
  // 5. The platform does no scaling of its own: the root scales itself (handleResize).
  // 6. Resize notices of the screen and requests to fit it again.
  _stageListeners += root.on(plat::events::RESIZE, [this](plat::Event& e) {
    e.stopPropagation();
    handleResize();
  });
  _stageListeners += root.on(FullscreenEvent::FULL_SCREEN, [this](plat::Event& e) {
    e.stopPropagation();
    setFullscreen();
    handleResize();
  });
  // 7.
  ProjectVars::orientace = root.stageWidth() >= root.stageHeight() ? "landscape" : "portrait";
  // 8.
  _addedListener = onStageEntry([this] { added(); });
  // 9. The stretch factors follow at once, so the splash is chosen by them.
  setFullscreen();
  handleResize();
  // 10.
  plat::rt().setFrameRate(GlobalConsts::DEFAULT_FPS);
  // 11. Orientation changes: a desktop has no orientation to refuse.
  _checkCompleteListener = root.on(ZipManagerEvent::CHECK_COMPLETE, [this](plat::Event& e) { startApp(e); });
  // 12.
  displayContainer = std::make_shared<MyContainer>(SCENE_PACKAGE);
}

Lumeko::~Lumeko() = default;

void Lumeko::setFullscreen() {
  plat::Stage& root = plat::rt().stage();
  if (plat::Device::supportsImmersiveMode()) _immersiveBool = plat::Device::enterImmersiveMode();
  // A desktop has no immersive mode: the screen is the window.
  _fullScreenWidth = root.stageWidth();
  _fullScreenHeight = root.stageHeight();
  chooseLayout(_fullScreenWidth, _fullScreenHeight);
}

void Lumeko::handleResize() {
  // The window can change size at any time on a desktop: the factors follow its current size; the
  // layout stays the one chosen at start-up.
  plat::Stage& root = plat::rt().stage();
  _fullScreenWidth = root.stageWidth();
  _fullScreenHeight = root.stageHeight();
  computeScale(_fullScreenWidth, _fullScreenHeight);
  setScaleX(GlobalConsts::SCALE_X);
  setScaleY(GlobalConsts::SCALE_Y);
}

void Lumeko::added() {
  _addedListener.disconnect();
  trace("add app");
  _zipManager = ZipManager::getInstance();
  addChildAt(_zipManager, 0);
  _zipManager->load();
}

void Lumeko::startApp(plat::Event& e) {
  e.stopPropagation();
  _checkCompleteListener.disconnect();
  plat::Stage& root = plat::rt().stage();
  // 1. Activation, screen kept awake, keys anywhere in the app.
  _stageListeners += root.on(plat::events::ACTIVATE, [this](plat::Event&) { wakeUp(); });
  _stageListeners += root.on(plat::events::DEACTIVATE, [this](plat::Event&) { sleepDown(); });
  plat::Device::keepAwake(true);
  _stageListeners += root.on(plat::events::KEY_DOWN, [this](plat::Event& ev) {
    if (auto* k = dynamic_cast<plat::KeyEvent*>(&ev)) handleKeysDown(*k);
  });
  // 2.
  trace("start app");
  // 3. Windows, and a desktop (whose interfaces carry none of the Wi-Fi or mobile names), count as Wi-Fi.
  if (ProjectVars::os_type == GlobalConsts::WINDOWS || NetHelper::noDeviceNames(plat::NetInterfaces::list()))
    NetHelper::hasWifiAlwaysTrue = true;
  // 4.-5. The project settings: a cached copy serves for a day. Nothing waits for them.
  const auto& options = plat::RunOptions::current();
  CacheHelper::removeTemporaryFiles();  // what writes killed midway left
  CacheHelper::deleteFileIfOlderThan(60 * 24, XMLSettings::FILE_NAME);
  XMLSettings::rootDir = serverFolder(options.settingsUrl, BuildConfig::SETTINGS_SERVER_URL);
  _xmlSettings = std::make_unique<XMLSettings>();
  _xmlSettings->init();
  // 6.-7. The promotion data: cached for three days; then the promotion module starts.
  CacheHelper::deleteCacheIfOlderThan(60 * 24 * 3, PromoSettings::PROMO_SUBDIR);
  PromoSettings::rootDir = serverFolder(options.promoUrl, BuildConfig::PROMO_SERVER_URL);
  Promo::getInstance()->init();
  // 8. The word list; once read it starts the profiles.
  WordsManager::getInstance().init();
  // 9. The user settings (synchronous).
  GlobalSettings::getInstance().load();
  // 10.
  AvatarManager::getInstance().init();
  // 11. The container starts the logo intro at once, above the splash. A scene over the whole stage
  // hides the splash for the rest of the run (every screen does): it leaves the view.
  addChild(displayContainer);
  if (coversStage(displayContainer->currentScene().get())) _zipManager->removeSplash();
}

bool Lumeko::coversStage(const plat::DisplayObject* scene) const {
  if (!scene) return false;
  plat::Rect b = scene->getBounds(this);
  return b.x <= 0 && b.y <= 0 && b.x + b.width >= GlobalConsts::STAGE_WIDTH &&
         b.y + b.height >= GlobalConsts::STAGE_HEIGHT;
}

void Lumeko::handleKeysDown(plat::KeyEvent& e) {
  if (e.keyCode == plat::KEY_BACK) {
    e.preventDefault();  // the platform's own handling would leave the app
    const auto& parent = MyContainer::predchoziScena;
    if (!parent) return;  // before the logo intro nothing has a parent yet
    if (!parent->empty()) {
      trace("zpet");
      GameEvent ev(GameEvent::PREV_SCENE);
      plat::rt().stage().dispatch(ev);
    } else {
      trace("end");
      plat::rt().requestQuit();
    }
  } else if (e.keyCode == plat::KEY_HOME) {
    sleepDown();
  }
}

void Lumeko::sleepDown() {
  plat::Audio::setMasterVolume(0);  // every sound silent, none stopped
  plat::Device::keepAwake(false);
}

void Lumeko::wakeUp() {
  plat::Audio::setMasterVolume(1);
  if (plat::Device::supportsImmersiveMode()) _immersiveBool = plat::Device::enterImmersiveMode();
  plat::Device::keepAwake(true);
}
