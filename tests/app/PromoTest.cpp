#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AppEnv.h"
#include "GoldenImage.h"
#include "LayoutChecks.h"
#include "events/GameEvent.h"
#include "modules/promo/AppList.h"
#include "modules/promo/AppList_portrait.h"
#include "modules/promo/Banner.h"
#include "modules/promo/FullBanner.h"
#include "modules/promo/Promo.h"
#include "modules/promo/PromoSettings.h"
#include "modules/promo/appList/App.h"
#include "modules/promo/appList/List.h"
#include "platform/display/Image.h"
#include "platform/display/Layouts.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "platform/time/Runtime.h"
#include "utils/GlobalConsts.h"
#include "utils/MyContainer.h"
#include "utils/ProjectVars.h"
#include "utils/SceneRegistry.h"

// The promotion's display half on its real layouts, fed with settings filled by hand and the sample
// pictures of the content server, in both layouts; inside the real scene container where it meets
// the main menu (a stand-in) and the parental gate (a stand-in that notes its link).
namespace {

const std::string kImages = LUMEKO_SOURCE_DIR "/tools/content-server/data/norvane_google/promo/3926B/images/";
const std::string kLink = "https://example.com/starfish-sounds";

// Uses EXPECT because a fatal assertion can't be used in a function that returns a value. A
// picture that fails to load marks the test as failed with its name and error, and the test still
// goes on with whatever bitmap the result holds.
plat::BitmapDataPtr picture(const std::string& name) {
  auto r = plat::loadImageFile(kImages + name);
  EXPECT_TRUE(r) << name << ": " << r.error;
  return r.bitmap;
}

// The stem serves twice in fillSettings: "rhyme-rocket" becomes the picture name
// rhyme-rocket_82.png and the last part of the app's link, which the tap tests compare against.
struct Entry {
  const char* name;
  const char* stem;
  const char* category;
};
// The order is part of the tests. The category runs of 4, 3 and 3 apps give the row and header
// counts checked below, and tests pick tiles by index: 1 is Rhyme Rocket, 3 the last "Reading"
// app, 4 the first "Numbers" app.
const Entry kApps[] = {
    {"Letter Garden", "letter-garden", "Reading"},   {"Rhyme Rocket", "rhyme-rocket", "Reading"},
    {"Moon Stories", "moon-stories", "Reading"},     {"Word Bakery", "word-bakery", "Reading"},
    {"Counting Kites", "counting-kites", "Numbers"}, {"Bead Abacus", "bead-abacus", "Numbers"},
    {"Shape Train", "shape-train", "Numbers"},       {"Drum Buddies", "drum-buddies", "Music &amp; Art"},
    {"Paint Pals", "paint-pals", "Music &amp; Art"}, {"Music Garden", "music-garden", "Music &amp; Art"},
};

// These are static fields, so a value left by one test would be seen by the next. A new field in
// PromoSettings that fillSettings or a test sets needs its reset here too.
void clearSettings() {
  PromoSettings::bannerDisplay = false;
  PromoSettings::bannerLeftRight.clear();
  PromoSettings::bannerClickAction.clear();
  PromoSettings::bannerPosY = 0;
  PromoSettings::promotedAppMessageBanner.clear();
  PromoSettings::promotedAppMessageAppList.clear();
  PromoSettings::promotedAppName.clear();
  PromoSettings::promotedAppLink.clear();
  PromoSettings::promotedAppTabText.clear();
  PromoSettings::fullBannerTryBtnRect = {};
  PromoSettings::fullBannerSkipBtnRect = {};
  PromoSettings::apps.clear();
  PromoSettings::pictures = {};
}

// What the data half leaves in PromoSettings before "dataReady", for the running layout.
void fillSettings(const std::string& action, std::size_t apps = std::size(kApps)) {
  // Read from the running layout, so setLayout has to come before fillSettings; otherwise the
  // button areas and the full-screen picture belong to the other layout.
  const bool wide = !ProjectVars::tvLayout();
  PromoSettings::bannerDisplay = true;
  PromoSettings::bannerLeftRight = "right";
  PromoSettings::bannerClickAction = action;
  PromoSettings::bannerPosY = 150;
  PromoSettings::promotedAppMessageBanner = "<b>New!</b> Sing the letter sounds";
  PromoSettings::promotedAppMessageAppList = "Sing along with Stella the starfish and learn every letter sound.";
  PromoSettings::promotedAppName = "Starfish Sounds";
  PromoSettings::promotedAppLink = kLink;
  PromoSettings::promotedAppTabText = "More apps for you";
  // Both areas sit alike in the two layouts. The try area is centred: 460 + 180 = 640 of 1280, and
  // 332 + 180 = 512 of 1024. The skip area ends 20 pixels before the right edge: 1180 + 80 = 1260
  // and 924 + 80 = 1004.
  PromoSettings::fullBannerTryBtnRect = wide ? plat::Rect{460, 580, 360, 120} : plat::Rect{332, 560, 360, 120};
  PromoSettings::fullBannerSkipBtnRect = wide ? plat::Rect{1180, 20, 80, 80} : plat::Rect{924, 20, 80, 80};
  PromoSettings::apps.clear();
  for (std::size_t i = 0; i < apps; ++i) {
    // Wraps round when more apps are asked for than the table has, so 20 apps are the ten entries
    // twice and "Reading" comes back after "Music" as a new group.
    const auto& a = kApps[i % std::size(kApps)];
    PromoApp app;
    app.appName = a.name;
    app.link = std::string("https://example.com/") + a.stem;
    app.category = a.category;
    app.imageFileName = std::string(a.stem) + "_82.png";
    app.image = picture(app.imageFileName);
    PromoSettings::apps.push_back(app);
  }
  auto promoted = picture("starfish-sounds_110.png");
  PromoSettings::pictures.banner = promoted;
  PromoSettings::pictures.appListPromoted = promoted;
  // The large picture is loaded just for the action that shows it; under the other actions
  // fullBanner keeps what it held, which is empty after clearSettings.
  if (action == PromoSettings::FULLSCREEN_BANNER)
    PromoSettings::pictures.fullBanner =
        picture(wide ? "starfish-sounds_1280x800.png" : "starfish-sounds_1024x768.png");
}

// Stands in for the main menu (and any other screen): writes its parent like the real one.
class StandIn : public plat::Container {
 public:
  explicit StandIn(std::string cls) {
    setClassName(std::move(cls));
    // Clears the previous-scene name at each entry to the stage, as a screen announcing itself as
    // the current one. The connection is kept in a member so that the hook belongs to this
    // object's lifetime.
    c_ = onStageEntry([] { MyContainer::predchoziScena = ""; });
  }

 private:
  plat::Connection c_;
};

// Stands in for the parental gate: notes the link it was opened for.
class GateStandIn : public plat::Container {
 public:
  // The log belongs to the fixture, which must outlive the gate. The argument has to be exactly an
  // optional string: any other type, or an empty optional, is noted as "(none)", so a gate opened
  // without a link still leaves an entry that the comparisons catch.
  explicit GateStandIn(std::vector<std::string>* log, const std::any& arg) {
    setClassName("ParentalGate");
    auto* link = std::any_cast<std::optional<std::string>>(&arg);
    log->push_back(link && *link ? **link : "(none)");
  }
};

// Base of the fixtures below. It starts each test in the wide landscape layout with no settings
// and a fresh Promo, and offers pointer gestures in stage coordinates.
class PromoEnv : public AppTest {
 protected:
  std::vector<std::string> links;  // "parentalStart" requests that reached the stage

  // Set in the constructor, so that the flag already holds when AppTest::SetUp runs.
  PromoEnv() { catchLoads = false; }

  // The wide or the 4:3 layout, landscape, at stretch factor 1.
  void setLayout(bool wide) {
    // useLayout takes the opposite sense, true for the 4:3 layout. The orientation is then set to
    // landscape each time, so a portrait test has to overwrite it, and the stage size, after this
    // call.
    useLayout(!wide);
    ProjectVars::orientace = "landscape";
  }
  bool wide() const { return !tv(); }

  void SetUp() override {
    // The base comes first because the code below needs its runtime and stage. Promo is reset
    // before the settings are cleared and the layout chosen, so no instance from an earlier test
    // is carried into this one.
    AppTest::SetUp();
    Promo::resetInstance();
    clearSettings();
    setLayout(true);
    conns += runtime->stage().on(GameEvent::PARENTAL_START, [this](plat::Event& e) {
      // The pointer form of any_cast gives null for another type instead of throwing, so a request
      // with a wrong payload shows up as a readable entry in links.
      auto* s = std::any_cast<std::string>(&e.val);
      links.push_back(s ? *s : "(not a text)");
    });
  }
  void TearDown() override {
    // The listener goes first, since it captures this fixture, and the display objects leave the
    // stage before the singleton and the settings they draw on are reset. The base is torn down
    // last because its root is still used here.
    conns.clear();
    if (root) root->removeChildren();
    Promo::resetInstance();
    clearSettings();
    ProjectVars::orientace = "";
    AppTest::TearDown();
  }

  static plat::Point centre(const plat::DisplayObjectPtr& o) {
    // Null asks for bounds in stage coordinates, the ones the pointer functions take. The result
    // holds for the moment of the call; after a scroll or slide it has to be taken again.
    auto b = o->getBounds(nullptr);
    return {b.x + b.width / 2, b.y + b.height / 2};
  }
  void tap(double x, double y) {
    input->pointerDown(x, y);
    input->pointerUp(x, y);
  }
  void tap(const plat::DisplayObjectPtr& o) {
    auto c = centre(o);
    tap(c.x, c.y);
  }
  // A vertical drag from (x, y0) to (x, y1) in steps, one frame a step.
  void drag(double x, double y0, double y1, int steps = 10) {
    // The frame after the press and after each move lets per-frame scrolling follow the pointer.
    // From 400 to 300 in 10 steps it moves 10 pixels a frame; fewer steps make a faster flick. No
    // frame runs after the release, so the caller sees the state right at that moment.
    input->pointerDown(x, y0);
    runtime->runFrames(1);
    for (int i = 1; i <= steps; ++i) {
      input->pointerMove(x, y0 + (y1 - y0) * i / steps);
      runtime->runFrames(1);
    }
    input->pointerUp(x, y1);
  }
  // Frames enough for a coasting grid to come to rest; the drag test confirms this by checking
  // moving() afterwards.
  void settle() { runtime->runFrames(200); }

  void expectGolden(const std::string& name) {
    // A fatal failure inside the comparison ends this helper early, not the calling test. The
    // trace is checked as well because a picture that could not be found would otherwise be
    // reported just as a difference in pixels.
    ASSERT_NO_FATAL_FAILURE(
        expectGoldenImage(runtime->stage(), name, GlobalConsts::STAGE_WIDTH, GlobalConsts::STAGE_HEIGHT));
    EXPECT_FALSE(traced("missing picture"));
  }
};

// ---------------------------------------------------------------- the grid's layout

TEST(PromoGridLayout, RowsColumnsAndHeadersByCategory) {
  using P = std::vector<plat::Point>;
  using H = std::vector<std::pair<std::string, double>>;
  // Expected places for tiles of 321 by 104. Columns step by width plus gap: 321 + 15 = 336, or
  // 321 + 75 = 396. A header takes 60 pixels above its group and rows follow without a gap, so
  // with A, A, B the first row lies at 60, B's header at 60 + 104 = 164 and B's tile at 164 + 60 =
  // 224. For the unnamed group after A, 164 + 50 gives 214.
  struct Case {
    const char* what;
    std::vector<std::string> categories;
    int columns;
    double spaceX;
    P tiles;
    H headers;
  } cases[] = {
      {"4:3 landscape: a full row, then a new one", {"A", "A", "A", "A"}, 3, 15,
       {{0, 60}, {336, 60}, {672, 60}, {0, 164}}, {{"A", 0}}},
      {"wide landscape: a new category starts a new row under its header", {"A", "A", "B"}, 3, 75,
       {{0, 60}, {396, 60}, {0, 224}}, {{"A", 0}, {"B", 164}}},
      {"portrait: two columns; a first group without category has no header", {"", "", "", "X"}, 2, 15,
       {{0, 0}, {336, 0}, {0, 104}, {0, 268}}, {{"X", 208}}},
      {"a group without category after a named one: 50 pixels instead of a header", {"A", "", ""}, 3, 15,
       {{0, 60}, {0, 214}, {336, 214}}, {{"A", 0}}},
      {"a category that comes back gets a header again", {"A", "B", "A"}, 3, 15,
       {{0, 60}, {0, 224}, {0, 388}}, {{"A", 0}, {"B", 164}, {"A", 328}}},
      {"no apps, nothing", {}, 3, 15, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto p = List::placeApps(c.categories, 321, 104, c.columns, c.spaceX);
    // Fatal, because the loop below indexes both lists; a shorter result would be read past its
    // end.
    ASSERT_EQ(p.tiles.size(), c.tiles.size());
    for (std::size_t i = 0; i < c.tiles.size(); ++i) {
      EXPECT_DOUBLE_EQ(p.tiles[i].x, c.tiles[i].x) << "tile " << i;
      EXPECT_DOUBLE_EQ(p.tiles[i].y, c.tiles[i].y) << "tile " << i;
    }
    ASSERT_EQ(p.headers.size(), c.headers.size());
    for (std::size_t i = 0; i < c.headers.size(); ++i) {
      EXPECT_EQ(p.headers[i].category, c.headers[i].first);
      EXPECT_DOUBLE_EQ(p.headers[i].y, c.headers[i].second);
    }
  }
}

class PromoListTest : public PromoEnv {};

// The real app list in both layouts: start x, gaps, the tile size the table above assumes and the
// headers in the grid.
TEST_F(PromoListTest, AppListPlacesItsGridByLayout) {
  // Both layouts run in one test, so each pass sets the layout, fills the settings and builds a
  // new list, in that order. The list is examined without being put on the stage.
  for (bool w : {true, false}) {
    SCOPED_TRACE(w ? "wide" : "4:3");
    setLayout(w);
    fillSettings(PromoSettings::APP_LIST);
    auto list = std::make_shared<AppList>();
    EXPECT_EQ(list->currentFrame(), w ? 2 : 1);
    auto grid = list->grid();
    ASSERT_TRUE(grid);
    EXPECT_DOUBLE_EQ(grid->x(), w ? 75 : 15);
    EXPECT_DOUBLE_EQ(grid->y(), 273);
    ASSERT_EQ(grid->tiles().size(), std::size(kApps));
    auto& t = grid->tiles();
    EXPECT_DOUBLE_EQ(t[0]->size().x, 321);
    EXPECT_DOUBLE_EQ(t[0]->size().y, 104);
    EXPECT_DOUBLE_EQ(t[1]->x(), w ? 396 : 336);
    EXPECT_DOUBLE_EQ(t[3]->x(), 0);  // the fourth "Reading" app starts the second row
    // First header 60, two rows of "Reading" at 104 each, since four apps need two rows of three,
    // then the second header 60: the first "Numbers" tile lies at 328.
    EXPECT_DOUBLE_EQ(t[4]->y(), 60 + 104 + 104 + 60);
    int headers = 0;
    for (auto& c : grid->children())
      if (c->name() == "header") ++headers;
    EXPECT_EQ(headers, 3);
    // The grid scrolls under the header, whose band stays on top.
    EXPECT_EQ(list->getChildIndex(grid.get()) + 1, list->getChildIndex(list->getChildByName("headerBG").get()));
    EXPECT_TRUE(grid->scrollable());
    // Close button and tab move with the wide stage's right edge.
    auto close = list->getChildByName("closeBtn");
    EXPECT_LE(close->getBounds(nullptr).right(), GlobalConsts::STAGE_WIDTH);
    EXPECT_GT(close->x(), GlobalConsts::STAGE_WIDTH - 150);
    EXPECT_EQ(list->child<plat::TextField>("txtTab")->text(), "More apps for you");
    EXPECT_EQ(list->child<plat::TextField>("txtAppName")->text(), "Starfish Sounds");
  }
}

// The tab's words stand in the middle of the purple tab, in both layouts: the band from the tops
// of their letters to their baseline (the rows that most letters fill end there) is centred on it.
TEST_F(PromoListTest, TheTabsWordsStandInTheMiddleOfTheTab) {
  for (bool w : {true, false}) {
    SCOPED_TRACE(w ? "wide" : "4:3");
    setLayout(w);
    fillSettings(PromoSettings::APP_LIST);
    auto list = std::make_shared<AppList>();
    const int sw = int(GlobalConsts::STAGE_WIDTH), sh = int(GlobalConsts::STAGE_HEIGHT);
    // Finds the tab by its colour within the header picture, so the test measures what is drawn
    // and does not depend on a stored position.
    const plat::Rect tab = Ink(*list->getChildByName("headerBG"), *list, sw, sh).boxOf(Ink::colour(0x8F5CFF));
    const Ink words(*list->getChildByName("txtTab"), *list, sw, sh);
    const plat::Rect box = words.box();
    ASSERT_FALSE(box.empty());
    std::vector<int> perRow;
    for (int y = int(box.y); y < int(box.bottom()); ++y) {
      // Counts the inked pixels of each row of the text's box. Rows crossed by many letters give
      // high counts, rows holding just the tails of letters such as p and y give low ones.
      int n = 0;
      for (int x = int(box.x); x < int(box.right()); ++x) n += words.at(x, y);
      perRow.push_back(n);
    }
    // Trims rows from the bottom while they hold less than a third of the fullest row. If that row
    // has 30 pixels, rows with fewer than 10 are dropped, and baseline becomes the number of rows
    // left. Without this the tails would pull the measured middle downwards.
    const int most = *std::max_element(perRow.begin(), perRow.end());
    int baseline = int(perRow.size());
    while (baseline > 0 && perRow[baseline - 1] < most / 3) --baseline;
    EXPECT_NEAR(box.y + baseline / 2.0, tab.y + tab.height / 2, 2);
    EXPECT_NEAR(box.x + box.width / 2, tab.x + tab.width / 2, 3);
  }
}

TEST_F(PromoListTest, ThePortraitListHasTwoColumnsAndKeepsItsCloseButtonOnTheStage) {
  for (bool w : {true, false}) {
    SCOPED_TRACE(w ? "wide" : "4:3");
    setLayout(w);
    // Overrides the landscape values that setLayout has just written. It must come before the list
    // is built, which takes its places from them.
    ProjectVars::orientace = "portrait";
    GlobalConsts::STAGE_WIDTH = w ? 800 : 768;
    GlobalConsts::STAGE_HEIGHT = w ? 1280 : 1024;
    fillSettings(PromoSettings::APP_LIST);
    auto list = std::make_shared<AppList_portrait>();
    EXPECT_EQ(list->className(), "AppList_portrait");
    auto& t = list->grid()->tiles();
    EXPECT_DOUBLE_EQ(list->grid()->x(), 55);
    EXPECT_DOUBLE_EQ(t[1]->x(), 336);
    EXPECT_DOUBLE_EQ(t[2]->x(), 0);  // two to a row
    for (const char* name : {"closeBtn", "txtTab"})
      EXPECT_LE(list->getChildByName(name)->getBounds(nullptr).right(), GlobalConsts::STAGE_WIDTH) << name;
  }
}

TEST_F(PromoListTest, AGridThatFitsDoesNotScroll) {
  // Three apps of one category make a single row: 60 + 104 = 164 pixels, ending at 273 + 164 =
  // 437, well above the bottom of the stage. The drag must then leave the grid exactly at its
  // start.
  fillSettings(PromoSettings::APP_LIST, 3);
  auto list = std::make_shared<AppList>();
  root->addChild(list);
  EXPECT_FALSE(list->grid()->scrollable());
  drag(300, 400, 300);
  settle();
  EXPECT_DOUBLE_EQ(list->grid()->y(), 273);
}

TEST_F(PromoListTest, AnEmptyListStillOffersThePromotedApp) {
  fillSettings(PromoSettings::APP_LIST, 0);
  auto list = std::make_shared<AppList>();
  root->addChild(list);
  EXPECT_TRUE(list->grid()->tiles().empty());
  // No scene container is present here, so the request is seen as an event at the stage and no
  // gate opens.
  tap(list->getChildByName("promotedBtn"));
  EXPECT_EQ(links, std::vector<std::string>{kLink});
}

// ---------------------------------------------------------------- tap versus scroll

class PromoScrollTest : public PromoEnv, public ::testing::WithParamInterface<bool> {
 protected:
  std::shared_ptr<AppList> list;
  void SetUp() override {
    PromoEnv::SetUp();
    setLayout(GetParam());
    // Twenty apps are two rounds of three headers and four rows, 2 * (180 + 416) = 1192 pixels.
    // Starting at 273 that reaches far below either stage, so the grid has to scroll.
    fillSettings(PromoSettings::APP_LIST, 20);
    list = std::make_shared<AppList>();
    root->addChild(list);
    // A fatal failure in SetUp keeps the test body from running, so no scroll test starts on a
    // grid that can't move.
    ASSERT_TRUE(list->grid()->scrollable());
  }
  std::shared_ptr<List> grid() const { return list->grid(); }
  plat::Point tileCentre(std::size_t i) const { return centre(grid()->tiles().at(i)); }
};

TEST_P(PromoScrollTest, AShortPressIsATapOnTheTile) {
  // A press counts as a tap or a drag by its vertical travel, and the link opens at the release.
  // Frames run between the steps so that the per-frame scrolling has its chance to misread the
  // small movement.
  auto p = tileCentre(1);
  input->pointerDown(p.x, p.y);
  runtime->runFrames(2);
  input->pointerMove(p.x + 3, p.y - 6);  // less than 10 pixels of vertical travel
  runtime->runFrames(2);
  input->pointerUp(p.x + 3, p.y - 6);
  EXPECT_EQ(links, std::vector<std::string>{"https://example.com/rhyme-rocket"});
  EXPECT_FALSE(grid()->pressing());
  settle();
  EXPECT_DOUBLE_EQ(grid()->y(), 273);
  // Moving later without a press scrolls nothing.
  input->pointerMove(p.x, p.y - 200);
  runtime->runFrames(10);
  EXPECT_DOUBLE_EQ(grid()->y(), 273);
}

TEST_P(PromoScrollTest, ADragScrollsAndOpensNoLink) {
  auto p = tileCentre(4);
  drag(p.x, p.y, p.y - 150);
  EXPECT_TRUE(links.empty());
  EXPECT_FALSE(grid()->dragging());
  // The grid must have followed at least 60 of the 150 pixels; the exact amount is left open
  // because the movement may lag behind the pointer.
  EXPECT_LT(grid()->y(), 273 - 60);
  double released = grid()->y();
  runtime->runFrames(1);
  EXPECT_TRUE(grid()->moving());  // coasts on
  settle();
  EXPECT_FALSE(grid()->moving());
  EXPECT_LT(grid()->y(), released);
  // The tiles take taps again after the drag.
  auto q = tileCentre(4);
  tap(q.x, q.y);
  EXPECT_EQ(links, std::vector<std::string>{"https://example.com/counting-kites"});
}

TEST_P(PromoScrollTest, TheGridStaysBetweenItsLimits) {
  drag(300, 400, 700);  // down: never below its start
  settle();
  EXPECT_DOUBLE_EQ(grid()->y(), 273);
  // Six flicks of 410 pixels, 2460 in all, exceed the whole scroll range even without coasting, so
  // the grid is sure to meet its lower limit, where its bottom edge meets the stage's.
  for (int i = 0; i < 6; ++i) {
    drag(300, 700, 290, 4);  // a quick flick up, again and again
    runtime->runFrames(3);
  }
  settle();
  EXPECT_NEAR(grid()->y() + grid()->gridHeight(), GlobalConsts::STAGE_HEIGHT, 0.001);
  // Closing and opening again shows the top.
  root->removeChild(list);
  root->addChild(list);
  EXPECT_DOUBLE_EQ(grid()->y(), 273);
}

TEST_P(PromoScrollTest, AReleaseOffTheGridEndsThePress) {
  // A release that the platform hands to the object under the pointer, elsewhere, still reaches
  // the stage.
  auto p = tileCentre(0);
  input->pointerDown(p.x, p.y);
  runtime->runFrames(1);
  ASSERT_TRUE(grid()->pressing());
  // Sent straight to the stage, past the input object, to imitate a release that never touches the
  // grid. The input still believes the pointer is down, hence the cancel before the next press.
  plat::PointerEvent up(plat::events::MOUSE_UP, p.x, 40);
  runtime->stage().dispatch(up);
  EXPECT_FALSE(grid()->pressing());
  input->pointerCancel();
  // Once dragging, leaving the grid ends the press as well.
  input->pointerDown(p.x, p.y);
  runtime->runFrames(1);
  // Forty pixels pass the 10-pixel limit, so the press becomes a drag. The move onto the close
  // button must then end it at once, with no frame in between, and the later release there must
  // open no link.
  input->pointerMove(p.x, p.y + 40);
  runtime->runFrames(2);
  ASSERT_TRUE(grid()->dragging());
  auto off = centre(list->getChildByName("closeBtn"));
  input->pointerMove(off.x, off.y);
  EXPECT_FALSE(grid()->pressing());
  EXPECT_FALSE(grid()->dragging());
  input->pointerUp(off.x, off.y);
  EXPECT_TRUE(links.empty());
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, PromoScrollTest, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "Wide" : "TV"); });

// ---------------------------------------------------------------- the module over the main menu

class PromoModuleTest : public PromoEnv, public ::testing::WithParamInterface<bool> {
 protected:
  std::shared_ptr<MyContainer> box;
  std::vector<std::unique_ptr<SceneRegistry::Scoped>> regs;
  std::vector<std::string> gates;  // links the parental gate was opened for

  void SetUp() override {
    PromoEnv::SetUp();
    setLayout(GetParam());
    for (std::string cls : {"Menu", "Menu_TV", "Players", "Players_TV", "Default", "Default_TV"})
      regs.push_back(std::make_unique<SceneRegistry::Scoped>(
          "norvane.scenes." + cls, [cls](const std::any&) { return std::make_shared<StandIn>(cls); }));
    // The gate is registered without the scene prefix. Its factory captures this fixture, so the
    // registration must be gone before gates is destroyed, which TearDown sees to.
    regs.push_back(std::make_unique<SceneRegistry::Scoped>("ParentalGate", [this](const std::any& arg) {
      return std::make_shared<GateStandIn>(&gates, arg);
    }));
    box = std::make_shared<MyContainer>("norvane.scenes");
    root->addChild(box);
    load("Menu");
  }
  void TearDown() override {
    // The container goes before the registrations its scenes came from. The frame rate is restored
    // because a test may end, by a failed assertion for instance, while a promotion screen with
    // its own rate is open.
    if (box) root->removeChild(box);
    box.reset();
    regs.clear();
    runtime->setFrameRate(GlobalConsts::DEFAULT_FPS);
    PromoEnv::TearDown();
  }
  void load(const std::string& name) {
    GameEvent e(GameEvent::LOAD_SCENE, name);
    box->dispatch(e);
  }
  std::shared_ptr<Promo> promo() const { return Promo::getInstance(); }
  bool menuShown() const {
    auto s = box->currentScene();
    return s && s->className().rfind("Menu", 0) == 0;
  }
  // The data come while the menu is shown.
  void ready(const std::string& action) {
    // The settings must be complete before dataReady, which builds the banner from them. A failed
    // assertion here leaves just this helper, not the test. The 1000 ms cover the 0.8 s slide.
    fillSettings(action);
    promo()->dataReady();
    ASSERT_TRUE(promo()->banner());
    runtime->advance(1000);  // the slide is over
  }
};

TEST_P(PromoModuleTest, TheBannerSlidesInAtItsEdgeAndStandsOnlyOverTheMenu) {
  ready(PromoSettings::APP_LIST);
  auto b = promo()->banner();
  EXPECT_TRUE(b->onStage());
  EXPECT_EQ(b->currentFrame(), 1);
  // The wide stage is 1280 - 1024 = 256 pixels wider, and the banner moves right by that amount.
  // Up to 55 pixels of its body may hang over the edge, which the check on its bounds allows for.
  EXPECT_DOUBLE_EQ(b->x(), wide() ? 775 + 256 : 775);
  EXPECT_DOUBLE_EQ(b->y(), 150);
  EXPECT_LE(b->getBounds(nullptr).right() - 55, GlobalConsts::STAGE_WIDTH + 0.5);
  // Every other screen: no banner.
  load("Players");
  EXPECT_FALSE(promo()->onStage());
  load("Menu");
  EXPECT_TRUE(b->onStage());
  EXPECT_FALSE(b->sliding());  // later showings are in place
  EXPECT_DOUBLE_EQ(b->x(), b->endX());
}

// The slide eases out as a square: 1 - (1 - t)^2 of the way after the part t of its 0.8 s.
TEST_P(PromoModuleTest, TheBannerSlidesInEasingOutAsASquare) {
  fillSettings(PromoSettings::PROMOTED_APP_LINK);
  promo()->dataReady();
  auto b = promo()->banner();
  ASSERT_TRUE(b && b->sliding());
  // Taken before any time passes, so progress is measured from the true start. The expected parts
  // are 0.4375, 0.75 and 0.9375; the last advance completes the 800 ms and must land exactly on
  // endX.
  const double from = b->x();
  for (double t : {0.25, 0.5, 0.75}) {
    runtime->advance(200);  // a quarter of the slide
    const double done = (b->x() - from) / (b->endX() - from);
    EXPECT_NEAR(done, 1 - (1 - t) * (1 - t), 0.02) << "at " << t;
  }
  runtime->advance(200);
  EXPECT_DOUBLE_EQ(b->x(), b->endX());
}

TEST_P(PromoModuleTest, TheBannerAtTheLeftEdge) {
  fillSettings(PromoSettings::PROMOTED_APP_LINK);
  // Set after fillSettings, which would overwrite it. Any text other than "right" selects the left
  // edge and frame 2.
  PromoSettings::bannerLeftRight = "anything but right";
  promo()->dataReady();
  auto b = promo()->banner();
  EXPECT_EQ(b->currentFrame(), 2);
  EXPECT_LT(b->x(), -55 - 200);  // starts beyond the left edge
  runtime->advance(1000);
  EXPECT_DOUBLE_EQ(b->x(), -55);
}

// At its end place, at either edge, every piece of the banner above its body (whose far end hides
// beyond the edge) lies on the stage; the message shows whole, and at the pulse's largest scale its
// box, to which it is clipped, still lies inside its bubble's outline.
TEST_P(PromoModuleTest, TheBannerShowsWholeAndItsMessageStaysOnItsBubble) {
  constexpr double kOutline = 5;  // of the bubble's picture
  for (bool right : {true, false}) {
    SCOPED_TRACE(right ? "right edge" : "left edge");
    fillSettings(PromoSettings::PROMOTED_APP_LINK);
    PromoSettings::bannerLeftRight = right ? "right" : "left";
    auto b = std::make_shared<Banner>();
    // Built without Promo and put straight at its end place, so no slide has to run before
    // measuring.
    b->setX(b->endX());
    root->addChild(b);
    // Starts at 1 because child 0 is the body, which is meant to reach beyond the edge.
    for (int i = 1; i < b->numChildren(); ++i) {
      const plat::Rect r = b->getChildAt(i)->getBounds(nullptr);
      EXPECT_GE(r.x, -0.5) << b->getChildAt(i)->name() << " " << i;
      EXPECT_LE(r.right(), GlobalConsts::STAGE_WIDTH + 0.5) << b->getChildAt(i)->name() << " " << i;
    }
    auto bubble = b->getChildByName("bubble");
    auto message = std::dynamic_pointer_cast<plat::Container>(b->message());
    ASSERT_TRUE(bubble && message);
    auto holder = message->child<plat::Container>("txtHolder");
    auto txt = holder ? holder->child<plat::TextField>("txt") : nullptr;
    ASSERT_TRUE(txt);
    // The glyph bounds are in the field's own coordinates, so they are compared with its box size,
    // with one pixel of tolerance. Ink outside the box would be cut off.
    const plat::Rect ink = txt->glyphBounds();
    EXPECT_GE(ink.y, -1);
    EXPECT_LE(ink.bottom(), txt->boxHeight() + 1);
    EXPECT_GE(ink.x, -1);
    EXPECT_LE(ink.right(), txt->boxWidth() + 1);
    // The largest scale is the tightest case. Both bounds are then taken in the banner's
    // coordinates, which include the message's scale, so they can be compared directly.
    b->message()->setScale(Banner::PULSE_SCALE);
    const plat::Rect on = bubble->getBounds(b.get()), box = txt->getBounds(b.get());
    EXPECT_GE(box.x, on.x + kOutline);
    EXPECT_GE(box.y, on.y + kOutline);
    EXPECT_LE(box.right(), on.right() - kOutline);
    EXPECT_LE(box.bottom(), on.bottom() - kOutline);
    root->removeChild(b);
  }
}

TEST_P(PromoModuleTest, TheMessagePulsesOnlyWhileShown) {
  ready(PromoSettings::PROMOTED_APP_LINK);
  auto b = promo()->banner();
  EXPECT_TRUE(b->pulseTimer().running());
  runtime->advance(10);  // the first tick came at 1000 ms
  // The first delay is short so that the message draws attention soon; after that tick the timer
  // goes over to 6000 ms.
  EXPECT_DOUBLE_EQ(b->pulseTimer().delay(), 6000);
  // The clock now stands at 2085 ms after dataReady: 1000 to the tick, 1000 of waiting and 85 into
  // the growth. Another second later the pulse is over and the scale must be back at exactly 1.
  runtime->advance(1000 + 75);  // one second's wait, then halfway up
  EXPECT_GT(b->message()->scaleX(), 1.02);
  EXPECT_DOUBLE_EQ(b->message()->scaleX(), b->message()->scaleY());
  runtime->advance(1000);
  EXPECT_DOUBLE_EQ(b->message()->scaleX(), 1);
  load("Players");
  EXPECT_FALSE(b->pulseTimer().running());
  load("Menu");
  EXPECT_TRUE(b->pulseTimer().running());
}

struct Action {
  std::string action;
  std::string opens;  // "link" or the screen's class
};

TEST_P(PromoModuleTest, TheClickActions) {
  // An unknown action such as "somethingNew" must act like the plain link, so settings with a
  // newer action still lead somewhere.
  for (const Action& a : std::vector<Action>{{PromoSettings::PROMOTED_APP_LINK, "link"},
                                             {"somethingNew", "link"},
                                             {PromoSettings::APP_LIST, "AppList"},
                                             {PromoSettings::FULLSCREEN_BANNER, "FullBanner"}}) {
    SCOPED_TRACE(a.action);
    // Each action needs a new banner, so the old Promo is taken out of the container before the
    // singleton is reset, and a new container then picks up the new instance.
    box->removeChildren();
    root->removeChild(box);
    Promo::resetInstance();
    gates.clear();
    box = std::make_shared<MyContainer>("norvane.scenes");
    root->addChild(box);
    load("Menu");
    ready(a.action);
    tap(promo()->banner());
    // A plain link opens the gate over the menu: the menu, the banner and the normal frame rate
    // all stay, and there is no screen to go through below.
    if (a.opens == "link") {
      EXPECT_EQ(gates, std::vector<std::string>{kLink});
      EXPECT_TRUE(menuShown());
      EXPECT_TRUE(promo()->banner()->onStage());
      EXPECT_DOUBLE_EQ(plat::rt().frameRate(), GlobalConsts::DEFAULT_FPS);
      continue;
    }
    auto screen = promo()->screen();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->className(), a.opens);
    EXPECT_TRUE(screen->onStage());
    EXPECT_FALSE(promo()->banner()->onStage());
    EXPECT_TRUE(box->scenes().empty());  // the menu is gone
    EXPECT_DOUBLE_EQ(plat::rt().frameRate(), Promo::_FRAMERATE);
    // Its links pass the gate, and the screen stays.
    auto tryIt = a.opens == "AppList" ? std::dynamic_pointer_cast<plat::Container>(screen)->getChildByName("promotedBtn")
                                      : promo()->fullBanner()->tryArea();
    tap(centre(tryIt).x, centre(tryIt).y);
    EXPECT_EQ(gates, std::vector<std::string>{kLink});
    box->removeChild(box->parentalGate());
    // Closing brings a new menu with the banner in place.
    auto close = a.opens == "AppList" ? std::dynamic_pointer_cast<plat::Container>(screen)->getChildByName("closeBtn")
                                      : promo()->fullBanner()->skipArea();
    tap(close);
    EXPECT_FALSE(screen->onStage());
    EXPECT_TRUE(menuShown());
    EXPECT_TRUE(promo()->banner()->onStage());
    EXPECT_DOUBLE_EQ(plat::rt().frameRate(), GlobalConsts::DEFAULT_FPS);
    // And it opens again.
    tap(promo()->banner());
    // The same screen object comes back, which is why the screen and close pointers from the first
    // showing can be used again.
    EXPECT_TRUE(screen->onStage());
    tap(close);
    EXPECT_TRUE(menuShown());
  }
}

TEST_P(PromoModuleTest, NoDataNoBanner) {
  EXPECT_TRUE(promo()->onStage());  // the empty sprite stands above the menu
  EXPECT_EQ(promo()->numChildren(), 0);
  load("Players");
  EXPECT_FALSE(promo()->onStage());
}

TEST_P(PromoModuleTest, ARefusedLinkOpensNoGate) {
  ready(PromoSettings::PROMOTED_APP_LINK);
  // Emptied after the banner was built, so the test depends on the link being read at the tap. An
  // empty link must open no gate at all, not one noted as "(none)".
  PromoSettings::promotedAppLink = "";
  tap(promo()->banner());
  EXPECT_TRUE(gates.empty());
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, PromoModuleTest, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "Wide" : "TV"); });

// ---------------------------------------------------------------- the full-screen banner

class PromoFullBannerTest : public PromoEnv {};

TEST_F(PromoFullBannerTest, SkipLiesOverTryWhereTheyOverlap) {
  fillSettings(PromoSettings::FULLSCREEN_BANNER);
  // Try covers x 100 to 500 and y 100 to 400; skip covers x 350 to 450 and y 120 to 220, wholly
  // inside it. The point (200, 300) therefore hits try alone, and (400, 170) lies in both.
  PromoSettings::fullBannerTryBtnRect = {100, 100, 400, 300};
  PromoSettings::fullBannerSkipBtnRect = {350, 120, 100, 100};
  auto holder = std::make_shared<plat::Container>();
  root->addChild(holder);
  auto fb = std::make_shared<FullBanner>();
  holder->addChild(fb);
  tap(200, 300);  // try only
  EXPECT_EQ(links, std::vector<std::string>{kLink});
  tap(400, 170);  // both: skip
  // Still one link, so the tap did not fall through to try, and the banner has left its parent,
  // which is what skip does.
  EXPECT_EQ(links.size(), 1u);
  EXPECT_FALSE(fb->parent());
}

TEST_F(PromoFullBannerTest, AreasStayOnTheStageAndSkipCanAlwaysBeHit) {
  // On the wide stage of 1280 by 800. Skip is raised to at least 64 by 64, while try keeps its
  // small size. Areas are then moved inside: x 2000 with width 100 becomes 1280 - 100 = 1180. A
  // width of 5000 is first cut to 1280, leaving 0 as the sole x, and y 700 with height 300 becomes
  // 500.
  struct Case {
    plat::Rect in;
    bool skip;
    plat::Rect out;
  } cases[] = {
      {{10, 20, 30, 40}, false, {10, 20, 30, 40}},
      {{10, 20, 30, 40}, true, {10, 20, 64, 64}},
      {{2000, -50, 100, 100}, true, {1180, 0, 100, 100}},
      {{0, 0, 0, 0}, true, {0, 0, 64, 64}},
      {{-10, 700, 5000, 300}, false, {0, 500, 1280, 300}},
  };
  for (const auto& c : cases) {
    auto r = FullBanner::fitArea(c.in, c.skip);
    EXPECT_DOUBLE_EQ(r.x, c.out.x);
    EXPECT_DOUBLE_EQ(r.y, c.out.y);
    EXPECT_DOUBLE_EQ(r.width, c.out.width);
    EXPECT_DOUBLE_EQ(r.height, c.out.height);
  }
}

// ---------------------------------------------------------------- golden images

class PromoGoldenTest : public PromoEnv, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    PromoEnv::SetUp();
    setLayout(GetParam());
  }
};

TEST_P(PromoGoldenTest, Banner) {
  fillSettings(PromoSettings::APP_LIST);
  // The banner covers just part of the stage, so a plain backdrop gives the rest of the picture a
  // fixed colour.
  auto backdrop = std::make_shared<plat::Shape>();
  backdrop->beginFill(0xDCF4FC);
  backdrop->drawRect(0, 0, GlobalConsts::STAGE_WIDTH, GlobalConsts::STAGE_HEIGHT);
  root->addChild(backdrop);
  auto promo = Promo::getInstance();
  root->addChild(promo);
  promo->dataReady();
  // At 1000 ms the slide of 0.8 s is over and the message's pulse has not begun to grow, so the
  // picture shows the banner at rest. A later moment could catch it enlarged.
  runtime->advance(1000);
  expectGolden("promo-banner");
}

TEST_P(PromoGoldenTest, AppList) {
  fillSettings(PromoSettings::APP_LIST);
  root->addChild(std::make_shared<AppList>());
  // One frame is enough here, since neither this screen nor the full banner below slides in.
  runtime->runFrames(1);
  expectGolden("promo-applist");
}

TEST_P(PromoGoldenTest, FullBanner) {
  fillSettings(PromoSettings::FULLSCREEN_BANNER);
  root->addChild(std::make_shared<FullBanner>());
  runtime->runFrames(1);
  expectGolden("promo-fullbanner");
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, PromoGoldenTest, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "Wide" : "TV"); });

}  // namespace
