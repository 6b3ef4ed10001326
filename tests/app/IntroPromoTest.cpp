// The intro promotion walls on their real layouts: the skip button by the parent scene, the banner
// cycle on the manual clock, banner and search taps, the link table, the wide places, and the wall
// in the container with the parental gate and the way on to the main menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "GoldenImage.h"
#include "PlayerScreensEnv.h"
#include "modules/ParentalGate.h"
#include "objects/LinkBtn.h"
#include "scenes/IntroPromo.h"
#include "scenes/Intro_iPhone.h"
#include "utils/OtherApps.h"

namespace {

// One wall under test. cls completes the registry name "norvane.scenes." and also names the test
// and its golden image; clips is the number of banners, which the tests count from 1 to clips.
struct Wall {
  const char* cls;
  int clips;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Wall.
// Failure messages then show the class name instead of raw bytes.
void PrintTo(const Wall& w, std::ostream* os) {
  *os << w.cls;
}

class IntroPromoTest : public PlayerScreensTest, public ::testing::WithParamInterface<Wall> {
 protected:
  // The wall last built. Tests that build several remove each one from root themselves, since
  // TearDown removes only this one.
  std::shared_ptr<IntroPromo> wall;
  std::vector<std::string> asked;  // "parentalStart" values

  void SetUp() override {
    PlayerScreensTest::SetUp();
    // Gate requests from the wall reach the stage, are stopped there and are only recorded. The
    // any_cast needs the value to hold exactly a std::string; any other type throws.
    conns += runtime->stage().on(GameEvent::PARENTAL_START, [this](plat::Event& e) {
      e.stopPropagation();
      asked.push_back(std::any_cast<std::string>(e.val));
    });
  }
  void TearDown() override {
    if (wall && wall->parent()) root->removeChild(wall);
    wall.reset();
    // predchoziScena is static, so a parent name left in it would carry over into the next test.
    MyContainer::predchoziScena.reset();
    PlayerScreensTest::TearDown();
  }
  // The wall built with `parent` in predchoziScena, added to the stage.
  void build(const std::string& parent, bool tv = false) {
    // The layout and the parent name are both in place before the scene is created, because the
    // frame shown and the choice of skip button depend on them.
    useLayout(tv, 1, 1);
    MyContainer::predchoziScena = parent;
    wall = std::dynamic_pointer_cast<IntroPromo>(SceneRegistry::create(std::string("norvane.scenes.") + GetParam().cls));
    ASSERT_TRUE(wall);
    root->addChild(wall);
  }
  // Banners count from 1 but the vector from 0: banner(1) is banners()[0]. The index is not
  // checked, so i must lie between 1 and clips.
  plat::ClipPtr banner(int i) const { return wall->banners()[std::size_t(i - 1)]; }
  // The three n's in "bannner" are part of the child's name in the layout, and the lookup goes by
  // that name.
  void tapBanner(int i) { tapChild(*wall, "bannner" + std::to_string(i)); }
};

TEST_P(IntroPromoTest, OneSkipButtonChosenByTheParentAndItsTarget) {
  struct Case {
    const char* parent;
    const char* shown;
    const char* hidden;
    const char* target;
  } cases[] = {
      {"IntroPromo", "btn_SkipAndPlay", "btn_SkipAndBack", "Menu"},
      {"Sett", "btn_SkipAndBack", "btn_SkipAndPlay", "Sett"},
      {"", "btn_SkipAndBack", "btn_SkipAndPlay", ""},
  };
  for (bool tv : {false, true})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.parent) + (tv ? " 4:3" : " wide"));
      // The list outlives a single case, so without clearing it the comparison below would also
      // see the previous case's load.
      loads.clear();
      build(c.parent, tv);
      ASSERT_TRUE(wall->getChildByName(c.shown));
      EXPECT_TRUE(wall->getChildByName(c.shown)->visible());
      EXPECT_FALSE(wall->getChildByName(c.hidden)->visible());
      EXPECT_TRUE(wall->timer()->running());
      tapChild(*wall, c.shown);
      EXPECT_EQ(loads, std::vector<std::string>{c.target});
      // The wall is still on the stage here, so it is the tap itself that stops the timer, not the
      // removal.
      EXPECT_FALSE(wall->timer()->running());
      tapChild(*wall, c.shown);
      EXPECT_EQ(loads.size(), 1u) << "the skip buttons answer once";
      root->removeChild(wall);
    }
}

TEST_P(IntroPromoTest, EveryBannerShowsItsNextAppEveryFiveSeconds) {
  build("IntroPromo");
  ASSERT_EQ(int(wall->banners().size()), GetParam().clips);
  ASSERT_EQ(int(wall->poleID().size()), GetParam().clips);
  for (int i = 1; i <= GetParam().clips; ++i) {
    ASSERT_TRUE(banner(i)) << i;
    // One frame per list entry is what lets a frame number stand for an app: frame f shows entry f
    // - 1.
    EXPECT_EQ(banner(i)->totalFrames(), int(wall->poleID()[std::size_t(i - 1)].size())) << i;
  }
  // The lists hold 2, 3 or 4 apps, so 12 steps bring every banner back to frame 1 and each wrap is
  // seen. For a list of 3, step 4 gives 4 % 3 + 1 = frame 2.
  for (int k = 0; k <= 12; ++k) {
    SCOPED_TRACE(k * 5000);
    for (int i = 1; i <= GetParam().clips; ++i) {
      const int n = banner(i)->totalFrames();
      EXPECT_EQ(banner(i)->currentFrame(), k % n + 1) << "bannner" << i;
    }
    // 4999 ms and then 1 ms pin the change to the full five seconds: a timer running even slightly
    // early fails the check in between.
    ms(4999);
    for (int i = 1; i <= GetParam().clips; ++i)
      EXPECT_EQ(banner(i)->currentFrame(), k % banner(i)->totalFrames() + 1) << "not yet";
    ms(1);
  }
}

TEST_P(IntroPromoTest, ATapAsksForTheShownAppThroughTheGate) {
  build("IntroPromo");
  for (int i = 1; i <= GetParam().clips; ++i) {
    SCOPED_TRACE(i);
    asked.clear();
    tapBanner(i);
    // No time has passed since the build, so every banner stands on frame 1 and the link must come
    // from entry 0.
    auto want = wall->chooseLink(wall->poleID()[std::size_t(i - 1)][0]);
    ASSERT_TRUE(want);
    EXPECT_EQ(asked, std::vector<std::string>{*want});
  }
  ms(5000);
  asked.clear();
  tapBanner(2);
  // After one period banner 2 is on frame 2, so the tap must follow the frame: list [1] is banner
  // 2, entry [1] its second app.
  EXPECT_EQ(asked, std::vector<std::string>{*wall->chooseLink(wall->poleID()[1][1])});
  // A frame past its list, or an app number without a link, asks nothing.
  banner(2)->gotoAndStop(1);
  ASSERT_TRUE(wall->appOn(2, 1));
  // appOn counts clips and frames from 1. Banner 2 has 3 apps on the big wall and 2 on the phone,
  // so the first frame past the end is 4 or 3.
  EXPECT_FALSE(wall->appOn(2, int(wall->poleID()[1].size()) + 1));
  EXPECT_FALSE(wall->appOn(0, 1));
  EXPECT_FALSE(wall->appOn(GetParam().clips + 1, 1));
  // Links exist for 1 to 41, so 0 and 42 are the numbers just outside the table.
  for (int n : {0, 42, -1}) EXPECT_FALSE(wall->chooseLink(n)) << n;
}

TEST_P(IntroPromoTest, StoreSearchButtonsAskForTheirSearchThroughTheGate) {
  // The 4:3 layout is needed because the wide one puts the big wall's search buttons at y 868,
  // below the 800 pixel stage.
  build("IntroPromo", true);
  std::vector<std::pair<std::string, std::string>> buttons = {{"btnMore", ProjectVars::MORE_LINK},
                                                              {"btnMoreZUL", ProjectVars::MORE_LINK_ZUL}};
  if (std::string(GetParam().cls) == "Intro_iPhone") buttons = {{"btn_More", ProjectVars::MORE_LINK}};
  for (auto& [name, link] : buttons) {
    SCOPED_TRACE(name);
    asked.clear();
    plat::DisplayObjectPtr btn;
    // The named button sits one level down, inside a LinkBtn, so looking among the wall's own
    // children would not find it.
    for (auto& c : wall->children())
      if (auto lb = std::dynamic_pointer_cast<LinkBtn>(c); lb && lb->getChildByName(name)) btn = lb->getChildByName(name);
    ASSERT_TRUE(btn);
    plat::Rect r = btn->getBounds(root.get());
    tapAt(r.x + r.width / 2, r.y + r.height / 2);
    EXPECT_EQ(asked, std::vector<std::string>{link});
  }
}

TEST_P(IntroPromoTest, WidePlacesAndFrames) {
  build("IntroPromo", true);
  EXPECT_EQ(wall->currentFrame(), 1);
  // Read now, because the next build replaces this wall; the wide place is compared with it below.
  const double tvX = wall->getChildByName("bannner4")->x();
  root->removeChild(wall);
  build("IntroPromo", false);
  EXPECT_EQ(wall->currentFrame(), 2);
  const bool phone = std::string(GetParam().cls) == "Intro_iPhone";
  EXPECT_DOUBLE_EQ(wall->getChildByName("bannner4")->x(), phone ? 480 : 72);
  EXPECT_NE(tvX, wall->getChildByName("bannner4")->x());
  EXPECT_DOUBLE_EQ(wall->getChildByName("btn_SkipAndPlay")->x(), phone ? 460 : 436);
  // Everything but the search buttons of the big wall lies on the wide stage.
  for (auto& c : wall->children()) {
    // The skip button not chosen by the parent stays a child but is hidden, so its place does not
    // matter.
    if (!c->visible()) continue;
    plat::Rect b = c->getBounds(root.get());
    auto lb = std::dynamic_pointer_cast<LinkBtn>(c);
    // Only the big wall's search buttons are excused from the bounds; the phone's must fit on the
    // stage like everything else.
    if (lb && !phone) {
      EXPECT_DOUBLE_EQ(lb->y(), 868) << "moved off the wide stage";
      continue;
    }
    EXPECT_GE(b.x, 0) << c->name();
    EXPECT_LE(b.right(), 1280) << c->name();
    EXPECT_LE(b.bottom(), 800) << c->name();
  }
}

// The clip counts must agree with the lists checked in IntroPromoTableTest. The generated test
// names may hold only letters, digits and underscores, which both class names satisfy.
INSTANTIATE_TEST_SUITE_P(Walls, IntroPromoTest,
                         ::testing::Values(Wall{"IntroPromo", 12}, Wall{"Intro_iPhone", 7}),
                         [](const auto& info) { return std::string(info.param.cls); });

class IntroPromoTableTest : public PlayerScreensTest {};

TEST_F(IntroPromoTableTest, TheLinkTablesAndListsOfTheTwoWalls) {
  // The tables need no stage, so both walls are built directly and compared within one test.
  IntroPromo promo(IntroPromo::TABLE.wide);
  Intro_iPhone phone(Intro_iPhone::TABLE.wide);
  EXPECT_EQ(promo.chooseLink(1), "itms-apps://itunes.apple.com/us/app/balloon-pop-abc/id9990000101?mt=8");
  EXPECT_EQ(promo.chooseLink(6), "itms-apps://itunes.apple.com/us/app/id9990000106?mt=8") << "no page name";
  int differ = 0;
  for (int n = 1; n <= 41; ++n) {
    ASSERT_TRUE(promo.chooseLink(n)) << n;
    ASSERT_TRUE(phone.chooseLink(n)) << n;
    if (promo.chooseLink(n) != phone.chooseLink(n)) ++differ;
  }
  EXPECT_EQ(differ, 3);
  // The shapes of the clips' lists: 30 different apps on the big wall, 15 on the phone's 16 places.
  auto shape = [](const std::vector<std::vector<int>>& lists, std::vector<std::size_t> want, std::size_t apps) {
    std::vector<std::size_t> got;
    std::set<int> all;
    for (auto& l : lists) {
      got.push_back(l.size());
      all.insert(l.begin(), l.end());
    }
    EXPECT_EQ(got, want);
    EXPECT_EQ(all.size(), apps);
  };
  // The sizes add up to 30, equal to the number of different apps, so no app appears twice on the
  // big wall.
  shape(promo.poleID(), {2, 3, 3, 2, 2, 2, 2, 2, 3, 4, 3, 2}, 30);
  shape(phone.poleID(), {2, 2, 2, 3, 2, 2, 3}, 15);
}

// The wall after the logo intro, in the container with the real parental gate.
class IntroPromoInContainerTest : public PlayerScreensTest {
 protected:
  std::shared_ptr<MyContainer> box;
  // Weak, so that the test can see the scene destroyed once the container lets go of it.
  std::weak_ptr<plat::DisplayObject> shown;

  void TearDown() override {
    if (box && box->parent()) root->removeChild(box);
    box.reset();
    GlobalSettings::getInstance().displayIntroPromo = false;
    ProjectVars::iPhone_export = false;
    MyContainer::predchoziScena.reset();
    PlayerScreensTest::TearDown();
  }
  void afterIntro(bool phone) {
    conns.clear();  // the container takes the scene requests
    // Both switches are set before the container exists, and TearDown puts them back because they
    // outlast the test.
    GlobalSettings::getInstance().displayIntroPromo = true;
    ProjectVars::iPhone_export = phone;
    box = std::make_shared<MyContainer>("norvane.scenes");
    root->addChild(box);
    // Sending the intro's end event to the current scene moves the container on without playing
    // the intro; the scene current afterwards is the one recorded.
    GameEvent end(GameEvent::DEFAULT_END);
    box->currentScene()->dispatch(end);
    shown = box->currentScene();
  }
  std::shared_ptr<ParentalGate> gate() const { return std::dynamic_pointer_cast<ParentalGate>(box->parentalGate()); }
  void answer(bool right) {
    auto g = gate();
    ASSERT_TRUE(g);
    const auto& r = g->results();
    int i = int(std::find(r.begin(), r.end(), g->num1() + g->num2()) - r.begin());
    // Takes the next of the four answers, wrapping round: if the right one is at 3, (3 + 1) % 4
    // taps "vysl0".
    if (!right) i = (i + 1) % 4;
    tapChild(*g, "vysl" + std::to_string(i));
  }
};

TEST_F(IntroPromoInContainerTest, RightAndWrongAnswersThenOnToTheMenu) {
  for (bool phone : {false, true}) {
    SCOPED_TRACE(phone ? "Intro_iPhone" : "IntroPromo");
    traces.clear();
    afterIntro(phone);
    auto wall = std::dynamic_pointer_cast<IntroPromo>(shown.lock());
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->className(), phone ? "Intro_iPhone" : "IntroPromo");
    EXPECT_EQ(SoundManager::getInstance().lastMusicName(), "music/default_background");
    EXPECT_TRUE(wall->getChildByName("btn_SkipAndPlay")->visible());
    // The back key does nothing here.
    GameEvent back(GameEvent::PREV_SCENE);
    box->dispatch(back);
    EXPECT_EQ(box->currentScene(), wall);

    tapChild(*wall, "bannner1");
    answer(false);
    EXPECT_EQ(gate(), nullptr);
    EXPECT_TRUE(opened().empty());
    ms(5000);  // the wall cycles on beneath the gate
    tapChild(*wall, "bannner1");
    ms(5000);
    answer(true);
    // The first 5 s put banner 1 on frame 2, where it was tapped; the next 5 s took its two-app
    // list back to frame 1. The link opened is still entry 1, the app shown at the tap.
    EXPECT_EQ(opened(), std::vector<std::string>{*wall->chooseLink(wall->poleID()[0][1])});

    tapChild(*wall, "btn_SkipAndPlay");
    EXPECT_EQ(box->spustenaScena(), "Menu");
    // The test's own strong pointer has to go first, or the weak one could never expire.
    wall.reset();
    EXPECT_TRUE(shown.expired()) << "the wall and its timer end when it leaves";
    root->removeChild(box);
    box.reset();
  }
}

}  // namespace

namespace {

TEST_P(IntroPromoTest, GoldenImagesOfBothLayouts) {
  for (bool tv : {false, true}) {
    SCOPED_TRACE(tv ? "4:3" : "wide");
    build("IntroPromo", tv);
    std::string name = GetParam().cls;
    // The parameter is unsigned char because std::tolower is undefined for negative char values.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    ASSERT_NO_FATAL_FAILURE(expectGoldenImage(runtime->stage(), name, tv ? 1024 : 1280, tv ? 768 : 800));
    EXPECT_FALSE(traced("missing picture"));
    root->removeChild(wall);
  }
}

}  // namespace

namespace {

TEST_P(IntroPromoTest, LeavingTheStageEndsTheCyclingWhateverRemovedIt) {
  build("IntroPromo");
  ms(5000);
  root->removeChild(wall);
  // The fixture still holds the wall, so the timer was stopped by the removal and not by the
  // wall's destruction.
  EXPECT_FALSE(wall->timer()->running());
  ms(10000);
  EXPECT_EQ(banner(1)->currentFrame(), 2);
}

}  // namespace
