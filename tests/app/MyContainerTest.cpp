/*
 * Puts probes into the SceneRegistry in place of the scenes and overlays, then drives one
 * MyContainer by events and checks what it shows, traces and opens. The tests share the static
 * MyContainer::predchoziScena: a probe notes it when added to the stage and may then overwrite it,
 * so the order of scene changes shows in its value as well as in the log. A test sets
 * ProjectVars::assetVersion first where it matters, calls boot(), then uses send() to dispatch
 * from the current scene. Results are checked straight after the dispatch, with no frames run in
 * between.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "AppEnv.h"
#include "events/GameEvent.h"
#include "events/PurchaseEvent.h"
#include "interfaces/IBackableScene.h"
#include "platform/time/Runtime.h"
#include "platform/display/Stage.h"
#include "platform/core/Trace.h"
#include "utils/GlobalSettings.h"
#include "utils/MyContainer.h"
#include "utils/ProjectVars.h"
#include "utils/SceneRegistry.h"
#include "utils/SoundManager.h"
#include "utils/XMLSettings.h"

namespace {

// Global because the scene factories hand the probes no log. It points into the fixture, so
// TearDown sets it back to null, and the probes test it before writing.
std::vector<std::string>* g_log = nullptr;  // what the probes saw, in order

// A scene that notes what it found when it started and writes its parent like a real scene.
class ProbeScene : public plat::Container {
 public:
  // For writes, nullopt and "" differ: nullopt leaves predchoziScena as it was, while ""
  // overwrites it with an empty parent, as the menu does.
  ProbeScene(std::string cls, std::optional<std::string> writes)
      : cls_(std::move(cls)), writes_(std::move(writes)) {
    setClassName(cls_);
    // The parent is read before it is written, so seenParent holds what the previous scene left
    // behind. The target check skips events that concern another object.
    c_ += on(plat::events::ADDED_TO_STAGE, [this](plat::Event& e) {
      if (e.target != this) return;
      seenParent = MyContainer::predchoziScena;
      if (writes_) MyContainer::predchoziScena = *writes_;
      if (g_log) g_log->push_back("added " + cls_);
    });
    c_ += on(plat::events::REMOVED_FROM_STAGE, [this](plat::Event& e) {
      if (e.target == this && g_log) g_log->push_back("removed " + cls_);
    });
  }
  // Empty until the scene is added to the stage, and also if no parent was set at that moment.
  std::optional<std::string> seenParent;

 private:
  std::string cls_;
  std::optional<std::string> writes_;
  // Declared last, so it is destroyed before cls_ and writes_, which the listeners use through the
  // captured this.
  plat::Connections c_;
};

// Differs from ProbeScene in implementing IBackableScene, which is what the back key tests turn
// on.
class BackableScene : public ProbeScene, public IBackableScene {
 public:
  using ProbeScene::ProbeScene;
  // Counts instead of loading the parent, so a test can tell that the key arrived without the
  // scene changing.
  void keyBackClick() override { ++backs; }
  int backs = 0;
};

// Stands in for an overlay; keeps the argument it was created with.
class Overlay : public plat::Container {
 public:
  explicit Overlay(std::any a) : arg(std::move(a)) { setClassName("Overlay"); }
  std::any arg;
};

// One row of the registration table in SetUp: the class name without its package, the parent the
// scene writes on starting, and whether it becomes a BackableScene.
struct SceneSpec {
  const char* cls;
  std::optional<std::string> writes;
  bool backable;
};

// The container at the root of the shared environment, with probes in place of the scenes and the
// overlays; "loadScene" reaches the container.
class MyContainerTest : public AppTest {
 protected:
  // These flags belong to the base class, so they are assigned in the body; the constructor runs
  // before SetUp, so they are in place by then.
  MyContainerTest() {
    catchLoads = false;
    layoutsAndFonts = false;
  }

  plat::Stage& stage() { return runtime->stage(); }
  std::shared_ptr<MyContainer> box;
  std::vector<std::string> log;
  // Keeps the registrations in force for the whole test; TearDown clears it.
  std::vector<std::unique_ptr<SceneRegistry::Scoped>> regs;
  // In order of creation and kept after closing, so the sizes tell how many overlays were made and
  // a closed one can still be examined.
  std::vector<std::shared_ptr<Overlay>> gates, alerts;
  // The "Promo" factory returns this same object at each request, so tests can compare it by
  // identity and dispatch events from it.
  std::shared_ptr<Overlay> promoSprite = std::make_shared<Overlay>(std::any{});

  void SetUp() override {
    AppTest::SetUp();
    g_log = &log;
    ProjectVars::iPhone_export = false;
    const SceneSpec specs[] = {
        {"Default", "", false},
        {"Default_TV", "", false},
        {"Menu", "", false},
        {"Menu_TV", "", false},
        {"Players", "Menu", true},
        {"Players_TV", "Menu", true},
        {"GameSelect", "Players", true},
        {"WordMachine", "GameSelect", true},
        {"Gears", "GameSelect", true},
        {"MoreGames", std::nullopt, true},
        {"IntroPromo", std::nullopt, false},
        {"Intro_iPhone", std::nullopt, false},
    };
    for (const auto& s : specs) {
      // Copied into locals for the factory to capture by value: it runs when a scene is requested,
      // after this loop and the specs array are gone.
      std::string cls = s.cls;
      auto writes = s.writes;
      bool backable = s.backable;
      regs.push_back(std::make_unique<SceneRegistry::Scoped>(
          "norvane.scenes." + cls, [cls, writes, backable](const std::any&) -> plat::DisplayObjectPtr {
            if (backable) return std::make_shared<BackableScene>(cls, writes);
            return std::make_shared<ProbeScene>(cls, writes);
          }));
    }
    regs.push_back(std::make_unique<SceneRegistry::Scoped>("ParentalGate", [this](const std::any& a) {
      gates.push_back(std::make_shared<Overlay>(a));
      return gates.back();
    }));
    regs.push_back(std::make_unique<SceneRegistry::Scoped>("Alert", [this](const std::any& a) {
      alerts.push_back(std::make_shared<Overlay>(a));
      return alerts.back();
    }));
    regs.push_back(std::make_unique<SceneRegistry::Scoped>(
        "RateBanner", [](const std::any& a) { return std::make_shared<Overlay>(a); }));
    regs.push_back(
        std::make_unique<SceneRegistry::Scoped>("Promo", [this](const std::any&) { return promoSprite; }));
  }

  // The order matters: the container goes first, while the log its scenes write to on removal is
  // still connected; the registrations and the log pointer follow, and the shared environment
  // comes last.
  void TearDown() override {
    if (box) stage().removeChild(box);
    box.reset();
    regs.clear();
    g_log = nullptr;
    ProjectVars::iPhone_export = false;
    AppTest::TearDown();
  }

  // The container on the stage, showing the logo intro.
  void boot() {
    box = std::make_shared<MyContainer>("norvane.scenes");
    stage().addChild(box);
  }

  // Sends an event from the current scene, as a scene does.
  void send(const std::string& type, std::any val = {}) {
    // Falls back to the container when it has no scene, as while the promotion screen is open.
    // Holding the sender in a shared pointer keeps it alive even if the event makes the container
    // drop it.
    auto from =
        box->currentScene() ? box->currentScene() : std::static_pointer_cast<plat::DisplayObject>(box);
    GameEvent e(type, std::move(val));
    from->dispatch(e);
  }

  std::string current() const { return box->currentScene() ? box->currentScene()->className() : "(none)"; }
  // This exact trace line was written.
  bool traced(const std::string& line) const {
    return std::find(traces.begin(), traces.end(), line) != traces.end();
  }
};

TEST_F(MyContainerTest, StartsTheLogoIntroThenTheMainMenu) {
  boot();
  EXPECT_EQ(current(), "Default");
  EXPECT_EQ(MyContainer::predchoziScena, "");
  send(GameEvent::DEFAULT_END);
  EXPECT_EQ(current(), "Menu");
  EXPECT_TRUE(traced("nacti Menu"));
  EXPECT_EQ(box->scenes().size(), 1u);
  EXPECT_EQ(log, (std::vector<std::string>{"added Default", "added Menu", "removed Default"}));
}

// The suffix has to be set before boot(), which already brings up the intro.
TEST_F(MyContainerTest, LogoIntroInTheFourByThreeLayout) {
  ProjectVars::assetVersion = "_TV";
  boot();
  EXPECT_EQ(current(), "Default_TV");
}

// The first letter is raised and the suffix is added, except for the scenes that have one class
// for both layouts: "menu" with "_TV" gives Menu_TV, but "gears" with "_TV" gives plain Gears.
TEST_F(MyContainerTest, ClassNamesOfRequestedScenes) {
  struct Case {
    const char* name;
    const char* suffix;
    const char* cls;
  } cases[] = {
      {"Menu", "", "norvane.scenes.Menu"},
      {"menu", "", "norvane.scenes.Menu"},
      {"Menu", "_TV", "norvane.scenes.Menu_TV"},
      {"menu", "_TV", "norvane.scenes.Menu_TV"},
      {"Gears", "_TV", "norvane.scenes.Gears"},
      {"gears", "_TV", "norvane.scenes.Gears"},
      {"MoreGames", "_TV", "norvane.scenes.MoreGames"},
      {"IntroPromo", "_TV", "norvane.scenes.IntroPromo"},
      {"Intro_iPhone", "_TV", "norvane.scenes.Intro_iPhone"},
      {"WordMachine", "_TV", "norvane.scenes.WordMachine_TV"},
  };
  MyContainer c("norvane.scenes");
  for (const auto& k : cases) {
    ProjectVars::assetVersion = k.suffix;
    EXPECT_EQ(c.sceneClassName(k.name), k.cls) << k.name << " " << k.suffix;
  }
}

TEST_F(MyContainerTest, SameNameGivesAFreshScene) {
  boot();
  send(GameEvent::LOAD_SCENE, std::string("Players"));
  // Holding the old scene keeps its address in use, so the inequality below really means a second
  // object.
  auto first = box->currentScene();
  send(GameEvent::LOAD_SCENE, std::string("Players"));
  auto second = box->currentScene();
  EXPECT_NE(first, second);
  EXPECT_FALSE(first->onStage());
  EXPECT_TRUE(second->onStage());
  EXPECT_EQ(box->scenes().size(), 1u);
}

TEST_F(MyContainerTest, LowerCaseMenuIsTheMainMenuWithThePromotionSprite) {
  boot();
  send(GameEvent::DEFAULT_END);
  EXPECT_EQ(box->getChildAt(box->numChildren() - 1), promoSprite) << "sprite on top of the menu";
  send(GameEvent::LOAD_SCENE, std::string("menu"));
  EXPECT_EQ(current(), "Menu");
  // The name is kept as it was requested, although the class was found under the capitalised form.
  EXPECT_EQ(box->spustenaScena(), "menu");
  EXPECT_EQ(promoSprite->parent(), box.get());
  EXPECT_EQ(box->numChildren(), 2) << "one scene and the sprite";
  send(GameEvent::LOAD_SCENE, std::string("Players"));
  EXPECT_EQ(promoSprite->parent(), nullptr) << "no sprite over other scenes";
}

TEST_F(MyContainerTest, FourByThreeGearsHasOneClass) {
  ProjectVars::assetVersion = "_TV";
  boot();
  send(GameEvent::LOAD_SCENE, std::string("Gears"));
  EXPECT_EQ(current(), "Gears");
  send(GameEvent::LOAD_SCENE, std::string("Players"));
  EXPECT_EQ(current(), "Players_TV");
}

// "bingo" has no registered class. The request is traced before the lookup fails, and the error
// shows the capitalised name. The parent stays "Menu", as Players wrote it, and the empty log
// shows that no probe was added or removed.
TEST_F(MyContainerTest, UnknownClassLeavesEverythingAsItWas) {
  boot();
  send(GameEvent::DEFAULT_END);
  send(GameEvent::LOAD_SCENE, std::string("Players"));
  auto before = box->currentScene();
  auto children = box->children();
  log.clear();
  send(GameEvent::LOAD_SCENE, std::string("bingo"));
  EXPECT_TRUE(traced("nacti bingo"));
  EXPECT_TRUE(traced("Chyba: Trida sceny \"norvane.scenes.Bingo\" neexistuje!"));
  EXPECT_EQ(box->currentScene(), before);
  EXPECT_EQ(box->children(), children);
  EXPECT_EQ(box->spustenaScena(), "Players");
  EXPECT_EQ(MyContainer::predchoziScena, "Menu");
  EXPECT_TRUE(log.empty());
}

// Traced through: WordMachine writes "GameSelect" as its parent; the new GameSelect is added,
// reads that value and writes "Players"; then WordMachine is removed. Removing the old scene first
// would reverse the log.
TEST_F(MyContainerTest, NewSceneStartsUnderTheOldAndSeesItsParent) {
  boot();
  send(GameEvent::LOAD_SCENE, std::string("WordMachine"));
  EXPECT_EQ(MyContainer::predchoziScena, "GameSelect");
  auto game = box->currentScene();
  log.clear();
  send(GameEvent::LOAD_SCENE, std::string("GameSelect"));
  auto select = std::dynamic_pointer_cast<ProbeScene>(box->currentScene());
  ASSERT_TRUE(select);
  EXPECT_EQ(select->seenParent, "GameSelect") << "written by the game, read before the selection writes";
  EXPECT_EQ(MyContainer::predchoziScena, "Players");
  EXPECT_EQ(log, (std::vector<std::string>{"added GameSelect", "removed WordMachine"}));
  EXPECT_FALSE(game->onStage()) << "the sender has left the view when its request returns";
}

// The gate is already open when Players is loaded, so the new scene has to go in at the bottom and
// not at the end of the child list.
TEST_F(MyContainerTest, ScenesGoUnderTheOverlays) {
  boot();
  send(GameEvent::PARENTAL_START, std::string("https://a.example/"));
  send(GameEvent::LOAD_SCENE, std::string("Players"));
  EXPECT_EQ(box->getChildAt(0), box->currentScene());
  EXPECT_EQ(box->getChildAt(box->numChildren() - 1), box->parentalGate());
}

// While a gate is open a further start is ignored, link included, so the confirmation applies to
// the link the gate was opened for.
TEST_F(MyContainerTest, TwoParentalStartsOpenOneGateForTheFirstLink) {
  boot();
  send(GameEvent::PARENTAL_START, std::string("https://first.example/"));
  send(GameEvent::PARENTAL_START, std::string("https://second.example/"));
  ASSERT_EQ(gates.size(), 1u);
  EXPECT_EQ(box->parentalGate(), gates[0]);
  send(GameEvent::PARENTAL_END, true);
  EXPECT_EQ(opened(), (std::vector<std::string>{"https://first.example/"}));
  EXPECT_EQ(gates[0]->parent(), nullptr);
  EXPECT_EQ(box->parentalGate(), nullptr);
}

// With a gate open, the link comes from "parentalStart" and the answer must be a bool holding
// true; the text "true" or the int 1 does not count. With no gate, the answer itself is the link
// if it is a string. An empty string is traced as an empty link, while a missing value is passed
// over without that trace.
TEST_F(MyContainerTest, ParentalEndOpensOnlyConfirmedLinks) {
  const std::string link = "https://apps.example/app?id=7";
  struct Case {
    const char* what;
    bool gate;
    std::any gateLink;  // val of "parentalStart"
    std::any answer;    // val of "parentalEnd"
    bool opens;
    bool emptyLogged;
  };
  const Case cases[] = {
      {"gate, true", true, link, true, true, false},
      {"gate, false", true, link, false, false, false},
      {"gate, text instead of a Boolean", true, link, std::string("true"), false, false},
      {"gate, number instead of a Boolean", true, link, 1, false, false},
      {"gate, no answer", true, link, std::any{}, false, false},
      {"gate without a link, true", true, std::any{}, true, false, false},
      {"gate with an empty link, true", true, std::string(), true, false, true},
      {"no gate, a link", false, {}, link, true, false},
      {"no gate, true", false, {}, true, false, false},
      {"no gate, false", false, {}, false, false, false},
      {"no gate, nothing", false, {}, std::any{}, false, false},
      {"no gate, empty text", false, {}, std::string(), false, true},
  };
  for (const auto& c : cases) {
    // The stage holds the container too, so the one from the previous case must be taken off
    // before boot() replaces it. The first case finds none.
    if (box) stage().removeChild(box);
    traces.clear();
    gates.clear();
    // Static, so it outlives the container of the previous case.
    MyContainer::predchoziScena.reset();
    boot();
    if (c.gate) send(GameEvent::PARENTAL_START, c.gateLink);
    send(GameEvent::PARENTAL_END, c.answer);
    EXPECT_EQ(opened(), c.opens ? std::vector<std::string>{link} : std::vector<std::string>{}) << c.what;
    EXPECT_EQ(traced("prazdny odkaz, nic se neotevre"), c.emptyLogged) << c.what;
    EXPECT_EQ(box->parentalGate(), nullptr) << c.what;
    // The gate leaves the view whatever the answer was; in the cases without a gate this loop has
    // nothing to check.
    for (auto& g : gates) EXPECT_EQ(g->parent(), nullptr) << c.what;
  }
}

// Players has written "Menu" as its parent, so this is not the top level and the key is handed to
// the scene.
TEST_F(MyContainerTest, BackKeyGoesToTheCurrentScene) {
  boot();
  send(GameEvent::LOAD_SCENE, std::string("Players"));
  auto players = std::dynamic_pointer_cast<BackableScene>(box->currentScene());
  ASSERT_TRUE(players);
  send(GameEvent::PREV_SCENE);
  EXPECT_EQ(players->backs, 1);
  EXPECT_TRUE(traced("prevScene"));
  EXPECT_FALSE(traced("jsme nahore"));
}

// Menu has written an empty parent, which marks the top level.
TEST_F(MyContainerTest, BackKeyOnTheTopLevelDoesNothing) {
  boot();
  send(GameEvent::DEFAULT_END);
  send(GameEvent::PREV_SCENE);
  EXPECT_TRUE(traced("prevScene"));
  EXPECT_TRUE(traced("jsme nahore"));
  EXPECT_EQ(current(), "Menu");
}

TEST_F(MyContainerTest, BackKeyOnASceneThatDoesNotTakeItDoesNothing) {
  boot();
  send(GameEvent::LOAD_SCENE, std::string("IntroPromo"));
  // Set by hand because this probe writes no parent: the "" left by the intro would count as the
  // top level and end the test before it reached the scene's missing IBackableScene.
  MyContainer::predchoziScena = "IntroPromo";
  auto wall = box->currentScene();
  send(GameEvent::PREV_SCENE);
  EXPECT_EQ(box->currentScene(), wall);
  EXPECT_FALSE(traced("jsme nahore"));
}

TEST_F(MyContainerTest, IntroPromotionWallWhenTheSettingsAskForIt) {
  GlobalSettings::getInstance().displayIntroPromo = true;
  boot();
  send(GameEvent::DEFAULT_END);
  EXPECT_EQ(current(), "IntroPromo");
  // The probe for the wall writes nothing and the intro wrote "", so this value comes from the
  // container.
  EXPECT_EQ(MyContainer::predchoziScena, "IntroPromo");
  EXPECT_EQ(SoundManager::getInstance().lastMusicName(), "music/default_background");
  EXPECT_EQ(promoSprite->parent(), nullptr) << "never over the wall";
  EXPECT_EQ(box->scenes().size(), 1u);
  send(GameEvent::LOAD_SCENE, std::string("Menu"));
  EXPECT_EQ(current(), "Menu");
  EXPECT_EQ(box->scenes().size(), 1u);
}

// iPhone_export chooses which wall appears; displayIntroPromo is still what asks for one.
TEST_F(MyContainerTest, PhoneBuildsGetThePhoneWall) {
  GlobalSettings::getInstance().displayIntroPromo = true;
  ProjectVars::iPhone_export = true;
  boot();
  send(GameEvent::DEFAULT_END);
  EXPECT_EQ(current(), "Intro_iPhone");
  ProjectVars::iPhone_export = false;
}

TEST_F(MyContainerTest, MissingWallGoesOnToTheMainMenu) {
  GlobalSettings::getInstance().displayIntroPromo = true;
  // The null factory hides the one registered in SetUp. It is a local, so it ends with the test
  // body, before TearDown clears the outer registrations.
  SceneRegistry::Scoped noWall("norvane.scenes.IntroPromo", nullptr);
  boot();
  send(GameEvent::DEFAULT_END);
  EXPECT_TRUE(traced("Chyba: Trida sceny \"norvane.scenes.IntroPromo\" neexistuje!"));
  EXPECT_EQ(current(), "Menu");
  EXPECT_EQ(box->scenes().size(), 1u);
}

TEST_F(MyContainerTest, PromotionScreenReplacesTheMenuUntilItCloses) {
  boot();
  send(GameEvent::DEFAULT_END);
  auto menu = box->currentScene();
  GameEvent p(GameEvent::PROMO);
  // Sent from the sprite, not from the scene. The menu is dropped at once, while the sprite stays
  // in the container so that its "sceneClosed" can bring a new menu.
  promoSprite->dispatch(p);
  EXPECT_TRUE(box->scenes().empty());
  EXPECT_FALSE(menu->onStage());
  EXPECT_EQ(promoSprite->parent(), box.get());
  send(GameEvent::PREV_SCENE);  // the parent is still "" from the menu
  EXPECT_TRUE(traced("jsme nahore"));
  plat::Event closed("sceneClosed");
  promoSprite->dispatch(closed);
  EXPECT_EQ(current(), "Menu");
  EXPECT_NE(box->currentScene(), menu);
  EXPECT_EQ(box->getChildAt(box->numChildren() - 1), promoSprite);
}

// Unlike the parental gate, a second alert does not give way to the first: both stay in the
// container, the newest on top, with the message and kind passed through unchanged.
TEST_F(MyContainerTest, AlertsOpenOnTop) {
  boot();
  PurchaseEvent a(PurchaseEvent::SHOW_ALERT, std::vector<std::string>{"no list", "error"});
  box->currentScene()->dispatch(a);
  PurchaseEvent b(PurchaseEvent::SHOW_ALERT, std::vector<std::string>{"second", "error"});
  box->currentScene()->dispatch(b);
  ASSERT_EQ(alerts.size(), 2u);
  EXPECT_EQ(std::any_cast<std::vector<std::string>>(alerts[0]->arg),
            (std::vector<std::string>{"no list", "error"}));
  EXPECT_EQ(box->getChildAt(box->numChildren() - 1), alerts[1]);
  EXPECT_EQ(alerts[0]->parent(), box.get());
}

// Whatever the project settings' makeRate says.
TEST_F(MyContainerTest, RatingPromptShowsOnceAndGoesOnFalse) {
  // The setting says no, yet the prompt must still open on true.
  ASSERT_TRUE(XMLSettings::apply("<projectSettings><makeRate>no</makeRate></projectSettings>"));
  boot();
  // A false with no prompt showing is traced and changes nothing else.
  PurchaseEvent no(PurchaseEvent::SHOW_RATE_BANNER, false);
  box->currentScene()->dispatch(no);
  EXPECT_TRUE(traced("rate banner odstranit"));
  PurchaseEvent yes(PurchaseEvent::SHOW_RATE_BANNER, true);
  box->currentScene()->dispatch(yes);
  auto banner = box->rateBanner();
  ASSERT_TRUE(banner);
  PurchaseEvent yes2(PurchaseEvent::SHOW_RATE_BANNER, true);
  box->currentScene()->dispatch(yes2);
  // The same object as before: a repeated true does not open a second prompt.
  EXPECT_EQ(box->rateBanner(), banner);
  PurchaseEvent no2(PurchaseEvent::SHOW_RATE_BANNER, false);
  box->currentScene()->dispatch(no2);
  EXPECT_EQ(box->rateBanner(), nullptr);
  // The local pointer keeps the prompt alive after the container lets it go, so its parent can
  // still be read.
  EXPECT_EQ(banner->parent(), nullptr);
}

}  // namespace
