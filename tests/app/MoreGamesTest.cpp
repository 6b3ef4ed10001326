// The more-games screen on its real layout and list, in both layouts: the grid table, the mask, tap
// versus drag, coasting and its limits, the slides back to the bounds, link rewriting, the way back
// and the load failures.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "GoldenImage.h"
#include "LayoutChecks.h"
#include "PlayerScreensEnv.h"
#include "events/PurchaseEvent.h"
#include "scenes/MoreGames.h"

namespace {

// Fixture for tests that need the scene on a stage. A test calls show(), and useList() before it
// when it wants its own list, then sends pointer input and frames by hand and reads the tile
// places or the events caught in links and alerts.
class MoreGamesTest : public PlayerScreensTest {
 protected:
  std::shared_ptr<MoreGames> scene;
  std::vector<std::string> links;                   // "parentalEnd" values
  std::vector<std::vector<std::string>> alerts;     // "showAlert" values
  std::string oldXml, oldOs, oldStore, oldOrient;

  // The base is set up first because the handlers below need runtime. The ProjectVars fields are
  // static and shared with other tests, so their values are kept here and put back in TearDown().
  void SetUp() override {
    PlayerScreensTest::SetUp();
    oldXml = ProjectVars::XML_DIR;
    oldOs = ProjectVars::os_type;
    oldStore = ProjectVars::target_store;
    oldOrient = ProjectVars::orientace;
    ProjectVars::XML_DIR = LUMEKO_ASSETS_DIR "/xml/";
    ProjectVars::os_type = "Android";
    ProjectVars::target_store = "Google";
    ProjectVars::orientace = "landscape";
    // Stopping the event here keeps the link from travelling further, so the value is only
    // recorded. A payload that is not a std::string makes any_cast throw, which fails the test.
    conns += runtime->stage().on(GameEvent::PARENTAL_END, [this](plat::Event& e) {
      e.stopPropagation();
      links.push_back(std::any_cast<std::string>(e.val));
    });
    conns += runtime->stage().on(PurchaseEvent::SHOW_ALERT, [this](plat::Event& e) {
      e.stopPropagation();
      alerts.push_back(std::any_cast<std::vector<std::string>>(e.val));
    });
    MyContainer::predchoziScena = "Menu";
  }
  void TearDown() override {
    // Some tests take the scene off the root themselves, so the parent is checked first. The scene
    // has to go before the base tears down the stage it stands on.
    if (scene && scene->parent()) root->removeChild(scene);
    scene.reset();
    ProjectVars::XML_DIR = oldXml;
    ProjectVars::os_type = oldOs;
    ProjectVars::target_store = oldStore;
    ProjectVars::orientace = oldOrient;
    PlayerScreensTest::TearDown();
  }

  void show(bool tv = false, bool waitStart = true) {
    useLayout(tv, 1, 1);
    scene = std::dynamic_pointer_cast<MoreGames>(SceneRegistry::create("norvane.scenes.MoreGames"));
    ASSERT_TRUE(scene);
    root->addChild(scene);
    if (waitStart) {
      // Starting takes time, so the clock is moved in steps of 10, at most 50 times, until the
      // scene reports it. Tests of failed loads pass waitStart = false, since started() stays
      // false there.
      for (int i = 0; i < 50 && !scene->started(); ++i) ms(10);
      ASSERT_TRUE(scene->started());
    }
  }
  // A list of its own in a temporary folder.
  void useList(const std::string& text) {
    ProjectVars::XML_DIR = dir.path();
    // The unnamed stream is closed at the end of this statement, so the whole text is on disk
    // before show() creates the scene.
    std::ofstream(dir / "more_games.xml") << text;
  }
  // The index is not checked: i must be below the number of tiles, so lists of another length need
  // their size asserted first.
  const std::shared_ptr<Game>& tile(int i) const { return scene->items()[std::size_t(i)]; }
  double firstY() const { return tile(0)->y(); }
  // A point on tile i's card.
  plat::Point on(int i) const { return {tile(i)->x() + 60, tile(i)->y() + 50}; }
  // Press on tile i, move the pointer by each step in turn, release.
  void drag(int i, std::vector<double> steps) {
    // The start point is taken once, before the press, because the card moves along with the
    // pointer. Steps are relative: {-4, -4} visits y - 4 and then y - 8, and the release comes at
    // the last point without a further move.
    plat::Point p = on(i);
    press(p.x, p.y);
    for (double s : steps) {
      p.y += s;
      move(p.x, p.y);
    }
    release(p.x, p.y);
  }
};

// The grid has three columns, and the index fills them row by row. Tile 5 in landscape 4:3 is
// column 5 % 3 = 2 and row 5 / 3 = 1, so x is 680 and y is 192 + 160 = 352. Rows are 180 apart in
// wide landscape and 4:3 portrait, and 160 apart in the other two layouts.
TEST(MoreGamesGrid, PositionTable) {
  struct Case {
    int i;
    bool landscape, tv;
    MoreGames::Place want;
  } cases[] = {
      {0, true, false, {66, 192, 1}},       {4, true, false, {476, 372, 1}},
      {11, true, false, {886, 732, 1}},     {5, true, true, {680, 352, 0.9}},
      {9, true, true, {50, 672, 0.9}},      {4, false, false, {476, 352, 1}},
      {9, false, true, {50, 732, 0.9}},     {2, false, true, {680, 192, 0.9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.i << (c.landscape ? " landscape" : " portrait") << (c.tv ? " 4:3" : " wide"));
    auto p = MoreGames::gridPosition(c.i, c.landscape, c.tv);
    EXPECT_DOUBLE_EQ(p.x, c.want.x);
    EXPECT_DOUBLE_EQ(p.y, c.want.y);
    EXPECT_DOUBLE_EQ(p.scale, c.want.scale);
  }
}

// A link is rewritten only when it belongs to the store in use: the Amazon link gives up its last
// path part as the asin, while a Google link under the Amazon store stays as it is. On iOS just
// the scheme changes. Windows and an unknown store leave the link alone, and an empty link stays
// empty.
TEST(MoreGamesLinks, RewritingByPlatformAndStore) {
  const std::string google = "https://play.google.com/store/apps/details?id=com.norvane.owlreads";
  const std::string amazon = "https://www.amazon.com/dp/B0000TEST";
  struct Case {
    const char *os, *store;
    std::string in, want;
  } cases[] = {
      {"Windows", "Google", google, google},
      {"Android", "Google", google, "market://details?id=com.norvane.owlreads"},
      {"Linux", "Google", google, "market://details?id=com.norvane.owlreads"},
      {"iOS", "iOS", google, "itms-apps://play.google.com/store/apps/details?id=com.norvane.owlreads"},
      {"Android", "Amazon", amazon, "amzn://apps/android?asin=B0000TEST"},
      {"Android", "Amazon", google, google},
      {"Android", "Other", google, google},
      {"Android", "Google", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.os) + " " + c.store + " " + c.in);
    EXPECT_EQ(Game::rewriteLink(c.in, c.os, c.store), c.want);
  }
}

TEST_F(MoreGamesTest, TwelveTilesOverflowAndScrollInBothLayouts) {
  for (bool tv : {false, true}) {
    SCOPED_TRACE(tv ? "4:3" : "wide");
    // Music is started before the scene so that the check at the end of the loop can tell whether
    // opening the scene stopped it.
    SoundManager::getInstance().playMusic("music/menuBack", 1);
    show(tv);
    ASSERT_EQ(scene->items().size(), 12u);
    EXPECT_TRUE(scene->dragMode());
    ASSERT_TRUE(scene->maska());
    EXPECT_EQ(scene->kont()->mask(), scene->maska());
    // Both bounds are places of the first row. It rests at 192 and may go up to 800 - 912 + 192 =
    // 80 in the wide layout, or 768 - 834 + 192 = 126 in 4:3.
    EXPECT_EQ(scene->beginY(), 192);
    // The last tile's bottom meets the bottom of the stage at the lowest bound.
    EXPECT_DOUBLE_EQ(scene->minY(), tv ? 768 - (672 + 0.9 * 180) + 192 : 800 - (732 + 180) + 192);
    for (int i = 0; i < 12; ++i) {
      EXPECT_TRUE(tile(i)->visible()) << i;
      auto want = MoreGames::gridPosition(i, true, tv);
      EXPECT_DOUBLE_EQ(tile(i)->x(), want.x);
      EXPECT_DOUBLE_EQ(tile(i)->y(), want.y);
    }
    EXPECT_EQ(tile(0)->item().name, "Balloon Pop ABC");
    // The last child is drawn on top, so tiles scrolled up to the button pass beneath it.
    EXPECT_EQ(scene->getChildAt(scene->numChildren() - 1)->name(), "back_btn");
    EXPECT_TRUE(SoundManager::getInstance().musicPlaying()) << "the menu's music goes on";
    // show() adds a new scene without removing the old one, so the root is emptied before the
    // second layout.
    root->removeChild(scene);
  }
}

// Every tile's name, as the screen draws it in each layout, keeps clear of the tile's play mark
// and inside the tile's card.
TEST_F(MoreGamesTest, TheNamesKeepClearOfThePlayMarks) {
  for (bool tv : {false, true}) {
    SCOPED_TRACE(tv ? "4:3" : "wide");
    show(tv);
    const int w = tv ? 1024 : 1280, h = tv ? 768 : 800;
    for (auto& t : scene->items()) {
      const Ink card(*t->getChildByName("back"), *scene, w, h), name(*t->getChildByName("text_txt"), *scene, w, h);
      // the mark's yellow lies 4 pixels inside its outline
      EXPECT_EQ(name.near(card, 10, Ink::colour(0xFFD23F)), 0) << t->item().name;
      EXPECT_EQ(name.outside(card.box()), 0) << t->item().name;
    }
    root->removeChild(scene);
  }
}

// A tap is a press and a release over the same tile with the pointer never 10 units or more from
// the press in either direction; a swipe sideways, off the tile or across it, opens nothing.
TEST_F(MoreGamesTest, ATapStaysWithinNineUnitsInEveryDirectionAndOpensAtTheRelease) {
  show();
  struct Case {
    const char* what;
    std::vector<plat::Point> path;  // the pointer's moves from the press; the release at the last
    bool tap;
  } cases[] = {
      {"still", {}, true},
      {"9 down", {{0, 9}}, true},
      {"9 up", {{0, -9}}, true},
      {"9 sideways and 9 up", {{9, -9}}, true},
      {"9 to the left", {{-9, 0}}, true},
      {"10 down", {{0, 10}}, false},
      {"10 up", {{0, -10}}, false},
      {"10 to the right", {{10, 0}}, false},
      {"a swipe across the tile", {{60, 0}, {150, 0}}, false},
      {"a swipe off the tile", {{100, 0}, {200, 0}, {300, 0}}, false},
      {"a swipe off the screen's side", {{-100, 2}, {-200, 4}, {-300, 4}}, false},
      {"down and back", {{0, 30}, {0, 0}}, false},
      {"sideways and back", {{200, 0}, {0, 0}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    links.clear();
    // Back to rest first.
    for (auto& t : scene->items()) t->posun(static_cast<int>(t->startY), true);
    const plat::Point p = on(4);
    press(p.x, p.y);
    plat::Point at = p;
    for (const auto& d : c.path) {
      at = {p.x + d.x, p.y + d.y};
      move(at.x, at.y);
    }
    EXPECT_TRUE(links.empty()) << "nothing opens before the release";
    release(at.x, at.y);
    if (c.tap)
      EXPECT_EQ(links, std::vector<std::string>{"market://details?id=com.norvane.owlreads"});
    else
      EXPECT_TRUE(links.empty());
    frames(10);
  }
}

// The expected steps are 20 times a rising power of 0.8 with the fraction cut off: 16, 12.8,
// 10.24, 8.19, 6.55 and so on give 16, 12, 10, 8, 6. The fraction is carried on between frames:
// cutting it off each time would make the third step 9, not 10.
TEST_F(MoreGamesTest, AFlickCoastsWithShrinkingStepsThenRests) {
  show();
  // Two moves of 10 up: the step recorded at the release is 10.
  drag(4, {-10, -10});
  ASSERT_TRUE(scene->coasting());
  std::vector<double> steps;
  double y = firstY();
  // The limit of 20 frames ends the loop even if the coast never does. The grid moves up, so y
  // falls and the old place minus the new one is a positive step.
  for (int i = 0; i < 20 && scene->coasting(); ++i) {
    frames(1);
    steps.push_back(y - firstY());
    y = firstY();
  }
  EXPECT_EQ(steps, (std::vector<double>{16, 12, 10, 8, 6, 5, 4, 3, 2, 2, 1}));
  EXPECT_FALSE(scene->coasting());
  for (auto& t : scene->items()) EXPECT_DOUBLE_EQ(t->startY, t->y()) << "the tiles rest where they stopped";
  frames(5);
  // The drag took 20 and the eleven steps add up to 69, so the first row rests at 103. That is
  // short of the bound at 80, so no bound cut the coast off.
  EXPECT_DOUBLE_EQ(firstY(), 192 - 20 - 69);
}

// The total of 24 is far beyond a tap, yet the steps of 4 are too small to start a coast: speed is
// judged by the pointer's steps and not by the distance. The release makes the reached place the
// new startY.
TEST_F(MoreGamesTest, ASlowReleaseRestsAtOnce) {
  show();
  drag(4, {-4, -4, -4, -4, -4, -4});
  EXPECT_FALSE(scene->coasting());
  EXPECT_DOUBLE_EQ(firstY(), 192 - 24);
  EXPECT_DOUBLE_EQ(tile(4)->startY, tile(4)->y());
}

TEST_F(MoreGamesTest, CoastingStopsAtABoundAndTheNextReleaseSlidesBack) {
  show();
  // Slowly up to 150, then a flick that coasts on past the bottom bound (80).
  drag(4, {-4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -2});
  ASSERT_FALSE(scene->coasting());
  ASSERT_DOUBLE_EQ(firstY(), 150);
  // The pointer brings the first row from 150 to 125, which leaves 45 before the bound at 80.
  drag(4, {-20, -5});
  ASSERT_TRUE(scene->coasting());
  frames(30);
  EXPECT_FALSE(scene->coasting());
  // It came to rest past the bound by less than one frame's step (0.8 * 80).
  EXPECT_LE(firstY(), scene->minY());
  EXPECT_GT(firstY(), scene->minY() - 64);
  // Pushed on beyond it, the release slides the grid up to the bound in four frames.
  drag(4, {-15, -15});
  EXPECT_FALSE(scene->coasting());
  EXPECT_EQ(Game::slideFrames(), 4);
  // The slide must still be under way after three frames and exactly at the bound after the
  // fourth, which fixes its length from both sides.
  frames(3);
  EXPECT_NE(firstY(), scene->minY());
  frames(1);
  EXPECT_DOUBLE_EQ(firstY(), scene->minY());
  EXPECT_DOUBLE_EQ(tile(11)->y(), scene->minY() + 540);
}

TEST_F(MoreGamesTest, PullingPastTheTopSlidesBack) {
  show(true);
  // The first row is pulled 60 down, from 192 to 252. Above the top place the release starts a
  // slide and no coast, and afterwards startY must be 192 again, so that the next gesture is
  // measured from there.
  drag(1, {20, 20, 20});
  EXPECT_TRUE(tile(0)->sliding());
  frames(4);
  EXPECT_DOUBLE_EQ(firstY(), 192);
  EXPECT_FALSE(tile(0)->sliding());
  EXPECT_DOUBLE_EQ(tile(0)->startY, 192);
}

TEST_F(MoreGamesTest, APressStopsACoastAndTheGridStaysThere) {
  show();
  drag(4, {-10, -20});
  frames(2);
  ASSERT_TRUE(scene->coasting());
  plat::Point p = on(4);
  press(p.x, p.y);
  // The coast ends at the press itself, before any move or release, and the ten frames that follow
  // must not wake it again.
  EXPECT_FALSE(scene->coasting());
  const double held = firstY();
  frames(10);
  EXPECT_DOUBLE_EQ(firstY(), held);
  // Measured from the rest place before the coast, this is no tap: the grid rests where it is.
  release(p.x, p.y);
  EXPECT_TRUE(links.empty());
  EXPECT_DOUBLE_EQ(firstY(), held);
  EXPECT_DOUBLE_EQ(tile(0)->startY, held);
}

TEST_F(MoreGamesTest, AShortListFitsAndATapOpensAtTheRelease) {
  useList(
      "<list><item><link>https://play.google.com/store/apps/details?id=a.b</link><name>One</name>"
      "<icon>more_games/owl-reads.png</icon></item>"
      "<item><name>No link</name><icon>more_games/abc-blocks.png</icon></item></list>");
  show();
  ASSERT_EQ(scene->items().size(), 2u);
  EXPECT_FALSE(scene->dragMode());
  EXPECT_EQ(scene->maska(), nullptr);
  EXPECT_EQ(scene->kont()->mask(), nullptr);
  plat::Point p = on(0);
  press(p.x, p.y);
  EXPECT_TRUE(links.empty());
  release(p.x, p.y);
  EXPECT_EQ(links, std::vector<std::string>{"market://details?id=a.b"});
  // A press on one tile and a release on the other is no tap, nor a swipe across one tile.
  press(p.x, p.y);
  plat::Point q = on(1);
  release(q.x, q.y);
  EXPECT_EQ(links.size(), 1u);
  press(p.x, p.y);
  move(p.x + 150, p.y);
  release(p.x + 150, p.y);
  EXPECT_EQ(links.size(), 1u);
  tapAt(q.x, q.y);
  EXPECT_EQ(links.back(), "") << "a missing link is sent empty";
}

TEST_F(MoreGamesTest, BackButtonAndBackKeyReturnToTheParent) {
  // Effects must be on, or the button's sound could not be counted.
  setEffects(true);
  show();
  tapChild(*scene, "back_btn");
  EXPECT_EQ(loads, std::vector<std::string>{"Menu"});
  EXPECT_EQ(count(ProjectVars::BUTTON_SOUND), 1);
  // Disarmed now: a drag on a tile does nothing.
  drag(4, {-30, -30});
  EXPECT_DOUBLE_EQ(firstY(), 192);
  root->removeChild(scene);
  // The first scene has already used its way back, so the key is tried on a new one, this time in
  // 4:3.
  show(true);
  scene->keyBackClick();
  EXPECT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads.back(), "Menu");
}

TEST_F(MoreGamesTest, FailuresGiveAnAlertAndTheWayBackStillWorks) {
  struct Case {
    const char* name;
    const char* list;  // nullptr: no list file
    size_t alerts, tiles;
  } cases[] = {
      {"missing list", nullptr, 1, 0},
      {"not XML", "<list><item>", 1, 0},
      {"empty list", "<databaze/>", 0, 0},
      {"missing icon", "<l><item><name>A</name><icon>more_games/none.png</icon></item>"
                       "<item><name>B</name><icon>more_games/owl-reads.png</icon></item></l>", 1, 2},
      {"no icon element", "<l><item><name>A</name></item></l>", 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    alerts.clear();
    loads.clear();
    std::filesystem::remove(dir / "more_games.xml");
    // Set even when the case writes no list. Otherwise the scene would find the real list, and the
    // missing file would go untested.
    ProjectVars::XML_DIR = dir.path();
    if (c.list) useList(c.list);
    // The scene never starts in these cases, so a fixed time is given for loading instead of
    // waiting for started().
    show(false, false);
    ms(200);
    EXPECT_FALSE(scene->started());
    EXPECT_EQ(alerts.size(), c.alerts);
    for (auto& a : alerts) {
      ASSERT_EQ(a.size(), 2u);
      EXPECT_EQ(a[1], "error");
      EXPECT_FALSE(a[0].empty());
    }
    // An item whose icon fails keeps its tile, hidden, so the count follows the list: two items
    // with one bad picture give two tiles and one alert.
    EXPECT_EQ(scene->items().size(), c.tiles);
    for (auto& t : scene->items())
      if (!t->nacteno) {
        EXPECT_FALSE(t->visible());
      }
    scene->keyBackClick();
    EXPECT_EQ(loads, std::vector<std::string>{"Menu"});
    root->removeChild(scene);
  }
}

}  // namespace

namespace {

TEST_F(MoreGamesTest, GoldenImagesOfBothLayouts) {
  for (bool tv : {false, true}) {
    SCOPED_TRACE(tv ? "4:3" : "wide");
    show(tv);
    // A fatal failure inside a helper only returns from that helper. The macro passes it on, so
    // this test stops too.
    ASSERT_NO_FATAL_FAILURE(expectGoldenImage(runtime->stage(), "moregames", tv ? 1024 : 1280, tv ? 768 : 800));
    EXPECT_FALSE(traced("missing picture"));
    root->removeChild(scene);
  }
}

}  // namespace
