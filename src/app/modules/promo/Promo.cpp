/*
 * Connects the promotion's data with its display. init() starts the DataManager, and its
 * DATA_READY leads to dataReady(), which adds the banner and prepares at most one screen. A banner
 * tap swaps the banner for that screen, or asks for the link if there is none; the screen's stage
 * exit swaps them back in onSceneClose(). While a screen is open, _openScreen and _screenExit are
 * both set.
 */
#include "modules/promo/Promo.h"

#include <stdexcept>

#include "events/GameEvent.h"
#include "modules/promo/AppList.h"
#include "modules/promo/AppList_portrait.h"
#include "modules/promo/Banner.h"
#include "modules/promo/DataManager.h"
#include "modules/promo/FullBanner.h"
#include "modules/promo/PromoSettings.h"
#include "modules/promo/events/PromoEvent.h"
#include "platform/core/Trace.h"
#include "platform/time/Runtime.h"
#include "utils/ProjectVars.h"
#include "utils/SceneRegistry.h"

Promo::Promo() {
  setClassName("Promo");
  // Tells two kinds of screen exit apart: the screen closed by itself, or this whole sprite taken
  // off the stage. The flag has to be set before the screen's own exit handler runs.
  _stageListeners += onStageEntry([this] { _leaving = false; });
  _stageListeners += onStageExit([this] { _leaving = true; });
}

Promo::~Promo() = default;

void Promo::init() {
  // The DataManager is never reset, so its presence marks that init() has run.
  if (_dataManager) throw std::logic_error("Promo was already initiated");
  PromoSettings::promoDir = ProjectVars::id + "/";
  _dataManager = std::make_unique<DataManager>();
  _dataListeners += _dataManager->on(DataManagerEvent::PROMO_DISABLED, [this](plat::Event&) { promoDisabled(); });
  _dataListeners += _dataManager->on(DataManagerEvent::DATA_READY, [this](plat::Event&) { dataReady(); });
  _dataManager->init();
}

void Promo::promoDisabled() {
  plat::trace("reklama je vypnuta v xml");
}

void Promo::dataReady() {
  // A repeated call would otherwise add a second banner and replace a screen that may be open.
  if (_banner) return;
  _banner = std::make_shared<Banner>();
  _bannerTap = _banner->on(plat::events::CLICK, [this](plat::Event& e) { bannerOnClick(e); });
  addChild(_banner);  // shown at once when above the main menu
  const std::string& action = PromoSettings::bannerClickAction;
  if (action == PromoSettings::APP_LIST) {
    if (ProjectVars::orientace == "portrait")
      _appListPortrait = std::make_shared<AppList_portrait>();
    else
      _appList = std::make_shared<AppList>();
  } else if (action == PromoSettings::FULLSCREEN_BANNER && PromoSettings::pictures.fullBanner) {
    _fullBanner = std::make_shared<FullBanner>();
  }
}

plat::DisplayObjectPtr Promo::screen() const {
  if (_appList) return _appList;
  if (_appListPortrait) return _appListPortrait;
  return _fullBanner;
}

void Promo::bannerOnClick(plat::Event& e) {
  e.stopPropagation();
  auto open = screen();
  // "promotedAppLink", an action of no known kind, or a screen that could not be built.
  if (!open) {
    openLink();
    return;
  }
  // The exit connection doubles as the "open" mark, so another tap changes nothing while a screen
  // is showing.
  if (_screenExit.connected()) return;
  plat::rt().setFrameRate(_FRAMERATE);
  GameEvent promo(GameEvent::PROMO);
  dispatch(promo);  // the container removes the main menu
  if (_banner && _banner->parent() == this) removeChild(_banner);
  _openScreen = open;
  addChild(open);
  // Connected only after the screen has been added, and released again on closing, so each opening
  // has one handler.
  _screenExit = open->onStageExit([this] { onSceneClose(); });
}

void Promo::openLink() {
  if (PromoSettings::promotedAppLink.empty()) return;  // a refused link opens nothing
  GameEvent ev(GameEvent::PARENTAL_START, PromoSettings::promotedAppLink);
  dispatch(ev);
}

void Promo::onSceneClose() {
  if (_leaving) return;  // the screen leaves with this sprite and stays open in it
  _screenExit.disconnect();
  // Finish the removal now, so that the container may move this sprite at once.
  auto closed = std::move(_openScreen);
  _openScreen.reset();
  // The parent is checked because the screen may already be detached when its exit is reported.
  if (closed && closed->parent() == this) removeChild(closed);
  if (_banner) addChild(_banner);
  // Sent last, when the banner is back and the open state is cleared, so a listener finds this
  // sprite ready for the next tap.
  PromoEvent ev(PromoEvent::SCENE_CLOSED);
  dispatch(ev);
}

namespace {
// Registered during static initialisation; the Promo itself is created when the factory is first
// called, and the argument is ignored.
SceneRegistry::Registrar reg("Promo", [](const std::any&) -> plat::DisplayObjectPtr { return Promo::getInstance(); });
}
