// The info screen in both layouts on its real layout, driven through pointer input on a manual
// clock: the drag with its easing, the coasting after a flick, the two limits, the double tap,
// back and the back key, the frame rate and the clean-up on removal.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "AppEnv.h"
#include "events/GameEvent.h"
#include "platform/input/Input.h"
#include "platform/display/Layouts.h"
#include "platform/text/TextField.h"
#include "platform/time/Runtime.h"
#include "scenes/Info.h"
#include "utils/GlobalConsts.h"
#include "utils/MyContainer.h"
#include "utils/SceneRegistry.h"
#include "utils/SoundCache.h"
#include "utils/SoundLoad.h"
#include "utils/SoundManager.h"

namespace {


struct Layout {
  const char* cls;
  int stageHeight;
  double limit;  // the lowest y the text's lower edge reaches
};

void PrintTo(const Layout& l, std::ostream* os) {
  *os << l.cls;
}

class InfoTest : public AppTest, public ::testing::WithParamInterface<Layout> {
 protected:
  std::shared_ptr<Info> scene;
  double sy = 1;

  void SetUp() override {
    AppTest::SetUp();
    GlobalConsts::STAGE_HEIGHT = GetParam().stageHeight;
    ProjectVars::efekty = -1;
    MyContainer::predchoziScena = "";
    runtime->setFrameRate(GlobalConsts::DEFAULT_FPS);
  }

  void TearDown() override {
    close();
    AppTest::TearDown();
  }

  void open(double scale = 1) {
    close();
    sy = scale;
    GlobalConsts::SCALE_X = GlobalConsts::SCALE_Y = scale;
    root->setScaleX(scale);
    root->setScaleY(scale);
    scene = std::dynamic_pointer_cast<Info>(
        SceneRegistry::create(std::string("norvane.scenes.") + GetParam().cls));
    ASSERT_TRUE(scene) << GetParam().cls;
    ASSERT_TRUE(scene->text());
    root->addChild(scene);
  }
  void close() {
    if (scene && scene->parent()) root->removeChild(scene);
    scene.reset();
  }
  // Pointer at logical y (x in the middle of the screen, over the text).
  void down(double y) { input->pointerDown(500 * sy, y * sy); }
  void move(double y) { input->pointerMove(500 * sy, y * sy); }
  void up(double y) { input->pointerUp(500 * sy, y * sy); }
  double y() const { return scene->text()->y(); }
  double height() const { return scene->text()->height(); }
  // Frames until the per-frame step ends (at most n).
  int settle(int n = 2000) {
    int i = 0;
    while (scene->stepping() && i < n) {
      runtime->runFrames(1);
      ++i;
    }
    return i;
  }
  long count(const std::string& file) {
    runtime->advance(1);
    return std::count(sounds.begin(), sounds.end(), file);
  }
};

TEST_P(InfoTest, LayoutValuesAndTheTextIsTallerThanItsRoom) {
  open();
  EXPECT_DOUBLE_EQ(scene->bottomLimit(), GetParam().limit);
  EXPECT_EQ(scene->className(), GetParam().cls);
  EXPECT_GT(height(), scene->bottomLimit() - scene->start());
  EXPECT_DOUBLE_EQ(y(), scene->start());
}

// Every text of the sheet shows whole: its wrapped lines lie inside its box, and the boxes follow one
// another down the sheet without overlapping.
TEST_P(InfoTest, EveryTextOfTheSheetShowsWhole) {
  open();
  std::vector<std::shared_ptr<plat::TextField>> texts;
  auto sheet = std::dynamic_pointer_cast<plat::Container>(scene->text());
  ASSERT_TRUE(sheet);
  for (auto& c : sheet->children())
    if (auto t = std::dynamic_pointer_cast<plat::TextField>(c)) texts.push_back(t);
  ASSERT_GT(texts.size(), 5u);
  double below = 0;
  for (auto& t : texts) {
    SCOPED_TRACE(t->text().substr(0, 40));
    const plat::Rect ink = t->glyphBounds();
    EXPECT_GE(ink.x, -1);
    EXPECT_GE(ink.y, -1);
    EXPECT_LE(ink.right(), t->boxWidth() + 1);
    EXPECT_LE(ink.bottom(), t->boxHeight() + 1);
    EXPECT_GE(t->y(), below) << "overlaps the text above";
    below = t->y() + t->boxHeight();
  }
  EXPECT_LE(below, height());
}

TEST_P(InfoTest, EntryRunsAtThirtyFramesAndNamesTheMenuAsParent) {
  open();
  EXPECT_EQ(runtime->frameRate(), Info::_FPS);
  EXPECT_EQ(MyContainer::predchoziScena, "Menu");
  // The music is not touched; nothing plays on entry.
  EXPECT_EQ(count(ProjectVars::BUTTON_SOUND), 0);
}

// While dragging, the text closes a third of the distance to the finger's hold on every frame.
TEST_P(InfoTest, DragFollowsTheFingerWithEasing) {
  for (double scale : {1.0, 1.6}) {
    SCOPED_TRACE(scale);
    open(scale);
    const double s = scene->start();
    down(500);
    move(400);  // the hold is 100 logical pixels higher
    const double expected[] = {s - 100.0 / 3, s - 100.0 * 5 / 9, s - 100.0 * 19 / 27};
    for (double e : expected) {
      runtime->runFrames(1);
      EXPECT_NEAR(y(), e, 1e-9);
    }
    EXPECT_TRUE(scene->dragging());
    runtime->runFrames(100);
    EXPECT_NEAR(y(), s - 100, 1e-6);
    EXPECT_TRUE(scene->stepping());  // held: the step runs until the release
    up(400);
    EXPECT_FALSE(scene->dragging());
    EXPECT_LT(settle(), 2000);
  }
}

TEST_P(InfoTest, TheTextStaysBetweenItsRestPositionAndTheBottomLimit) {
  open();
  const double s = scene->start();
  // Downward at rest: it does not leave the rest position.
  down(300);
  for (double to : {350.0, 500.0, 700.0}) {
    move(to);
    runtime->runFrames(3);
    EXPECT_DOUBLE_EQ(y(), s);
    EXPECT_EQ(scene->addY(), 0);
  }
  up(700);
  EXPECT_EQ(settle(), 1);
  runtime->advance(400);  // not a double tap
  // Far upward: the lower edge stops at the limit and stays there.
  down(700);
  move(-3000);
  runtime->runFrames(60);
  EXPECT_NEAR(y() + height(), GetParam().limit, 1e-6);
  EXPECT_EQ(scene->addY(), 0);
  up(-3000);
  EXPECT_EQ(settle(), 1);  // at the limit: the step ends on the next frame
  EXPECT_NEAR(y() + height(), GetParam().limit, 1e-6);
}

// After the release the target is pushed on by 5.6 last steps and the text eases towards it by an
// eighth of the distance a frame, until a step is below 0.1. Rows: finger offset, frames held.
TEST_P(InfoTest, AFlickCoastsOnAndSlowsDown) {
  struct Row {
    double d;
    int held;
    double coastTo;  // where the text comes to rest, relative to the rest position
  };
  const Row rows[] = {
      {-100, 1, -100 - 5.6 * 100 / 1.5},          // one quick flick
      {-100, 3, -100 - 5.6 * 100 * 4 / 9 / 1.5},  // a slower drag coasts less
      {-60, 1, -60 - 5.6 * 60 / 1.5},
      {-100, 60, -100},  // held still: no coasting
  };
  for (const auto& r : rows) {
    SCOPED_TRACE("offset " + std::to_string(r.d) + ", frames " + std::to_string(r.held));
    open();
    const double s = scene->start();
    down(600);
    move(600 + r.d);
    runtime->runFrames(r.held);
    const double atRelease = y();
    up(600 + r.d);
    runtime->runFrames(1);
    if (r.held < 10) {
      EXPECT_LT(y(), atRelease);  // goes on upward after the release
    }
    // Slows down: every step is smaller than the one before.
    double last = std::abs(scene->addY());
    while (scene->stepping()) {
      runtime->runFrames(1);
      EXPECT_LE(std::abs(scene->addY()), last + 1e-12);
      last = std::abs(scene->addY());
    }
    EXPECT_LT(std::abs(scene->addY()), Info::SETTLED);
    EXPECT_NEAR(y() - s, r.coastTo, 4 * Info::SETTLED);
    const double rest = y();
    runtime->runFrames(10);
    EXPECT_EQ(y(), rest);
  }
}

TEST_P(InfoTest, AFlickIntoTheLimitStopsThereAtOnce) {
  open();
  down(700);
  move(300);
  runtime->runFrames(1);
  up(300);
  // The target lies far beyond the limit: the text runs into it and the step ends on that frame.
  int frames = settle();
  EXPECT_LT(frames, 200);
  EXPECT_NEAR(y() + height(), GetParam().limit, 1e-6);
  EXPECT_EQ(scene->addY(), 0);
}

TEST_P(InfoTest, APressAndReleaseWithoutMovementLeavesTheText) {
  open();
  const double s = scene->start();
  // Scrolled a little first, so both limits are out of reach.
  down(600);
  move(400);
  runtime->runFrames(60);
  up(400);
  settle();
  const double at = y();
  ASSERT_LT(at, s - 150);
  for (bool frameBetween : {true, false}) {
    SCOPED_TRACE(frameBetween ? "a frame while pressed" : "released before any frame");
    runtime->advance(400);
    down(300);
    if (frameBetween) runtime->runFrames(1);
    up(300);
    EXPECT_EQ(settle(), 1);
    EXPECT_NEAR(y(), at, 1e-9);
  }
  // A tap on the coasting text stops it where it is, also before the next frame.
  runtime->advance(400);
  down(600);
  move(500);
  runtime->runFrames(1);
  up(500);
  runtime->runFrames(3);
  ASSERT_TRUE(scene->stepping());
  runtime->advance(400);  // coasts on meanwhile
  ASSERT_TRUE(scene->stepping());
  const double coasting = y();
  down(300);
  up(300);
  EXPECT_EQ(settle(), 1);
  EXPECT_NEAR(y(), coasting, 1e-9);
}

// Rows: milliseconds between two presses, whether the second goes back. Presses also on `back`.
// A text that fits between its rest position and the limit has nothing to scroll: it stays at rest.
TEST_P(InfoTest, AShortTextStaysAtRest) {
  const std::string cls = GetParam().cls;
  ASSERT_TRUE(
      plat::Layouts::loadString("<layouts><symbol name=\"ShortText\"><rect w=\"600\" h=\"200\" "
                                "fill=\"#ffffff\"/></symbol><symbol name=\"" +
                                cls +
                                "\"><rect w=\"1024\" h=\"768\" fill=\"#000000\"/><use "
                                "name=\"text_mc\" symbol=\"ShortText\" x=\"100\" y=\"120\"/><rect "
                                "name=\"back\" w=\"100\" h=\"100\" fill=\"#ff0000\"/></symbol></layouts>"));
  open();
  ASSERT_DOUBLE_EQ(scene->start(), 120);
  for (double to : {-2000.0, 2000.0}) {
    SCOPED_TRACE(to);
    runtime->advance(400);
    down(400);
    move(to);
    runtime->runFrames(30);
    EXPECT_DOUBLE_EQ(y(), 120);
    up(to);
    EXPECT_EQ(settle(), 1);
    EXPECT_DOUBLE_EQ(y(), 120);
  }
}

TEST_P(InfoTest, ADoubleTapGoesBackTwoSlowTapsDoNot) {
  struct Row {
    double gap;
    bool back;
  };
  for (const Row r : {Row{50, true}, Row{299, true}, Row{300, false}, Row{800, false}}) {
    SCOPED_TRACE(r.gap);
    open();
    loads.clear();
    sounds.clear();
    down(400);
    up(400);
    EXPECT_TRUE(scene->waitingForSecondTap());
    runtime->advance(r.gap);
    down(450);
    if (r.back) {
      EXPECT_EQ(loads, std::vector<std::string>{"Menu"});
      EXPECT_FALSE(scene->dragging());  // the second press starts no drag
      EXPECT_FALSE(scene->stepping());
      EXPECT_EQ(runtime->frameRate(), GlobalConsts::DEFAULT_FPS);
      EXPECT_EQ(count(ProjectVars::BUTTON_SOUND), 1);
      up(450);
      runtime->advance(1000);
      EXPECT_EQ(loads.size(), 1u);
    } else {
      EXPECT_TRUE(loads.empty());
      EXPECT_TRUE(scene->dragging());  // a new first press
      EXPECT_TRUE(scene->waitingForSecondTap());
      EXPECT_EQ(runtime->frameRate(), Info::_FPS);
      up(450);
      runtime->advance(Info::DBL_CLICK_MS);
      EXPECT_FALSE(scene->waitingForSecondTap());
    }
  }
}

TEST_P(InfoTest, BackButtonAndBackKeyReturnToTheMenuAtTwentyFrames) {
  for (bool key : {false, true}) {
    SCOPED_TRACE(key ? "back key" : "back button");
    open();
    loads.clear();
    sounds.clear();
    ASSERT_EQ(runtime->frameRate(), Info::_FPS);
    auto back = scene->getChildByName("back");
    ASSERT_TRUE(back);
    if (key) {
      scene->keyBackClick();
    } else {
      plat::Rect b = back->getBounds(nullptr);
      input->pointerDown(b.x + b.width / 2, b.y + b.height / 2);
      EXPECT_TRUE(loads.empty());  // the press alone is a first tap
      input->pointerUp(b.x + b.width / 2, b.y + b.height / 2);
    }
    EXPECT_EQ(loads, std::vector<std::string>{"Menu"});
    EXPECT_EQ(runtime->frameRate(), GlobalConsts::DEFAULT_FPS);
    EXPECT_EQ(count(ProjectVars::BUTTON_SOUND), 1);
    EXPECT_FALSE(scene->stepping());
    // Gone quiet: neither a second key nor a press does anything more.
    scene->keyBackClick();
    down(400);
    runtime->advance(500);
    EXPECT_EQ(loads.size(), 1u);
    EXPECT_FALSE(scene->stepping());
  }
}

TEST_P(InfoTest, RemovalMidDragCleansUp) {
  open();
  down(600);
  move(400);
  runtime->runFrames(2);
  ASSERT_TRUE(scene->stepping());
  root->removeChild(scene);
  EXPECT_FALSE(scene->stepping());
  const double at = y();
  input->pointerMove(500, 100);
  input->pointerUp(500, 100);
  runtime->advance(1000);
  EXPECT_EQ(y(), at);
  EXPECT_TRUE(loads.empty());
}

INSTANTIATE_TEST_SUITE_P(Layouts, InfoTest,
                         ::testing::Values(Layout{"Info", 800, 650}, Layout{"Info_TV", 768, 698}),
                         [](const auto& info) { return std::string(info.param.cls); });

}  // namespace
