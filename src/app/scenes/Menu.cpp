/*
 * Runs the main menu on top of a laid-out scene: the constructor collects the wheels and the
 * settings clips, entered() starts frame updates, sounds and listeners, and leaving() undoes them.
 * Buttons are recognised by fragments of their instance names, and the same names yield the scene
 * to load. Handles kept in life() slots end with the visit, while the belt sound is a plain member
 * that uklidNVSound() has to end. inicModule() puts the menu at rest both at construction and on
 * leaving.
 */
#include "scenes/Menu.h"

#include <any>

#include "events/GameEvent.h"
#include "events/SoundManagerEvent.h"
#include "helpers/StringHelper.h"
#include "objects/butts/ButtMoreGames.h"
#include "objects/butts/ButtRate.h"
#include "platform/core/Trace.h"
#include "platform/display/Layouts.h"
#include "platform/display/Stage.h"
#include "platform/time/Runtime.h"
#include "utils/GlobalConsts.h"
#include "utils/GlobalSettings.h"
#include "utils/MyContainer.h"
#include "utils/NVSoundID.h"
#include "utils/ProjectVars.h"
#include "utils/RateManager.h"
#include "utils/SoundManager.h"

namespace {
constexpr Scene::Music kMusic{Scene::Music::Kind::FollowSetting, Menu::MUSIC, "IntroPromo"};
}  // namespace

// The values are positional: rate button x and y, more-games button x and y, then
// pausesInBackground.
const Scene::Table<Menu::Values> Menu::TABLE{
    .name = "Menu",
    .needs = {"Sett_btn", "Sett_btn.parentalClip"},
    .wide = {.scene = {.symbol = "Menu", .parent = "", .music = kMusic},
             .values = {1144, 670, 26, 670, true}},
    .tv = {.scene = {.symbol = "Menu_TV", .parent = "", .music = kMusic},
           .values = {890, 640, 27, 640, false}},
};

// The settings test comes first, because "Sett_btn" also contains "_btn" and would otherwise yield
// a scene name. "players_btn" is cut at the mark to "players" and becomes "Players".
std::string Menu::sceneOfButton(const std::string& name) {
  if (StringHelper::hasPart(name, "Sett")) return "";
  for (const char* mark : {"_btn", "_mc"}) {
    auto at = name.find(mark);
    if (at != std::string::npos) return StringHelper::firstUpperCase(name.substr(0, at));
  }
  return "";
}

// Only the last character selects the speed: "kolo3" gives _poleSmeru[3], which is -5, and "kolo8"
// gives nothing. The upper limit '7' keeps the index inside the eight-entry table.
std::optional<double> Menu::wheelSpeed(const std::string& name) {
  if (!StringHelper::hasPart(name, "kolo") || name.empty()) return std::nullopt;
  char last = name.back();
  if (last < '0' || last > '7') return std::nullopt;
  return _poleSmeru[last - '0'];
}

Menu::Menu(const Layout<Values>& layout) : Scene(layout.scene), _values(layout.values) {
  for (auto& c : children()) {
    if (auto speed = wheelSpeed(c->name())) _wheels.emplace_back(c, *speed);
  }
  _settBtn = child<plat::Clip>("Sett_btn");
  if (_settBtn) _settParental = _settBtn->child<plat::Clip>("parentalClip");
  inicModule();
}

// Defaulted here and not in the header, where NVSoundID is only declared: the unique_ptr needs the
// complete type to delete it.
Menu::~Menu() = default;

void Menu::inicModule() {
  _wheelFrame.disconnect();
  // The setting is sampled here, at construction and on leaving, and buttDown() passes the result
  // to playSound.
  ProjectVars::efekty = GlobalSettings::getInstance().effectsOn() ? -1 : 0;
  // A hold in progress ends here too, so a menu that leaves mid-hold opens nothing later.
  _settFrame.disconnect();
  if (_settBtn) {
    _settBtn->setMouseChildren(false);
    _settBtn->gotoAndStop(1);
  }
  if (_settParental) {
    _settParental->gotoAndStop(1);
    _settParental->setVisible(false);
  }
}

// The row has started the music and made this a top-level scene.
void Menu::entered() {
  auto& sm = SoundManager::getInstance();
  if (ProjectVars::prvniSpusteni) {
    ProjectVars::prvniSpusteni = false;
    sm.playSound(GREETING, false, false);
  }
  _wheelFrame = plat::rt().onFrame([this] { otocKola(); });

  _pasZvuk = std::make_unique<NVSoundID>(BELT_SOUND);
  _pasListener =
      _pasZvuk->on(SoundManagerEvent::NV_CHANNEL_COMPLETE, [this](plat::Event&) { pasZvukOpak(); });

  stavListeneru(true);

  if (_values.pausesInBackground) {
    if (auto* root = stage()) {
      life() += root->on(plat::events::DEACTIVATE, [this](plat::Event&) { handleDeactivate(); });
      life() += root->on(plat::events::ACTIVATE, [this](plat::Event&) { handleActivate(); });
    }
  }

  // New hold buttons on every visit, above the layout.
  if (_r) removeChild(_r);
  // The same object can be entered again, so the pair from the previous visit is taken out before
  // new ones are added.
  if (_m) removeChild(_m);
  _r = std::make_shared<ButtRate>();
  _r->setX(_values.rateX);
  _r->setY(_values.rateY);
  if (RateManager::getInstance().rated()) _r->setVisible(false);
  _m = std::make_shared<ButtMoreGames>();
  _m->setX(_values.moreX);
  _m->setY(_values.moreY);
  addChild(_r);
  addChild(_m);

  life() += on(GameEvent::SECTOR_SELECTED, [this](plat::Event& e) { globalButtClick(e); });
}

// The button listeners go first, so no press can start a hold or load a scene during the teardown.
void Menu::leaving() {
  stavListeneru(false);
  inicModule();
  uklidNVSound();
  SoundManager::getInstance().stopAll(true);
}

// Clearing first means that a repeated call never doubles the listeners. The settings button is
// tested before the plain "_btn" case and gets no CLICK handler, since it opens through a hold.
void Menu::stavListeneru(bool on) {
  _buttonListeners.clear();
  if (!on) return;
  for (auto& c : children()) {
    const std::string& name = c->name();
    if (StringHelper::hasPart(name, "_btn") && StringHelper::hasPart(name, "Sett")) {
      _buttonListeners += c->on(plat::events::MOUSE_DOWN, [this](plat::Event&) { settDown(); });
      for (const char* t : {plat::events::MOUSE_OUT, plat::events::MOUSE_UP, plat::events::RELEASE_OUTSIDE})
        _buttonListeners += c->on(t, [this](plat::Event&) { settOut(); });
    } else if (StringHelper::hasPart(name, "_btn")) {
      // A plain button shows its second frame, when it has one, while it is held down.
      // One target: a release on the pressed frame's picture must still count as a click.
      auto look = std::dynamic_pointer_cast<plat::Clip>(c);
      if (look) look->setMouseChildren(false);
      // With a single frame there is no pressed picture; the emptied pointer makes the handlers
      // below skip the frame change.
      if (look && look->totalFrames() < 2) look.reset();
      _buttonListeners += c->on(plat::events::MOUSE_DOWN, [this, look](plat::Event&) {
        if (look) look->gotoAndStop(2);
        buttDown();
      });
      for (const char* t : {plat::events::MOUSE_OUT, plat::events::MOUSE_UP, plat::events::RELEASE_OUTSIDE})
        _buttonListeners += c->on(t, [look](plat::Event&) {
          if (look) look->gotoAndStop(1);
        });
      // The name is captured by value, so the handler keeps its own string and does not depend on
      // the loop's reference.
      _buttonListeners += c->on(plat::events::CLICK, [this, name](plat::Event&) { buttClick(name); });
    } else if (StringHelper::hasPart(name, "_mc")) {
      auto clip = std::dynamic_pointer_cast<plat::Clip>(c);
      _buttonListeners += c->on(plat::events::MOUSE_DOWN, [this](plat::Event&) { buttDown(); });
      _buttonListeners +=
          c->on(plat::events::CLICK, [this, clip, name](plat::Event&) { mcClick(clip, name); });
    }
  }
}

// Runs once a frame. A speed of -2 completes a turn in 180 frames, a speed of -5 in 72.
void Menu::otocKola() {
  for (auto& [wheel, speed] : _wheels) wheel->setRotation(wheel->rotation() + speed);
}

// The belt sounds on without end; a file that failed to load is not asked for again.
void Menu::pasZvukOpak() {
  if (!_pasZvuk) return;
  if (_pasZvuk->loadFailed()) {
    plat::trace(std::string("Menu: ") + BELT_SOUND + " se nepodarilo nacist");
    return;
  }
  _pasZvuk->playSound(BELT_SOUND);
}

void Menu::uklidNVSound() {
  // The listener is dropped before the sound stops, so a completion reported by the stop could not
  // start the belt again through pasZvukOpak().
  _pasListener.disconnect();
  if (_pasZvuk) _pasZvuk->stopSound();
  _pasZvuk.reset();
}

void Menu::buttDown() {
  SoundManager::getInstance().playSound(ProjectVars::BUTTON_SOUND, false, false, ProjectVars::efekty);
}

void Menu::buttClick(const std::string& name) {
  loadScene(sceneOfButton(name));
}

void Menu::mcClick(const plat::ClipPtr& clip, const std::string& name) {
  // The clip is null when the "_mc" child is not a Clip; the scene is loaded all the same.
  if (clip) clip->stop();
  loadScene(sceneOfButton(name));
}

void Menu::settDown() {
  if (!_settBtn) return;
  _settBtn->gotoAndStop(3);
  if (!_settParental) return;
  _settParental->setVisible(true);
  // Assigning to the slot replaces the handle of an earlier hold, so one frame subscription drives
  // the clip.
  _settFrame = plat::rt().onFrame([this] { parentalEnter(); });
}

// Advances parentalClip by one frame a tick, so its length sets the hold time: from frame 1 of a
// 30-frame clip, 29 ticks advance it and the 30th opens the settings.
void Menu::parentalEnter() {
  if (!_settParental) return;
  if (_settParental->currentFrame() < _settParental->totalFrames()) {
    _settParental->nextFrame();
    return;
  }
  // The subscription ends before the load, so a further frame cannot request the scene again.
  _settFrame.disconnect();
  loadScene("Sett");
}

// Rewinding to frame 1 makes an interrupted hold start over; partial holds do not add up.
void Menu::settOut() {
  if (_settBtn) _settBtn->gotoAndStop(1);
  if (_settParental) {
    _settParental->setVisible(false);
    _settParental->gotoAndStop(1);
  }
  _settFrame.disconnect();
}

void Menu::globalButtClick(plat::Event& e) {
  e.stopPropagation();
  // The pointer form of any_cast returns null for another type, and it matches std::string
  // exactly: a value stored as a char pointer would be ignored.
  const auto* type = std::any_cast<std::string>(&e.val);
  if (!type) return;
  if (StringHelper::hasPart(*type, "rate")) {
    GameEvent ev(GameEvent::PARENTAL_END, GlobalConsts::RATE_LINK);
    dispatch(ev);
  } else if (StringHelper::hasPart(*type, "more")) {
    // Set before the load, because MoreGames leaves it to its opener to name the way back.
    MyContainer::predchoziScena = "Menu";
    loadScene("MoreGames");
  }
}

// Connected only when pausesInBackground is set, paired with handleActivate().
void Menu::handleDeactivate() {
  plat::trace("sleep");
  SoundManager::getInstance().pause();
}

void Menu::handleActivate() {
  plat::trace("wake");
  SoundManager::getInstance().resume();
}

namespace {
// Placed below TABLE because namespace-scope objects and static members in one source file are
// initialised in order of definition.
Scene::Registrar<Menu> reg;
}
