// The hint manager and its arrow on the shipped arrow layout, with hint tables written per test.
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "WordMachineEnv.h"
#include "objects/HintArrow.h"
#include "platform/display/Shape.h"
#include "platform/input/Input.h"
#include "utils/HintManager.h"
#include "utils/ProjectVars.h"

namespace {

// The tests write small hint tables into a temporary folder, let the manager load one over a
// frame, then ask for arrows by event name and inspect the arrow that appears in the manager's
// view. Loading needs the folder and the asset suffix set first, then init(), then one frame. The
// manager is a singleton and its event names and the ProjectVars are static, so the fixture
// restores them around each test. Two tests go straight to parseTable(), one for odd values and
// one for the shipped tables.
std::string hint(const std::string& event, int x, int y, const std::string& anim, double rot = 0,
                 double scale = 1) {
  return "<hint sX=\"" + std::to_string(x) + "\" sY=\"" + std::to_string(y) + "\" rotace=\"" + std::to_string(rot) +
         "\" scale=\"" + std::to_string(scale) + "\" anim=\"" + anim + "\"><event>" + event + "</event></hint>";
}

class HintManagerTest : public WordMachineEnv {
 protected:
  void SetUp() override {
    WordMachineEnv::SetUp();
    // XML_DIR is static, so the old folder is kept here and put back in TearDown(); otherwise
    // later tests would read from this test's temporary folder.
    oldXml = ProjectVars::XML_DIR;
    ProjectVars::XML_DIR = xml.path();
    ProjectVars::assetVersion = "";
  }
  void TearDown() override {
    // The stage lets go of the manager before its singleton is reset. _poleEvents is a static list
    // and is emptied separately, so that event names of one test do not show up in the next.
    runtime->stage().removeChildren();
    HintManager::resetInstance();
    HintManager::_poleEvents.clear();
    ProjectVars::XML_DIR = oldXml;
    ProjectVars::assetVersion = "";
    WordMachineEnv::TearDown();
  }
  // The manager in the view with this table read.
  HintManager& withHints(const std::vector<std::string>& hints, const std::string& file = "hints.xml") {
    std::string text = "<hints>";
    for (auto& h : hints) text += h;
    // The temporary stream is destroyed at the end of this statement, which closes and flushes it,
    // so the whole table is on disk before init() looks for it.
    std::ofstream(xml / file) << text << "</hints>";
    auto& m = HintManager::getInstance();
    m.init();
    // init() only starts the load. Without this frame hints() would still be unfilled and
    // addSipku() would show nothing.
    frames(1);
    runtime->stage().addChild(HintManager::instancePtr());
    return m;
  }
  // Reads the scale of the picture inside the arrow, which the pulse changes. The scale from the
  // table sits on the arrow itself, so a still arrow with scale 0.7 gives 1 here.
  double pulse(HintManager& m) const { return m.sipka()->sipka()->scaleY(); }

  TempDir xml;
  std::string oldXml;
};

TEST_F(HintManagerTest, ReadsTheTableOfTheLayout) {
  // The suffix goes into the file name, hints plus _TV, and therefore has to be set before
  // withHints() calls init().
  ProjectVars::assetVersion = "_TV";
  auto& m = withHints({hint("a", 10, 20, "1", 45, 0.5), hint("b", 1, 2, "0")}, "hints_TV.xml");
  ASSERT_EQ(m.hints().size(), 2u);
  EXPECT_EQ(HintManager::_XML_FILENAME, "hints_TV.xml");
  EXPECT_EQ(HintManager::_poleEvents, (std::vector<std::string>{"a", "b"}));
  const auto& h = m.hints()[0];
  EXPECT_EQ(h.sX, 10);
  EXPECT_EQ(h.sY, 20);
  EXPECT_DOUBLE_EQ(h.rotace, 45);
  EXPECT_DOUBLE_EQ(h.scale, 0.5);
  EXPECT_TRUE(h.anim);
  EXPECT_FALSE(m.hints()[1].anim);
  // The arrow stands where the hint says.
  m.addSipku("a");
  auto arrow = m.sipka();
  ASSERT_TRUE(arrow);
  EXPECT_EQ(arrow->parent(), &m);
  EXPECT_EQ(arrow->x(), 10);
  EXPECT_EQ(arrow->y(), 20);
  EXPECT_DOUBLE_EQ(arrow->rotation(), 45);
  EXPECT_DOUBLE_EQ(arrow->scaleX(), 0.5);
  EXPECT_DOUBLE_EQ(arrow->scaleY(), 0.5);
}

TEST_F(HintManagerTest, AnimThatIsNotAnIntegerIsAStillArrow) {
  struct Case {
    const char* anim;
    // An integer other than 0 pulses, negative ones too. Text that is not wholly an integer gives
    // a still arrow and a trace: "1.5" is refused, not cut to 1, while "0" is still without a
    // trace.
    bool pulses, logged;
  } cases[] = {{"1", true, false}, {"7", true, false}, {"-1", true, false}, {"0", false, false},
               {"x", false, true},  {"1.5", false, true}, {"", false, true}};
  for (auto k : cases) {
    std::vector<HintManager::Hint> out;
    // Traces add up over the rows; without clearing, the message logged for "x" would also satisfy
    // the check for "1.5" and for the empty text.
    traces.clear();
    ASSERT_TRUE(HintManager::parseTable("<hints>" + hint("e", 0, 0, k.anim) + "</hints>", out));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].anim, k.pulses) << k.anim;
    EXPECT_EQ(traced("is not an integer"), k.logged) << k.anim;
  }
}

TEST_F(HintManagerTest, OnlyTheFirstHintOfANameIsShown) {
  auto& m = withHints({hint("play", 100, 100, "1"), hint("play", 500, 500, "1")});
  m.addSipku("play");
  EXPECT_EQ(m.aktEventIndex(), 0);
  EXPECT_EQ(m.sipka()->x(), 100);
  // The arrow is removed so that the next call has to look the name up again; asking for the
  // moment already shown would just keep the present arrow.
  m.uklidSipku();
  m.addSipku("play");
  EXPECT_EQ(m.sipka()->x(), 100);
}

TEST_F(HintManagerTest, PulseGrowsAndShrinksAndGoesOn) {
  auto& m = withHints({hint("play", 100, 100, "1")});
  m.addSipku("play");
  EXPECT_DOUBLE_EQ(pulse(m), 1);
  // Half a pulse lasts ten frames: scale 1 at frame 0, PULSE_SCALE at 10, 1 again at 20, and at 25
  // the next pulse is already growing.
  frames(10);
  EXPECT_DOUBLE_EQ(pulse(m), HintArrow::PULSE_SCALE);
  frames(10);
  EXPECT_DOUBLE_EQ(pulse(m), 1);
  frames(5);
  EXPECT_GT(pulse(m), 1);
  EXPECT_DOUBLE_EQ(m.sipka()->sipka()->scaleX(), pulse(m));
}

TEST_F(HintManagerTest, SameMomentTwiceKeepsOneArrowInItsPulse) {
  auto& m = withHints({hint("play", 100, 100, "1"), hint("back", 10, 10, "1")});
  m.addSipku("play");
  auto arrow = m.sipka();
  // Four frames lie inside the ten growing ones, so the fifth must be larger. A restarted pulse
  // would be back at its first step and below the stored value.
  frames(4);
  double before = pulse(m);
  m.addSipku("play");
  EXPECT_EQ(m.sipka(), arrow);
  EXPECT_EQ(m.numChildren(), 1);
  frames(1);
  EXPECT_GT(pulse(m), before);  // still growing: the pulse was not restarted
  EXPECT_TRUE(arrow->pulsing());
}

TEST_F(HintManagerTest, AnotherMomentReplacesTheArrowAndAnUnknownOneLeavesIt) {
  auto& m = withHints({hint("play", 100, 100, "1"), hint("back", 10, 10, "1")});
  m.addSipku("play");
  auto first = m.sipka();
  // A name that is not in the table changes neither the arrow nor the index, so the hint of the
  // last known moment stays up.
  m.addSipku("nothing");
  EXPECT_EQ(m.sipka(), first);
  EXPECT_EQ(m.aktEventIndex(), 0);
  m.addSipku("back");
  EXPECT_NE(m.sipka(), first);
  EXPECT_EQ(first->parent(), nullptr);
  EXPECT_FALSE(first->pulsing());  // its pulse stopped when it left the view
  EXPECT_EQ(m.numChildren(), 1);
  EXPECT_EQ(m.sipka()->x(), 10);
  m.uklidSipku();
  EXPECT_EQ(m.sipka(), nullptr);
  EXPECT_EQ(m.numChildren(), 0);
  m.uklidSipku();  // nothing shown: nothing happens
}

TEST_F(HintManagerTest, StillArrowKeepsItsScale) {
  auto& m = withHints({hint("sett", 300, 40, "0", 180, 0.7)});
  m.addSipku("sett");
  // Fifteen frames would be halfway through the shrinking of a pulse, where the scale is above 1.
  // After 20 frames even a pulsing arrow would be back at 1 and the check would prove nothing.
  frames(15);
  EXPECT_DOUBLE_EQ(m.sipka()->scaleX(), 0.7);
  EXPECT_DOUBLE_EQ(m.sipka()->scaleY(), 0.7);
  EXPECT_DOUBLE_EQ(pulse(m), 1);
  EXPECT_FALSE(m.sipka()->pulsing());
}

TEST_F(HintManagerTest, TapsPassThroughTheArrow) {
  auto below = std::make_shared<plat::Shape>();
  below->beginFill(0x00ff00);
  below->drawRect(0, 0, 400, 400);
  below->endFill();
  int taps = 0;
  auto c = below->on(plat::events::CLICK, [&taps](plat::Event&) { ++taps; });
  // Added before the manager, so the arrow is drawn over this shape and would be the first to meet
  // the tap.
  runtime->stage().addChild(below);
  auto& m = withHints({hint("play", 200, 200, "1")});
  m.addSipku("play");
  // A point on the arrow's shaft, above its tip.
  auto b = m.sipka()->getBounds(nullptr);
  double x = b.x + b.width / 2, y = b.y + b.height / 4;
  // Makes sure the point really lies on the arrow; a tap beside it would reach the shape anyway
  // and the count would say nothing.
  ASSERT_TRUE(m.sipka()->hitTestPoint(x, y));
  input->pointerDown(x, y);
  input->pointerUp(x, y);
  EXPECT_EQ(taps, 1);
}

TEST_F(HintManagerTest, NothingIsShownBeforeTheTableIsRead) {
  // Taken without withHints(), so the first request comes before init() and must simply leave
  // sipka() null.
  auto& m = HintManager::getInstance();
  m.addSipku("play");
  EXPECT_EQ(m.sipka(), nullptr);
  std::ofstream(xml / "hints.xml") << "<hints>" << hint("play", 1, 1, "1") << "</hints>";
  m.init();
  m.addSipku("play");  // still loading
  EXPECT_EQ(m.sipka(), nullptr);
  frames(1);
  m.addSipku("play");
  EXPECT_NE(m.sipka(), nullptr);
}

TEST_F(HintManagerTest, ShippedTablesAndTheArrowLayout) {
  for (const char* file : {"hints.xml", "hints_TV.xml"}) {
    auto text = plat::Files::read(std::string(LUMEKO_ASSETS_DIR) + "/xml/" + file);
    ASSERT_TRUE(text) << file;
    std::vector<HintManager::Hint> hints;
    traces.clear();
    ASSERT_TRUE(HintManager::parseTable(*text, hints)) << file;
    EXPECT_FALSE(hints.empty()) << file;
    EXPECT_FALSE(traced("is not an integer")) << file;
    // Arrows are looked up by event name, so an entry without one could not be reached by the name
    // of a moment.
    for (auto& h : hints) EXPECT_FALSE(h.event.empty()) << file;
  }
  // Measured on its own, without a manager, in its own coordinates. With the tip near the origin,
  // the sX and sY of a hint are the point the arrow points at, also when it is rotated.
  HintArrow arrow;
  ASSERT_TRUE(arrow.sipka());
  EXPECT_EQ(arrow.sipka()->currentFrame(), 1);
  // The tip lies on the arrow's origin: the picture ends just below it.
  auto b = arrow.getBounds(&arrow);
  EXPECT_NEAR(b.bottom(), 0, 12);
  EXPECT_NEAR(b.x + b.width / 2, 0, 1);
}

TEST_F(HintManagerTest, MissingTableIsLogged) {
  auto& m = HintManager::getInstance();
  // The temporary folder is empty here. The failed load shows after one frame as a trace and
  // leaves the list empty, so a missing table costs the hints but does not stop the program.
  m.init();
  frames(1);
  EXPECT_TRUE(traced("hints.xml neexistuje, nemohlo byt stazeno"));
  EXPECT_TRUE(m.hints().empty());
}

}  // namespace
