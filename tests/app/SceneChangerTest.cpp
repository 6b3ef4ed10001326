// The transition curtain on its own (a small door picture of its own, tables written per test) and
// driven by the scene container through a whole change of scene (the shipped tables and pictures).
#include <algorithm>
#include <any>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "WordMachineEnv.h"
#include "events/GameEvent.h"
#include "interfaces/IStartableScene.h"
#include "objects/SceneChanger.h"
#include "platform/display/Layouts.h"
#include "utils/MyContainer.h"
#include "utils/ProjectVars.h"
#include "utils/SceneRegistry.h"
#include "utils/SoundManager.h"

namespace {

// Two door pictures: "TestDoors" with two pieces, "TestDoorsOne" with one.
const char* kDoors = R"(<layouts>
  <symbol name="TestDoorsPieces">
    <rect name="clip0" w="640" h="800" fill="#ff0000"/>
    <rect name="clip1" w="640" h="800" fill="#00ff00"/>
  </symbol>
  <symbol name="TestDoors"><use name="pieces" symbol="TestDoorsPieces"/></symbol>
  <symbol name="TestDoorsOnePieces"><rect name="clip0" w="1280" h="800" fill="#0000ff"/></symbol>
  <symbol name="TestDoorsOne"><use name="pieces" symbol="TestDoorsOnePieces"/></symbol>
</layouts>)";

// A transition of the table: its picture, its piece count and its pieces (start x, start y, end x, end y).
std::string predel(const std::string& soubor, int pocet, const std::vector<std::vector<int>>& clips) {
  // For example, predel("TestDoorsOne", 1, {{0, -820, 0, 0}}) gives one clip that starts 820 above
  // its place and ends at 0, 0. The count is written as passed, independent of the number of
  // clips, so a test can make the two disagree.
  std::string s = "<predel><soubor>" + soubor + "</soubor><pocetClipu>" + std::to_string(pocet) +
                  "</pocetClipu><clipy>";
  for (auto& c : clips)
    s += "<clip startX=\"" + std::to_string(c[0]) + "\" startY=\"" + std::to_string(c[1]) + "\" cilX=\"" +
         std::to_string(c[2]) + "\" cilY=\"" + std::to_string(c[3]) + "\"/>";
  return s + "</clipy></predel>";
}

// Open, clip0 spans -660 to -20 and clip1 begins at 1300, both off a 1280 wide stage; closed, they
// meet at 640 and cover 0 to 1280.
const std::vector<std::vector<int>> kTwo = {{-660, 0, 0, 0}, {1300, 0, 640, 0}};

// Gives each test a curtain that reads its table from a temporary folder and whose two notices are
// logged in order. At 20 frames a second one frame is 50 ms, which the frame counts in several
// tests rely on.
class SceneChangerTest : public WordMachineEnv {
 protected:
  void SetUp() override {
    WordMachineEnv::SetUp();
    ASSERT_TRUE(plat::Layouts::loadString(kDoors, "doors-fixture"));
    oldXml = ProjectVars::XML_DIR;
    ProjectVars::XML_DIR = xml.path();
    ProjectVars::assetVersion = "";
    SoundManager::resetInstance();
    runtime->setFrameRate(20);
    conns += runtime->stage().on(GameEvent::CHANGER_CLOSED, [this](plat::Event& e) {
      auto* v = std::any_cast<std::string>(&e.val);
      notices.push_back("closed " + (v ? *v : std::string("?")));
    });
    conns += runtime->stage().on(GameEvent::CHANGER_OPENED, [this](plat::Event&) { notices.push_back("opened"); });
  }
  void TearDown() override {
    // The listeners capture this, so they go first; the curtain leaves the stage before its
    // singleton is reset. The random source and XML_DIR are static and would otherwise reach the
    // next test.
    conns.clear();
    runtime->stage().removeChildren();
    SceneChanger::resetInstance();
    SoundManager::resetInstance();
    Random::setSourceForTests(nullptr);
    ProjectVars::XML_DIR = oldXml;
    WordMachineEnv::TearDown();
  }

  // Writes doors.xml with these transitions and reads it into the curtain, which is put in the view.
  SceneChanger& withTable(const std::vector<std::string>& predely, bool onStage = true) {
    std::string text = "<doors>";
    for (auto& p : predely) text += p;
    // The file must be complete on disk before start() calls inic(); the temporary stream closes
    // it at the end of the statement.
    std::ofstream(xml / "doors.xml") << text << "</doors>";
    return start(onStage);
  }
  SceneChanger& start(bool onStage = true) {
    auto& c = SceneChanger::getInstance();
    c.inic();
    frames(1);  // the table is read on a later turn
    if (onStage) runtime->stage().addChild(SceneChanger::instancePtr());
    return c;
  }
  // Frames until the notices reach n (at most `limit` frames); the frames it took.
  int until(size_t n, int limit = 40) {
    // Stops at the limit instead of hanging when a notice never comes; the caller's check on the
    // notices then fails.
    int f = 0;
    while (notices.size() < n && f < limit) frames(1), ++f;
    return f;
  }
  void fixedRandom(double r) {
    Random::setSourceForTests([r] { return r; });
  }

  TempDir xml;
  std::string oldXml;
  plat::Connections conns;
  std::vector<std::string> notices;
};

TEST_F(SceneChangerTest, ClosesOverTheTargetThenOpensAfterTheWait) {
  auto& c = withTable({predel("TestDoors", 2, kTwo)});
  ASSERT_EQ(c.predely().size(), 1u);
  c.changeStart("Menu");
  EXPECT_TRUE(notices.empty());
  until(1);
  ASSERT_EQ(notices, (std::vector<std::string>{"closed Menu"}));
  auto holder = c.holder();
  ASSERT_TRUE(holder);
  EXPECT_FALSE(holder->mouseEnabled());
  EXPECT_EQ(holder->getChildByName("clip0")->x(), 0);
  EXPECT_EQ(holder->getChildByName("clip1")->x(), 640);

  c.navratZpet();
  double t0 = now();
  frames(3);  // 150 ms: still closed
  EXPECT_EQ(holder->getChildByName("clip1")->x(), 640);
  until(2);
  EXPECT_GE(now() - t0, SceneChanger::WAIT_MS);
  EXPECT_EQ(notices.back(), "opened");
  EXPECT_EQ(holder->getChildByName("clip0")->x(), -660);
  EXPECT_EQ(holder->getChildByName("clip1")->x(), 1300);
}

TEST_F(SceneChangerTest, TwoTransitionsAlternateWithASeededRandomSource) {
  for (std::uint64_t seed : {1u, 7u, 42u}) {
    Random::seed(seed);
    // A new instance for each seed starts without a previous choice. With two transitions, never
    // repeating the last one means strict alternation, whatever the seed.
    SceneChanger::resetInstance();
    auto& c = withTable({predel("TestDoors", 2, kTwo), predel("TestDoorsOne", 1, {{0, -820, 0, 0}})});
    std::vector<int> chosen;
    for (int k = 0; k < 6; ++k) {
      notices.clear();
      c.changeStart("Menu");
      until(1);
      ASSERT_EQ(notices.size(), 1u);
      chosen.push_back(c.vybranyPredel());
    }
    for (size_t k = 1; k < chosen.size(); ++k) EXPECT_NE(chosen[k], chosen[k - 1]) << "seed " << seed;
    runtime->stage().removeChildren();
  }
}

TEST_F(SceneChangerTest, MotionsLastHalfASecondScaledByADrawPerPiece) {
  struct Case {
    // The counts fit floor(floor(fps x 0.5) x (0.6 + 0.4 r)): at 20 fps the base is 10, giving 6
    // for r = 0 and 9 for 0.999; at 30 fps it is 15, giving 9, 14 and, for r = 0.5, 12.
    double fps, r;
    int frames;
  } cases[] = {{20, 0.0, 6}, {20, 0.999, 9}, {30, 0.0, 9}, {30, 0.999, 14}, {30, 0.5, 12}};
  auto& c = withTable({predel("TestDoors", 2, kTwo)});
  for (auto k : cases) {
    runtime->setFrameRate(k.fps);
    fixedRandom(k.r);
    notices.clear();
    c.changeStart("Menu");
    int took = until(1);  // the picture arrives on the first frame, which is the motion's first step
    ASSERT_EQ(c.durations(), (std::vector<int>{k.frames, k.frames})) << k.fps << " " << k.r;
    EXPECT_EQ(took, k.frames) << k.fps << " " << k.r;
  }
  // Real draws stay within the range of the frame rate.
  Random::setSourceForTests(nullptr);
  for (double fps : {20.0, 30.0}) {
    runtime->setFrameRate(fps);
    // Each pass restarts the closing after one frame, by which time the lengths have been drawn;
    // only their range is checked, not the end of the motion.
    for (int n = 0; n < 10; ++n) {
      c.changeStart("Menu");
      frames(1);
      for (int d : c.durations()) {
        EXPECT_GE(d, fps == 20 ? 6 : 9);
        EXPECT_LE(d, fps == 20 ? 9 : 14);
      }
    }
  }
}

TEST_F(SceneChangerTest, PiecesOfOneDurationCloseOnceAfterTheLast) {
  fixedRandom(0.5);  // every piece: 8 frames
  auto& c = withTable({predel("TestDoors", 2, kTwo)});
  c.changeStart("Gears");
  until(1);
  // Both pieces end on the same frame. The extra second would reveal a second notice if each piece
  // reported its own end.
  frames(20);
  EXPECT_EQ(notices, (std::vector<std::string>{"closed Gears"}));
  c.navratZpet();
  until(2);
  frames(20);
  EXPECT_EQ(notices, (std::vector<std::string>{"closed Gears", "opened"}));
}

TEST_F(SceneChangerTest, DegenerateTablesStillChangeTheScene) {
  struct Case {
    const char* what;
    std::vector<std::string> table;  // empty: no table file
    bool atOnce;                     // closes and opens inside changeStart
    size_t moving;                   // pieces that move
  };
  // A missing file and an empty list differ: the first case writes no file, while {""} writes a
  // doors element with nothing in it. In the last three cases a piece moves only if it is counted,
  // has an entry and exists in the picture, which leaves one.
  const std::vector<Case> cases = {
      {"no table", {}, true, 0},
      {"empty table", {""}, true, 0},
      {"picture missing", {predel("NoSuchDoors", 2, kTwo)}, false, 0},
      {"more pieces counted than drawn", {predel("TestDoorsOne", 2, kTwo)}, false, 1},
      {"fewer entries than counted", {predel("TestDoors", 2, {kTwo[0]})}, false, 1},
      {"count below the entries", {predel("TestDoors", 1, kTwo)}, false, 1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    SceneChanger::resetInstance();
    traces.clear();
    notices.clear();
    // The folder is shared by all cases, so removing the table of the case before makes a case
    // without a table independent of its place in the list.
    std::filesystem::remove(xml / "doors.xml");
    auto& c = k.table.empty() ? start() : withTable(k.table);
    if (k.table.empty()) {
      EXPECT_TRUE(traced("doors.xml neexistuje, nemohlo byt stazeno"));
    }
    c.changeStart("Sett");
    if (k.atOnce) {
      EXPECT_EQ(notices, (std::vector<std::string>{"closed Sett", "opened"}));
    } else {
      // With a transition in the table the picture must first arrive or fail, so the notice does
      // not come inside changeStart.
      EXPECT_TRUE(notices.empty());
      until(1);
      EXPECT_EQ(notices, (std::vector<std::string>{"closed Sett"}));
      EXPECT_EQ(c.durations().size(), k.moving);
      if (k.moving == 0) {
        EXPECT_TRUE(traced("NoSuchDoors neexistuje, nemohlo byt stazeno"));
      }
      c.navratZpet();
      until(2);
      EXPECT_EQ(notices.back(), "opened");
    }
    runtime->stage().removeChildren();
  }
}

TEST_F(SceneChangerTest, OneTransitionIsUsedEveryTime) {
  auto& c = withTable({predel("TestDoorsOne", 1, {{0, -820, 0, 0}})});
  for (int k = 0; k < 3; ++k) {
    notices.clear();
    c.changeStart("Info");
    until(1);
    EXPECT_EQ(notices, (std::vector<std::string>{"closed Info"}));
    EXPECT_EQ(c.vybranyPredel(), 0);
  }
}

TEST_F(SceneChangerTest, ZeroLengthMotionsComplete) {
  runtime->setFrameRate(1);  // floor(1 x 0.5) = 0 frames
  auto& c = withTable({predel("TestDoors", 2, kTwo)});
  c.changeStart("Menu");
  until(1, 5);
  EXPECT_EQ(c.durations(), (std::vector<int>{0, 0}));
  ASSERT_EQ(notices, (std::vector<std::string>{"closed Menu"}));
  c.navratZpet();
  runtime->advance(SceneChanger::WAIT_MS);
  until(2, 5);
  EXPECT_EQ(notices.back(), "opened");
}

TEST_F(SceneChangerTest, OpeningOutOfTheViewDoesNothing) {
  auto& c = withTable({predel("TestDoors", 2, kTwo)}, false);
  c.navratZpet();
  runtime->advance(1000);
  frames(20);
  EXPECT_TRUE(notices.empty());
  // Taken out of the view after closing: opening is not possible any more.
  runtime->stage().addChild(SceneChanger::instancePtr());
  c.changeStart("Menu");
  until(1);
  runtime->stage().removeChild(SceneChanger::instancePtr());
  c.navratZpet();
  runtime->advance(1000);
  frames(20);
  EXPECT_EQ(notices, (std::vector<std::string>{"closed Menu"}));
}

TEST_F(SceneChangerTest, LeavingTheViewMidMotionStopsEverything) {
  auto& c = withTable({predel("TestDoors", 2, kTwo)});
  c.changeStart("Menu");
  // Three frames are fewer than the shortest motion at 20 fps, six frames, so the pieces are still
  // moving whatever the draw.
  frames(3);
  ASSERT_TRUE(c.moving());
  // Weak, so that the test itself does not keep the pieces alive; expired() then proves that the
  // curtain let go of its last reference.
  std::weak_ptr<plat::Container> holder = c.holder();
  runtime->stage().removeChild(SceneChanger::instancePtr());
  EXPECT_FALSE(c.moving());
  EXPECT_EQ(c.holder(), nullptr);
  EXPECT_EQ(c.numChildren(), 0);
  EXPECT_TRUE(holder.expired());
  frames(30);
  EXPECT_TRUE(notices.empty());

  // While it waits to open, too; back in the view it works again.
  runtime->stage().addChild(SceneChanger::instancePtr());
  c.changeStart("Menu");
  until(1);
  c.navratZpet();
  // Two frames are 100 ms, which is still inside the wait.
  frames(2);
  runtime->stage().removeChild(SceneChanger::instancePtr());
  runtime->advance(1000);
  frames(30);
  EXPECT_EQ(notices, (std::vector<std::string>{"closed Menu"}));
  // A change started before the picture arrived is dropped as well.
  runtime->stage().addChild(SceneChanger::instancePtr());
  c.changeStart("Menu");
  runtime->stage().removeChild(SceneChanger::instancePtr());
  frames(30);
  EXPECT_EQ(notices.size(), 1u);
}

TEST_F(SceneChangerTest, ShippedTablesMatchTheirPictures) {
  for (auto [file, w, h] : {std::tuple{"doors.xml", 1280, 800}, std::tuple{"doors_TV.xml", 1024, 768}}) {
    SCOPED_TRACE(file);
    auto text = plat::Files::read(std::string(LUMEKO_ASSETS_DIR) + "/xml/" + file);
    ASSERT_TRUE(text);
    std::vector<SceneChanger::Predel> table;
    ASSERT_TRUE(SceneChanger::parseTable(*text, table));
    EXPECT_GE(table.size(), 3u);
    for (const auto& t : table) {
      SCOPED_TRACE(t.soubor);
      // The table's count must equal both its own entries and the pieces drawn, since the loop
      // below uses it to look up entries by index and pieces by name.
      ASSERT_EQ(t.clipy.size(), static_cast<size_t>(t.pocetClipu));
      auto pic = plat::Layouts::createClip(t.soubor);
      ASSERT_TRUE(pic);
      ASSERT_GT(pic->numChildren(), 0);
      auto pieces = std::dynamic_pointer_cast<plat::Container>(pic->getChildAt(0));
      ASSERT_TRUE(pieces);
      EXPECT_EQ(pieces->numChildren(), t.pocetClipu);
      // An inverted box, so the first piece sets all four sides through min and max.
      double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
      for (int i = 0; i < t.pocetClipu; ++i) {
        auto piece = pieces->getChildByName("clip" + std::to_string(i));
        ASSERT_TRUE(piece) << i;
        // Bounds in the piece's own coordinates; adding a table position gives its place on the
        // stage even when its drawing does not begin at 0, 0.
        auto b = piece->getBounds(piece.get());
        const auto& c = t.clipy[static_cast<size_t>(i)];
        // Closed, the pieces cover the stage; open, each lies wholly outside it.
        x0 = std::min(x0, c.cilX + b.x), y0 = std::min(y0, c.cilY + b.y);
        x1 = std::max(x1, c.cilX + b.right()), y1 = std::max(y1, c.cilY + b.bottom());
        // Being past one side is enough. A 640 wide piece at -660 has its right edge at -20 and so
        // lies left of the stage.
        bool outside = c.startX + b.right() <= 0 || c.startX + b.x >= w || c.startY + b.bottom() <= 0 ||
                       c.startY + b.y >= h;
        EXPECT_TRUE(outside) << i;
      }
      EXPECT_LE(x0, 0);
      EXPECT_LE(y0, 0);
      EXPECT_GE(x1, w);
      EXPECT_GE(y1, h);
    }
  }
}

// ---------------------------------------------------------------- the container drives a change

std::vector<std::string>* g_log = nullptr;

// Logs when it enters, leaves and is started, so a test can compare the order of all three. It
// writes through g_log because the registry's creator makes it without a link to the fixture; the
// null check covers events that come when no log is set.
class StartableScene : public plat::Container, public IStartableScene {
 public:
  explicit StartableScene(std::string cls) : cls_(std::move(cls)) {
    setClassName(cls_);
    c_ += onStageEntry([this] {
      if (g_log) g_log->push_back("added " + cls_);
    });
    c_ += onStageExit([this] {
      if (g_log) g_log->push_back("removed " + cls_);
    });
  }
  void startScene() override {
    if (g_log) g_log->push_back("started " + cls_);
  }

 private:
  std::string cls_;
  plat::Connections c_;
};

// Runs the curtain inside MyContainer with the shipped tables, while the scenes are log-writing
// classes registered for the test. A change event on the current scene makes the container bring
// up the curtain, which closes, lets the container swap scenes, and opens once the new scene
// reports SCENE_LOADED.
class CurtainInContainerTest : public SceneChangerTest {
 protected:
  void SetUp() override {
    SceneChangerTest::SetUp();
    ProjectVars::XML_DIR = "xml/";  // the shipped tables and door pictures
    g_log = &log;
    // The name is taken by value and captured by copy, because the creator can run after this loop
    // has ended.
    for (std::string cls : {"Default", "Players"})
      regs.push_back(std::make_unique<SceneRegistry::Scoped>(
          "norvane.scenes." + cls,
          [cls](const std::any&) -> plat::DisplayObjectPtr { return std::make_shared<StartableScene>(cls); }));
    regs.push_back(std::make_unique<SceneRegistry::Scoped>(
        "Promo", [](const std::any&) -> plat::DisplayObjectPtr { return nullptr; }));
    SceneChanger::getInstance().inic();
    frames(1);
    ASSERT_EQ(SceneChanger::getInstance().predely().size(), 3u);
    // The package name is put before each scene name, so a change to Players looks up
    // norvane.scenes.Players.
    box = std::make_shared<MyContainer>("norvane.scenes");
    runtime->stage().addChild(box);
    ASSERT_EQ(box->currentScene()->className(), "Default");
  }
  void TearDown() override {
    // The order matters: scenes still write to the log as they leave, so g_log is cleared only
    // after the box is released, and before the log member is destroyed.
    runtime->stage().removeChild(box);
    box.reset();
    regs.clear();
    g_log = nullptr;
    MyContainer::predchoziScena.reset();
    SceneChangerTest::TearDown();
  }
  void change(const std::string& to) {
    GameEvent e(GameEvent::CHANGE_SCENE, to);
    // Sent from the scene and not from the container, as the container has to hear it from its
    // child.
    box->currentScene()->dispatch(e);
  }

  std::vector<std::string> log;
  std::vector<std::unique_ptr<SceneRegistry::Scoped>> regs;
  std::shared_ptr<MyContainer> box;
};

TEST_F(CurtainInContainerTest, ContainerChangesTheSceneUnderTheCurtain) {
  auto oldScene = box->currentScene();
  change("Players");
  auto curtain = box->changer();
  ASSERT_EQ(curtain, SceneChanger::instancePtr());
  EXPECT_EQ(box->getChildAt(box->numChildren() - 1), curtain);

  // Closing: the old scene stays until the curtain has closed; the new one comes under it.
  frames(2);
  EXPECT_EQ(box->currentScene(), oldScene);
  until(1);
  ASSERT_EQ(notices, (std::vector<std::string>{"closed Players"}));
  EXPECT_TRUE(traced("nacti Players"));
  EXPECT_EQ(box->currentScene()->className(), "Players");
  EXPECT_EQ(box->scenes().size(), 1u);
  EXPECT_EQ(box->getChildIndex(box->currentScene().get()), 0);
  EXPECT_EQ(box->getChildAt(box->numChildren() - 1), curtain);
  // The new scene is added before the old one is removed, so the container is not left without a
  // scene during the swap.
  EXPECT_EQ(log, (std::vector<std::string>{"added Default", "added Players", "removed Default"}));

  // The new scene is ready: the curtain opens after the wait and is taken away; the scene starts.
  GameEvent ready(GameEvent::SCENE_LOADED);
  box->currentScene()->dispatch(ready);
  EXPECT_TRUE(box->contains(curtain.get()));
  until(2);
  EXPECT_EQ(notices.back(), "opened");
  EXPECT_FALSE(box->contains(curtain.get()));
  EXPECT_EQ(curtain->numChildren(), 0);
  EXPECT_EQ(log.back(), "started Players");
}

TEST_F(CurtainInContainerTest, ASceneThatCannotBeLoadedLetsTheCurtainOpenAgain) {
  auto oldScene = box->currentScene();
  change("Nowhere");
  // No SCENE_LOADED is sent here: after the failed load the curtain has to open without it, or the
  // old scene would stay hidden behind closed doors.
  until(2);
  ASSERT_EQ(notices, (std::vector<std::string>{"closed Nowhere", "opened"}));
  EXPECT_TRUE(traced("Chyba: Trida sceny \"norvane.scenes.Nowhere\" neexistuje!"));
  EXPECT_EQ(box->currentScene(), oldScene);
  EXPECT_FALSE(box->contains(box->changer().get()));
}

}  // namespace
