/*
 * Turns events caught on the stage into changes of this container's children. On its first stage
 * entry it registers the handlers and shows the "Default" scene; after that a scene asks for its
 * successor by sending an event, and nactiScenu() swaps the two. _poleVrstev holds the scenes with
 * the current one last, while the overlays are kept in members of their own. Code that adds a
 * child on top must call keepGateOnTop() afterwards, because an open parental gate has to stay the
 * front child.
 */
#include "utils/MyContainer.h"

#include <algorithm>

#include "events/GameEvent.h"
#include "events/PurchaseEvent.h"
#include "helpers/StringHelper.h"
#include "interfaces/IBackableScene.h"
#include "interfaces/IStartableScene.h"
#include "objects/SceneChanger.h"
#include "platform/net/Links.h"
#include "platform/time/Runtime.h"
#include "platform/display/Stage.h"
#include "platform/core/Trace.h"
#include "utils/GlobalConsts.h"
#include "utils/GlobalSettings.h"
#include "utils/ProjectVars.h"
#include "utils/RateManager.h"
#include "utils/SceneRegistry.h"
#include "utils/SoundManager.h"

using plat::trace;

namespace {
// any_cast matches the exact type only, so a text sent as a literal needs the second test; any
// other value, or none, gives nullopt.
std::optional<std::string> textOf(const std::any& v) {
  if (auto* s = std::any_cast<std::string>(&v)) return *s;
  if (auto* c = std::any_cast<const char*>(&v)) return std::string(*c);
  return std::nullopt;
}
}  // namespace

MyContainer::MyContainer(std::string basePackage) : _basePackage(std::move(basePackage)) {
  setClassName("MyContainer");
  _addedListener = onStageEntry([this] { added(); });
}

MyContainer::~MyContainer() = default;

bool MyContainer::oneClass(const std::string& name) {
  return std::find(oneAssetArray.begin(), oneAssetArray.end(), name) != oneAssetArray.end();
}

// The first letter is raised before the lookup because oneAssetArray holds capitalised names. With
// base package "app" and suffix "_TV", "menu" becomes "app.Menu_TV" but "gears" becomes
// "app.Gears".
std::string MyContainer::sceneClassName(const std::string& name) const {
  std::string cls = StringHelper::firstUpperCase(name);
  return _basePackage + "." + cls + (oneClass(cls) ? "" : ProjectVars::assetVersion);
}

void MyContainer::missingClass(const std::string& className) const {
  trace("Chyba: Trida sceny \"" + className + "\" neexistuje!");
}

void MyContainer::added() {
  // Cut at once, so that entering the stage again does not register every handler twice.
  _addedListener.disconnect();
  plat::Stage* root = stage();
  auto h = [this](void (MyContainer::*fn)(plat::Event&)) {
    return [this, fn](plat::Event& e) { (this->*fn)(e); };
  };
  _rootListeners += root->on(GameEvent::LOAD_SCENE, h(&MyContainer::nactiScenu));
  _rootListeners += root->on(GameEvent::PREV_SCENE, h(&MyContainer::prevScena));
  _rootListeners += root->on(GameEvent::DEFAULT_END, h(&MyContainer::zjistiPromo));
  _rootListeners += root->on(GameEvent::PARENTAL_START, h(&MyContainer::nactiParental));
  _rootListeners += root->on(GameEvent::PARENTAL_END, h(&MyContainer::odstranParental));
  _rootListeners += root->on(PurchaseEvent::SHOW_ALERT, h(&MyContainer::ukazAlert));
  _rootListeners += root->on(PurchaseEvent::SHOW_RATE_BANNER, h(&MyContainer::ukazRateBanner));
  _rootListeners += root->on(GameEvent::CHANGE_SCENE, h(&MyContainer::zmenScenu));
  _rootListeners += root->on(GameEvent::CHANGER_CLOSED, h(&MyContainer::zavrenaOpona));
  _rootListeners += root->on(GameEvent::CHANGER_OPENED, h(&MyContainer::spustScenu));
  _rootListeners += root->on(GameEvent::SCENE_LOADED, h(&MyContainer::scenaNactena));
  _rootListeners += root->on(GameEvent::SCENE_READY, h(&MyContainer::sceneReady));
  RateManager& rate = RateManager::getInstance();
  // Connected before load(), so a banner request sent during loading already has its handler.
  _rootListeners += rate.on(PurchaseEvent::SHOW_RATE_BANNER, h(&MyContainer::ukazRateBanner));
  rate.load();
  spustPrvniMenu("Default");
}

void MyContainer::spustPrvniMenu(const std::string& name) {
  std::string cls = sceneClassName(name);
  auto scene = SceneRegistry::create(cls);
  if (!scene) {
    missingClass(cls);
    return;
  }
  _poleVrstev.push_back(scene);
  _spustenaScena = name;
  addChild(scene);
  zjistiUrovenSceny();
  keepGateOnTop();
}

// Replaces the current scene with the one named in the event. An unregistered class leaves the old
// scene and _spustenaScena as they were. After promo() has emptied _poleVrstev, the new scene is
// the only entry and nothing is removed.
void MyContainer::nactiScenu(plat::Event& e) {
  e.stopPropagation();
  std::string name = textOf(e.val).value_or("");
  trace("nacti " + name);
  std::string cls = sceneClassName(name);
  auto scene = SceneRegistry::create(cls);
  if (!scene) {
    missingClass(cls);
    return;
  }
  _spustenaScena = name;
  _poleVrstev.push_back(scene);
  addChildAt(scene, 0);  // starts now, under the old scene, and still sees its predchoziScena
  if (_poleVrstev.size() > 1) {
    auto old = _poleVrstev.front();
    _poleVrstev.erase(_poleVrstev.begin());
    removeChild(old);
  }
  zjistiUrovenSceny();
}

plat::DisplayObjectPtr MyContainer::promoSprite() {
  if (!_promo) _promo = SceneRegistry::create("Promo");  // the promotion module's single instance
  return _promo;
}

// Shows the promotion sprite on the menu and takes it away on other scenes. The connection doubles
// as the shown flag, so loading the menu twice in a row adds neither a second listener nor the
// sprite again. _spustenaScena must be set before the call.
void MyContainer::zjistiUrovenSceny() {
  if (StringHelper::firstLowerCase(_spustenaScena) == "menu") {
    if (_promoListener.connected()) return;
    auto sprite = promoSprite();
    if (!sprite) return;
    _promoListener = sprite->on(GameEvent::PROMO, [this](plat::Event& e) { promo(e); });
    addChild(sprite);
    keepGateOnTop();
  } else if (_promoListener.connected()) {
    _promoListener.disconnect();
    if (_promo) removeChild(_promo);
  }
}

void MyContainer::removeCurrentScene() {
  if (_poleVrstev.empty()) return;
  // The local pointer keeps the scene alive between leaving the list and leaving the display tree.
  auto scene = _poleVrstev.back();
  _poleVrstev.pop_back();
  removeChild(scene);
}

void MyContainer::zjistiPromo(plat::Event& e) {
  e.stopPropagation();
  if (GlobalSettings::getInstance().displayIntroPromo) {
    std::string cls = _basePackage + "." + (ProjectVars::iPhone_export ? "Intro_iPhone" : "IntroPromo");
    // Tested before anything is removed, so without the wall class the current scene stays up
    // until the menu replaces it.
    if (SceneRegistry::has(cls)) {
      removeCurrentScene();
      predchoziScena = "IntroPromo";
      auto wall = SceneRegistry::create(cls);
      (ProjectVars::iPhone_export ? _introPhone : _introPromo) = wall;
      _poleVrstev.push_back(wall);
      addChild(wall);
      keepGateOnTop();
      SoundManager::getInstance().playMusic("music/default_background");
      return;
    }
    // Without the wall the run goes on to the main menu.
    missingClass(cls);
  }
  GameEvent ev(GameEvent::LOAD_SCENE, std::string("Menu"));
  dispatch(ev);
}

// Does not load the earlier scene itself: it only tells the current scene that back was pressed.
// No value and "" both end here, and so does a scene that does not implement IBackableScene.
void MyContainer::prevScena(plat::Event& e) {
  e.stopPropagation();
  trace("prevScene");
  if (!predchoziScena) return;
  if (predchoziScena->empty()) {
    trace("jsme nahore");
    return;
  }
  auto scene = currentScene();
  if (auto* b = dynamic_cast<IBackableScene*>(scene.get())) b->keyBackClick();
}

void MyContainer::nactiParental(plat::Event& e) {
  e.stopPropagation();
  // A second request while a gate is open is dropped, so the remembered link still belongs to the
  // gate on screen.
  if (_parentalGate) return;
  std::optional<std::string> link = textOf(e.val);
  auto gate = SceneRegistry::create("ParentalGate", link);
  if (!gate) return;  // no gate class registered
  _parentalGate = gate;
  _parentalLink = link;
  addChild(gate);
}

void MyContainer::odstranParental(plat::Event& e) {
  e.stopPropagation();
  std::optional<std::string> link;
  bool confirmed = false;
  if (_parentalGate) {
    // Only a real Boolean true is a right answer.
    auto* answer = std::any_cast<bool>(&e.val);
    // An int 1 fails the cast and counts as a wrong answer: the gate closes and no link opens.
    confirmed = answer && *answer;
    link = _parentalLink;
    // The members are emptied before removeChild(), so code that runs during the removal already
    // finds no open gate.
    auto gate = std::move(_parentalGate);
    _parentalGate.reset();
    _parentalLink.reset();
    removeChild(gate);
  } else {
    // Sent directly: only a text is a link, and it counts as confirmed.
    link = textOf(e.val);
    confirmed = link.has_value();
  }
  if (!confirmed || !link) return;
  openLink(*link);
}

// addChild() puts the new child in front, so this moves the gate back: with 4 children it goes to
// index 3. The parent test keeps setChildIndex() to a child of this container.
void MyContainer::keepGateOnTop() {
  // Nothing may cover the open gate: it takes every tap until it has its answer.
  if (_parentalGate && _parentalGate->parent() == this) setChildIndex(_parentalGate, numChildren() - 1);
}

void MyContainer::openLink(const std::string& link) {
  if (link.empty()) {
    trace("prazdny odkaz, nic se neotevre");
    return;
  }
  RateManager& rate = RateManager::getInstance();
  // The rating is recorded before the link is opened.
  if (rate.isRatingURL(link)) rate.makeRate();
  plat::Links::open(link);  // allow-listed schemes, no shell; refusals are logged
}

void MyContainer::ukazAlert(plat::Event& e) {
  e.stopPropagation();
  // The app's own alert box: message, then title (the box's default title when none is given).
  std::vector<std::string> args;
  if (auto* list = std::any_cast<std::vector<std::string>>(&e.val)) args = *list;
  if (args.empty()) return;
  auto box = SceneRegistry::create("Alert", args);
  if (box) addChild(box);
  keepGateOnTop();
}

void MyContainer::ukazRateBanner(plat::Event& e) {
  e.stopPropagation();
  auto* show = std::any_cast<bool>(&e.val);
  // Only a Boolean true shows the banner, and a repeated true keeps the one on screen. False,
  // another type or no value takes it away.
  if (show && *show) {
    if (_rateBanner) return;
    _rateBanner = SceneRegistry::create("RateBanner");
    if (_rateBanner) addChild(_rateBanner);
    keepGateOnTop();
    return;
  }
  trace("rate banner odstranit");
  if (_rateBanner) {
    auto banner = std::move(_rateBanner);
    _rateBanner.reset();
    removeChild(banner);
  }
}

void MyContainer::promo(plat::Event& e) {
  e.stopPropagation();
  while (!_poleVrstev.empty()) removeCurrentScene();
  SoundManager::getInstance().stopAll(false);  // the music keeps playing
  _promoClosedListener = _promo->on("sceneClosed", [this](plat::Event& ev) { promoClosed(ev); });
  // From here zjistiUrovenSceny() regards the sprite as not shown, so it stays in place while its
  // screen is open. promoClosed() removes it, and loading the menu then adds it again with a new
  // listener.
  _promoListener.disconnect();
}

void MyContainer::promoClosed(plat::Event&) {
  _promoClosedListener.disconnect();
  if (_promo) removeChild(_promo);
  plat::rt().setFrameRate(GlobalConsts::DEFAULT_FPS);
  GameEvent ev(GameEvent::LOAD_SCENE, std::string("Menu"));
  dispatch(ev);
}

// Transition hooks, used only by scenes that ask for "changeScene" (none does): the curtain closes,
// "changerClosed" loads the scene under it, the new scene's "sceneLoaded" opens it again and
// "changerOpened" takes it away. Without the curtain "sceneLoaded" goes straight on to "changerOpened".
void MyContainer::zmenScenu(plat::Event& e) {
  e.stopPropagation();
  if (!_changer) _changer = SceneChanger::instancePtr();
  addChild(_changer);  // on top
  keepGateOnTop();
  _changer->changeStart(textOf(e.val).value_or(""));
}

void MyContainer::zavrenaOpona(plat::Event& e) {
  // Holding the old scene keeps its address from being reused, so equal pointers below really mean
  // that nothing was loaded.
  auto before = currentScene();
  nactiScenu(e);
  // A scene that could not be loaded never reports "sceneLoaded": open the curtain over the old one.
  if (currentScene() == before && _changer && contains(_changer.get())) _changer->navratZpet();
}

// With the curtain up, starting the scene waits for "changerOpened" from the opened curtain;
// without it, the same event is sent here at once. Both ways end in spustScenu().
void MyContainer::scenaNactena(plat::Event& e) {
  e.stopPropagation();
  if (_changer && contains(_changer.get())) {
    _changer->navratZpet();  // it opens again after 200 ms
    return;
  }
  GameEvent ev(GameEvent::CHANGER_OPENED);
  dispatch(ev);
}

void MyContainer::removeChanger() {
  // Only detached: _changer keeps the curtain for the next change.
  if (_changer && _changer->parent() == this) removeChild(_changer);
}

void MyContainer::spustScenu(plat::Event& e) {
  e.stopPropagation();
  removeChanger();
  auto scene = currentScene();
  if (auto* s = dynamic_cast<IStartableScene*>(scene.get())) s->startScene();
}

// Starts the scene just as "changerOpened" does. Nothing here remembers that a scene has started,
// so startScene() runs once for each such event.
void MyContainer::sceneReady(plat::Event& e) {
  spustScenu(e);
}
