#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AppEnv.h"
#include "GoldenImage.h"
#include "events/GameEvent.h"
#include "events/SoundManagerEvent.h"
#include "objects/butts/ButtMoreGames.h"
#include "objects/butts/ButtRate.h"
#include "platform/display/Image.h"
#include "platform/display/Renderer.h"
#include "platform/time/Runtime.h"
#include "platform/display/Stage.h"
#include "scenes/Menu.h"
#include "utils/GlobalConsts.h"
#include "utils/MyContainer.h"
#include "utils/NVSoundID.h"
#include "utils/RateManager.h"
#include "utils/SceneRegistry.h"
#include "utils/SoundManager.h"
#include "utils/XMLSettings.h"

// The main menu in both layouts, on its real layouts and sounds, inside the real scene container.
// The screens it leads to are stand-ins that note the parent scene they found.
namespace {

struct Layout {
  const char* suffix;
  const char* menuClass;
};

// Stands in for a screen the menu leads to: writes its parent like the real one and, for the
// players carousel, plays its greeting beside the other sounds.
class StandIn : public plat::Container {
 public:
  StandIn(std::string cls, std::vector<std::string>* log) : cls_(std::move(cls)), log_(log) {
    setClassName(cls_);
    c_ += on(plat::events::ADDED_TO_STAGE, [this](plat::Event& e) {
      if (e.target != this) return;
      log_->push_back(cls_ + " parent=" + MyContainer::predchoziScena.value_or("(none)"));
      if (cls_.rfind("Players", 0) == 0)
        SoundManager::getInstance().playSound("menu/players_uvod.mp3", false, false);
      if (cls_ != "MoreGames") MyContainer::predchoziScena = "Menu";
    });
  }

 private:
  std::string cls_;
  std::vector<std::string>* log_;
  plat::Connections c_;
};

class MenuTest : public AppTest, public ::testing::WithParamInterface<Layout> {
 protected:
  std::shared_ptr<MyContainer> box;
  std::vector<std::string> scenes;  // the stand-ins that were added
  std::vector<std::unique_ptr<SceneRegistry::Scoped>> regs;
  int soundsComplete = 0;

  MenuTest() { catchLoads = false; }

  std::string suffix() const { return GetParam().suffix; }
  bool wide() const { return suffix().empty(); }

  void SetUp() override {
    AppTest::SetUp();
    useLayout(!wide());
    ProjectVars::prvniSpusteni = true;
    ProjectVars::os_type = "Android";
    ProjectVars::target_store = "Google";
    conns += SoundManager::getInstance().on(SoundManagerEvent::SOUNDS_COMPLETE,
                                            [this](plat::Event&) { ++soundsComplete; });
    for (std::string name : {"Players", "Records", "Info", "Sett"}) stand(name + suffix());
    stand("MoreGames");
    box = std::make_shared<MyContainer>("norvane.scenes");
    root->addChild(box);  // starts the logo intro
  }

  void TearDown() override {
    if (box) root->removeChild(box);
    box.reset();
    conns.clear();
    regs.clear();
    AppTest::TearDown();
  }

  void stand(const std::string& cls) {
    regs.push_back(std::make_unique<SceneRegistry::Scoped>(
        "norvane.scenes." + cls,
        [this, cls](const std::any&) { return std::make_shared<StandIn>(cls, &scenes); }));
  }
  void request(const std::string& type, std::any val = {}) {
    GameEvent e(type, std::move(val));
    box->dispatch(e);
  }
  // Loads the menu through the container, as every road to it does.
  std::shared_ptr<Menu> showMenu() {
    request(GameEvent::LOAD_SCENE, std::string("Menu"));
    auto m = std::dynamic_pointer_cast<Menu>(box->currentScene());
    EXPECT_TRUE(m);
    if (m) {
      EXPECT_EQ(m->className(), GetParam().menuClass);
    }
    return m;
  }
  std::shared_ptr<Menu> menu() const { return std::dynamic_pointer_cast<Menu>(box->currentScene()); }
  long requested(const std::string& file) const { return std::count(sounds.begin(), sounds.end(), file); }
  bool playing(const std::string& file) const {
    for (auto& s : SoundManager::getInstance().playingSounds())
      if (s.path.find(file) != std::string::npos) return true;
    return false;
  }
  static void pointer(const plat::DisplayObjectPtr& o, const char* type) {
    plat::PointerEvent e(type, 0, 0);
    o->dispatch(e);
  }
  static void click(const plat::DisplayObjectPtr& o) {
    pointer(o, plat::events::MOUSE_DOWN);
    pointer(o, plat::events::MOUSE_UP);
    pointer(o, plat::events::CLICK);
  }
};

TEST_P(MenuTest, IsATopLevelSceneWithTheLayoutsValues) {
  MyContainer::predchoziScena = "Records";
  auto m = showMenu();
  ASSERT_TRUE(m);
  EXPECT_EQ(MyContainer::predchoziScena.value_or("(none)"), "");
  EXPECT_EQ(ProjectVars::efekty, -1);
  auto r = m->rateButton();
  auto g = m->moreGamesButton();
  ASSERT_TRUE(r && g);
  EXPECT_EQ(r->parent(), m.get());
  EXPECT_EQ(g->parent(), m.get());
  EXPECT_EQ(m->getChildIndex(g.get()), m->numChildren() - 1) << "the hold buttons lie above the layout";
  std::pair<double, double> rate = wide() ? std::pair{1144.0, 670.0} : std::pair{890.0, 640.0};
  std::pair<double, double> more = wide() ? std::pair{26.0, 670.0} : std::pair{27.0, 640.0};
  EXPECT_EQ(std::pair(r->x(), r->y()), rate);
  EXPECT_EQ(std::pair(g->x(), g->y()), more);
  EXPECT_TRUE(r->visible());
  // The back key on the menu does nothing here (start-up quits the app on the top level).
  request(GameEvent::PREV_SCENE);
  EXPECT_EQ(box->currentScene(), m);
  EXPECT_TRUE(traced("jsme nahore"));

  // With effects off the menu's button sounds are silent.
  TearDown();
  SetUp();
  GlobalSettings::getInstance().effects.currentState = 1;
  showMenu();
  EXPECT_EQ(ProjectVars::efekty, 0);
}

// (previous scene, music setting, music that plays) -> the music after the menu is shown.
TEST_P(MenuTest, MusicTable) {
  struct Case {
    const char* previous;
    bool musicOn;
    const char* playing;  // "" for none
    bool playsAfter;
    const char* musicAfter;  // the music channel's file, when it plays
    double volume;
  } cases[] = {
      {"IntroPromo", true, "music/default_background", true, "music/menuBack.mp3", 1},
      {"", true, "", true, "music/menuBack.mp3", 1},
      {"Players", true, "music/memory_hudba", true, "music/memory_hudba.mp3", 0.7},  // not restarted
      {"Players", true, "music/menuBack", true, "music/menuBack.mp3", 0.7},          // not restarted
      {"Players", false, "music/menuBack", false, "", 0},
      {"IntroPromo", false, "music/default_background", false, "", 0},
      {"", false, "", false, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.previous) + (c.musicOn ? " ON " : " OFF ") + c.playing);
    TearDown();
    SetUp();
    auto& sm = SoundManager::getInstance();
    if (*c.playing) {
      sm.playMusic(c.playing);
      runtime->advance(50);
      ASSERT_TRUE(sm.musicChannel());
    }
    auto before = sm.musicChannel();
    GlobalSettings::getInstance().music.currentState = c.musicOn ? 0 : 1;
    MyContainer::predchoziScena = c.previous;
    showMenu();
    runtime->advance(50);
    EXPECT_EQ(sm.musicPlaying(), c.playsAfter);
    if (c.playsAfter) {
      ASSERT_TRUE(sm.musicChannel());
      EXPECT_EQ(sm.musicPath().substr(sm.musicPath().size() - std::string(c.musicAfter).size()),
                c.musicAfter);
      EXPECT_DOUBLE_EQ(sm.musicVolume(), c.volume);
      if (std::string(c.playing) != "" && std::string(c.previous) != "IntroPromo") {
        EXPECT_EQ(sm.musicChannel(), before) << "music that plays is not restarted";
      }
    } else {
      EXPECT_FALSE(sm.musicChannel());
    }
  }
}

TEST_P(MenuTest, GreetsOncePerRunAndANextScenesGreetingSurvivesTheMenusStopAll) {
  auto m = showMenu();
  ASSERT_TRUE(m);
  runtime->advance(100);
  EXPECT_FALSE(ProjectVars::prvniSpusteni);
  EXPECT_EQ(requested("menu/main_uvod.mp3"), 1);
  EXPECT_TRUE(playing("menu/main_uvod.mp3"));
  auto players = m->getChildByName("players_mc");
  ASSERT_TRUE(players);
  int completeBefore = soundsComplete;
  click(players);
  ASSERT_EQ(scenes, std::vector<std::string>{"Players" + suffix() + " parent="});
  EXPECT_GT(soundsComplete, completeBefore) << "the menu stops the effect sounds with the notice";
  EXPECT_FALSE(playing("menu/main_uvod.mp3"));
  runtime->advance(100);
  EXPECT_TRUE(playing("menu/players_uvod.mp3")) << "requested before the menu left, it still sounds";

  // Back on the menu in the same run: no greeting again.
  request(GameEvent::LOAD_SCENE, std::string("Menu"));
  runtime->advance(6000);
  EXPECT_EQ(requested("menu/main_uvod.mp3"), 1);
}

TEST_P(MenuTest, SceneButtonsLoadTheirScenes) {
  struct Case {
    const char* button;
    std::string scene;
  } cases[] = {{"players_mc", "Players"}, {"records_btn", "Records"}, {"info_btn", "Info"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    scenes.clear();
    auto m = showMenu();
    ASSERT_TRUE(m);
    auto b = m->getChildByName(c.button);
    ASSERT_TRUE(b);
    sounds.clear();
    pointer(b, plat::events::MOUSE_DOWN);
    runtime->advance(10);  // the load starts
    EXPECT_EQ(requested(ProjectVars::BUTTON_SOUND), 1);
    auto clip = std::dynamic_pointer_cast<plat::Clip>(b);
    ASSERT_TRUE(clip);
    const bool plain = std::string(c.button).find("_btn") != std::string::npos;
    if (plain) {
      EXPECT_EQ(clip->currentFrame(), 2) << "pressed look";
    }
    pointer(b, plat::events::MOUSE_UP);
    if (plain) {
      EXPECT_EQ(clip->currentFrame(), 1);
    }
    pointer(b, plat::events::CLICK);
    EXPECT_EQ(scenes, std::vector<std::string>{c.scene + suffix() + " parent="});
    EXPECT_EQ(box->spustenaScena(), c.scene);
  }
  // The name table itself, and the wheels by their last digit.
  EXPECT_EQ(Menu::sceneOfButton("players_mc"), "Players");
  EXPECT_EQ(Menu::sceneOfButton("records_btn"), "Records");
  EXPECT_EQ(Menu::sceneOfButton("Sett_btn"), "");
  EXPECT_EQ(Menu::sceneOfButton("kolo3"), "");
  EXPECT_EQ(Menu::wheelSpeed("kolo_c3"), -5);
  EXPECT_EQ(Menu::wheelSpeed("kolo7"), 2);
  EXPECT_EQ(Menu::wheelSpeed("kolo8"), std::nullopt);
  EXPECT_EQ(Menu::wheelSpeed("wheel1"), std::nullopt);
}

// Real taps through the pointer input: press and release on each button, which changes its look
// in between, still make a click.
TEST_P(MenuTest, TapsOnTheButtons) {
  for (const char* name : {"records_btn", "info_btn", "players_mc"}) {
    SCOPED_TRACE(name);
    scenes.clear();
    auto m = showMenu();
    ASSERT_TRUE(m);
    auto b = m->getChildByName(name);
    ASSERT_TRUE(b);
    auto r = b->getBounds(&runtime->stage());
    input->pointerDown(r.x + r.width / 2, r.y + r.height / 2);
    runtime->runFrames(2);
    input->pointerUp(r.x + r.width / 2, r.y + r.height / 2);
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0], Menu::sceneOfButton(name) + suffix() + " parent=");
  }
}

// A screen that does not exist yet: the container writes its line and the menu stays as it was.
TEST_P(MenuTest, AButtonOfAMissingSceneLeavesTheMenu) {
  SceneRegistry::Scoped gone("norvane.scenes.Records" + suffix(), nullptr);
  auto m = showMenu();
  ASSERT_TRUE(m);
  click(m->getChildByName("records_btn"));
  EXPECT_TRUE(traced("Chyba: Trida sceny \"norvane.scenes.Records" + suffix() + "\" neexistuje!"));
  EXPECT_EQ(menu(), m);
  EXPECT_TRUE(m->wheelsTurning());
  EXPECT_TRUE(m->beltSound());
}

TEST_P(MenuTest, WheelsTurnByTheTableAndStopWhenTheMenuLeaves) {
  auto m = showMenu();
  ASSERT_TRUE(m);
  std::vector<std::pair<plat::DisplayObjectPtr, double>> wheels;
  for (auto& c : m->children())
    if (auto s = Menu::wheelSpeed(c->name())) wheels.emplace_back(c, c->rotation());
  ASSERT_GE(wheels.size(), 8u);
  runtime->runFrames(10);
  for (auto& [w, r0] : wheels)
    EXPECT_NEAR(w->rotation(), r0 + 10 * *Menu::wheelSpeed(w->name()), 1e-6) << w->name();
  request(GameEvent::LOAD_SCENE, std::string("Info"));
  EXPECT_FALSE(m->wheelsTurning());
  double r = wheels[0].first->rotation();
  runtime->runFrames(10);
  EXPECT_EQ(wheels[0].first->rotation(), r);
}

TEST_P(MenuTest, BeltSoundLoopsWhileShownAndStopsWithTheMenu) {
  auto m = showMenu();
  ASSERT_TRUE(m);
  runtime->advance(100);
  EXPECT_EQ(requested(Menu::BELT_SOUND), 1);
  runtime->advance(3400);  // the belt sound is 3.3 s long
  EXPECT_EQ(requested(Menu::BELT_SOUND), 2);
  ASSERT_TRUE(m->beltSound());
  EXPECT_TRUE(m->beltSound()->playing());
  request(GameEvent::LOAD_SCENE, std::string("Records"));
  EXPECT_FALSE(m->beltSound());
  runtime->advance(10000);
  EXPECT_EQ(requested(Menu::BELT_SOUND), 2);
}

// A belt file that cannot be loaded is asked for once: no reload on every frame.
TEST_P(MenuTest, AMissingBeltSoundIsNotReplayed) {
  ProjectVars::SND_DIR = std::string(dir / "nosnd") + "/";
  auto m = showMenu();
  ASSERT_TRUE(m);
  runtime->advance(5000);
  long n = 0;
  for (auto& r : sounds) n += r.find("menu/mainPas.mp3") != std::string::npos;
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(traced("Menu: menu/mainPas.mp3 se nepodarilo nacist"));
  EXPECT_EQ(menu(), m);
}

TEST_P(MenuTest, SettingsOpenOnlyAfterAFullHold) {
  auto m = showMenu();
  ASSERT_TRUE(m);
  auto sett = m->child<plat::Clip>("Sett_btn");
  auto progress = m->settParental();
  ASSERT_TRUE(sett && progress);
  const int n = progress->totalFrames();
  ASSERT_GE(n, 20) << "the hold lasts at least a second";
  EXPECT_FALSE(sett->mouseChildren());
  EXPECT_FALSE(progress->visible());

  // Let go, or slide off, one frame before the end: nothing opens and the progress resets.
  for (const char* leave : {plat::events::MOUSE_UP, plat::events::MOUSE_OUT, plat::events::RELEASE_OUTSIDE}) {
    SCOPED_TRACE(leave);
    sounds.clear();
    pointer(sett, plat::events::MOUSE_DOWN);
    EXPECT_EQ(sett->currentFrame(), 3);
    EXPECT_TRUE(progress->visible());
    runtime->runFrames(n - 1);
    EXPECT_EQ(progress->currentFrame(), n);
    EXPECT_EQ(requested(ProjectVars::BUTTON_SOUND), 0) << "no button sound on the settings button";
    pointer(sett, leave);
    EXPECT_EQ(sett->currentFrame(), 1);
    EXPECT_FALSE(progress->visible());
    EXPECT_EQ(progress->currentFrame(), 1);
    runtime->runFrames(5);
    EXPECT_TRUE(scenes.empty());
    EXPECT_EQ(menu(), m);
  }

  // Held to the end: the settings open on the n-th frame, counted from 1 again.
  pointer(sett, plat::events::MOUSE_DOWN);
  runtime->runFrames(n - 1);
  EXPECT_TRUE(scenes.empty());
  runtime->runFrames(1);
  EXPECT_EQ(scenes, std::vector<std::string>{"Sett" + suffix() + " parent="});
  EXPECT_FALSE(m->settHolding());
}

// A hold in progress when the menu leaves (the promotion screen takes it away) opens nothing later.
TEST_P(MenuTest, AHoldInProgressEndsWithTheMenu) {
  auto m = showMenu();
  ASSERT_TRUE(m);
  auto sett = m->child<plat::Clip>("Sett_btn");
  pointer(sett, plat::events::MOUSE_DOWN);
  runtime->runFrames(5);
  box->removeChild(m);
  EXPECT_FALSE(m->settHolding());
  EXPECT_FALSE(m->settParental()->visible());
  EXPECT_EQ(sett->currentFrame(), 1);
  runtime->runFrames(100);
  EXPECT_TRUE(scenes.empty());
}

TEST_P(MenuTest, RateAndMoreGames) {
  auto m = showMenu();
  ASSERT_TRUE(m);
  int bubbled = 0;
  auto c = runtime->stage().on(GameEvent::SECTOR_SELECTED, [&](plat::Event&) { ++bubbled; });

  // A completed rate hold sends the rating link straight to the container, which opens it.
  GameEvent rate(GameEvent::SECTOR_SELECTED, std::string("rate"));
  m->rateButton()->dispatch(rate);
  EXPECT_EQ(bubbled, 0) << "the menu stops the event";
  ASSERT_FALSE(GlobalConsts::RATE_LINK.empty());
  EXPECT_TRUE(traced("open "));
  EXPECT_TRUE(RateManager::getInstance().rated());
  EXPECT_TRUE(m->rateButton()->visible()) << "stays on the menu where it was used";
  EXPECT_EQ(menu(), m);

  // A completed more-games hold: the parent is "Menu", then the more-games screen.
  GameEvent more(GameEvent::SECTOR_SELECTED, std::string("more_games"));
  m->moreGamesButton()->dispatch(more);
  EXPECT_EQ(bubbled, 0);
  EXPECT_EQ(scenes, std::vector<std::string>{"MoreGames parent=Menu"});

  // The next menu hides the rating button.
  auto next = showMenu();
  ASSERT_TRUE(next);
  EXPECT_FALSE(next->rateButton()->visible());
  EXPECT_TRUE(next->moreGamesButton()->visible());
}

// The project settings' makeRate sets canRate and nothing else: the rating button shows until the
// app has been rated, whatever the settings say.
TEST_P(MenuTest, TheRatingButtonDoesNotFollowMakeRate) {
  for (const char* rate : {"no", "yes", ""}) {
    SCOPED_TRACE(rate);
    ASSERT_TRUE(XMLSettings::apply(std::string("<projectSettings><makeRate>") + rate + "</makeRate></projectSettings>"));
    EXPECT_EQ(RateManager::getInstance().canRate, std::string(rate) == "yes");
    auto m = showMenu();
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->rateButton()->visible());
  }
}

// The real hold button: held for three seconds at the menu's 20 frames a second.
TEST_P(MenuTest, HoldingTheMoreGamesButtonLoadsTheMoreGamesScreen) {
  runtime->setFrameRate(GlobalConsts::DEFAULT_FPS);
  auto m = showMenu();
  ASSERT_TRUE(m);
  runtime->setFrameRate(GlobalConsts::DEFAULT_FPS);
  pointer(m->moreGamesButton(), plat::events::MOUSE_DOWN);
  runtime->runFrames(65);
  EXPECT_EQ(scenes, std::vector<std::string>{"MoreGames parent=Menu"});
}

TEST_P(MenuTest, BackgroundPausesTheSoundsOnlyInTheWideLayout) {
  auto m = showMenu();
  ASSERT_TRUE(m);
  runtime->advance(1000);
  ASSERT_TRUE(playing("menu/main_uvod.mp3"));
  plat::Event off(plat::events::DEACTIVATE);
  runtime->stage().dispatch(off);
  EXPECT_EQ(SoundManager::getInstance().paused(), wide());
  EXPECT_EQ(traced("sleep"), wide());
  runtime->advance(10000);
  // Wide: the greeting waits where it stopped; 4:3: it has run out meanwhile.
  EXPECT_EQ(playing("menu/main_uvod.mp3"), wide());
  plat::Event on(plat::events::ACTIVATE);
  runtime->stage().dispatch(on);
  EXPECT_FALSE(SoundManager::getInstance().paused());
  EXPECT_EQ(traced("wake"), wide());
  runtime->advance(3000);
  EXPECT_EQ(playing("menu/main_uvod.mp3"), wide()) << "about 3.6 s of the greeting were left";
  runtime->advance(1000);
  EXPECT_FALSE(playing("menu/main_uvod.mp3"));

  // Once the menu has left, going to the background pauses nothing.
  request(GameEvent::LOAD_SCENE, std::string("Info"));
  runtime->stage().dispatch(off);
  EXPECT_FALSE(SoundManager::getInstance().paused());
}

// The menu as a child first sees it, with its hold buttons and the wheels at rest, against a
// committed picture. LUMEKO_UPDATE_GOLDENS=1 writes the pictures anew (look at them first).
TEST_P(MenuTest, GoldenImage) {
  const int w = wide() ? 1280 : 1024, h = wide() ? 800 : 768;
  auto m = showMenu();
  ASSERT_TRUE(m);
  ASSERT_NO_FATAL_FAILURE(expectGoldenImage(runtime->stage(), "menu", w, h));
  EXPECT_FALSE(traced("missing picture"));
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, MenuTest,
                         ::testing::Values(Layout{"", "Menu"}, Layout{"_TV", "Menu_TV"}),
                         [](const auto& info) { return std::string(info.param.menuClass); });

}  // namespace
