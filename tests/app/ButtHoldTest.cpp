/*
 * Drives hold buttons with simulated presses and single frame steps and checks when they send
 * SECTOR_SELECTED. The fixture puts a button into a container on the stage, and a listener on that
 * container collects the values of the events that bubble up to it. A hold lasts three seconds,
 * counted in frames at the rate in force when the button is added, so the rate has to be set
 * first. Reaching the full count fires, and so does letting go early once the last frame of a
 * progress clip with several frames shows.
 */
#include <gtest/gtest.h>

#include "AppEnv.h"

#include <memory>
#include <string>
#include <vector>

#include "events/GameEvent.h"
#include "objects/butts/ButtMoreGames.h"
#include "objects/butts/ButtRate.h"
#include "platform/input/Input.h"
#include "platform/display/Layouts.h"
#include "platform/time/Runtime.h"
#include "platform/display/Stage.h"
#include "platform/core/Trace.h"

namespace {

// Hold buttons whose progress clips have other numbers of frames than the real ones.
const char* kFixture = R"(<layouts>
  <symbol name="Progress1"><stop frame="1"/></symbol>
  <symbol name="Progress2" frames="2"><stop frame="1"/></symbol>
  <symbol name="Progress100" frames="100"><stop frame="1"/></symbol>
  <symbol name="HoldK1" frames="2"><stop frame="1"/>
    <rect w="100" h="100" fill="#ff0000"/><use name="progress" symbol="Progress1"/></symbol>
  <symbol name="HoldK2" frames="2"><stop frame="1"/>
    <rect w="100" h="100" fill="#ff0000"/><use name="progress" symbol="Progress2"/></symbol>
  <symbol name="HoldK100" frames="2"><stop frame="1"/>
    <rect w="100" h="100" fill="#ff0000"/><use name="progress" symbol="Progress100"/></symbol>
  <symbol name="HoldNoProgress" frames="2"><stop frame="1"/><rect w="100" h="100" fill="#ff0000"/></symbol>
</layouts>)";

// How a press ends. StayDown sends no pointer event before the first check, and Remove takes the
// button out of the menu while the pointer is still down.
enum class End { Release, Leave, Cancel, StayDown, Remove };

class ButtHoldTest : public AppTest {
 protected:
  std::shared_ptr<plat::Container> menu;  // stands for the main menu
  std::vector<std::string> fired;
  plat::Connection listener;

  void SetUp() override {
    AppTest::SetUp();
    // HoldK1 and its siblings come from this load, so it has to precede the first button built on
    // one of them.
    ASSERT_TRUE(plat::Layouts::loadString(kFixture, "hold-fixture"));
    menu = std::make_shared<plat::Container>();
    // The listener sits on the container, not on the button, so a test also proves that the event
    // bubbles. The cast throws if a button sends anything but a std::string, which fails the test.
    listener = menu->on(GameEvent::SECTOR_SELECTED, [this](plat::Event& e) {
      fired.push_back(std::any_cast<std::string>(e.val));
      e.stopPropagation();
    });
    runtime->stage().addChild(menu);
  }
  void TearDown() override {
    // The handler captures this fixture, so it is cut off before the menu and the base environment
    // go.
    listener.disconnect();
    runtime->stage().removeChildren();
    menu.reset();
    root.reset();
    AppTest::TearDown();
  }

  // The rate is set before addChild because the button works out its frame counts when it is
  // added. In the other order it would count at the rate of the previous case.
  std::shared_ptr<ButtHold> add(const std::shared_ptr<ButtHold>& b, double fps) {
    runtime->setFrameRate(fps);
    b->setPosition(200, 300);
    menu->addChild(b);
    return b;
  }
  plat::Point centre(const plat::DisplayObject& o) const {
    plat::Rect r = o.getBounds(nullptr);
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  void press(const plat::DisplayObject& o) {
    auto c = centre(o);
    // The pointer moves onto the button before it goes down, so the button sees a hover first, as
    // with a mouse.
    input->pointerMove(c.x, c.y);
    input->pointerDown(c.x, c.y);
  }
  void release(const plat::DisplayObject& o) {
    auto c = centre(o);
    input->pointerUp(c.x, c.y);
  }
};

// The progress clip stands at frame 1 + held / deltaFrames. With 20 progress frames at 20 frames a
// second that is 1 + 56 / 3 = 19, so a release cancels, and 1 + 57 / 3 = 20 one frame later, so it
// fires. At 30 a second 90 / 20 is cut to 4, and 1 + 76 / 4 = 20 makes 76 the first early release.
// For HoldK100 the quotient 60 / 100 is raised to 1, so after 59 frames the clip is at 60 of 100
// and a release still cancels.
TEST_F(ButtHoldTest, HoldTable) {
  struct Case {
    double fps;
    const char* symbol;  // "" for the real rating button
    int held;            // frames between press and end
    End end;
    int fires;
  } cases[] = {
      // 20 frames a second: 60 frames to hold, 20 progress frames of 3 frames each.
      {20, "", 0, End::Release, 0},
      {20, "", 56, End::Release, 0},
      {20, "", 57, End::Release, 1},  // the last progress frame shows: an early release fires
      {20, "", 59, End::Release, 1},
      {20, "", 60, End::StayDown, 1},
      {20, "", 300, End::StayDown, 1},  // once, however long the finger stays
      {20, "", 56, End::Leave, 0},
      {20, "", 57, End::Leave, 1},
      {20, "", 59, End::Cancel, 0},  // the window left or lost focus
      {20, "", 59, End::Remove, 0},  // the menu went away in mid-hold
      {20, "", 300, End::Remove, 1},
      // 30 frames a second: 90 frames, 4 a progress frame.
      {30, "", 75, End::Release, 0},
      {30, "", 76, End::Release, 1},
      {30, "", 60, End::StayDown, 0},
      {30, "", 89, End::Cancel, 0},
      {30, "", 90, End::StayDown, 1},
      // Progress clips of other lengths: never a division by zero, never an early fire from one frame.
      {20, "HoldK1", 0, End::Release, 0},
      {20, "HoldK1", 59, End::Release, 0},
      {20, "HoldK1", 59, End::Leave, 0},
      {20, "HoldK1", 60, End::StayDown, 1},
      {20, "HoldK2", 29, End::Release, 0},
      {20, "HoldK2", 30, End::Release, 1},
      {20, "HoldK100", 59, End::Release, 0},
      {20, "HoldK100", 60, End::StayDown, 1},
      {30, "HoldK100", 90, End::StayDown, 1},
      {20, "HoldNoProgress", 59, End::Release, 0},
      {20, "HoldNoProgress", 60, End::StayDown, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.symbol) + " fps " + std::to_string(c.fps) + " held " + std::to_string(c.held) +
                 " end " + std::to_string(int(c.end)));
    fired.clear();
    std::shared_ptr<ButtHold> b =
        *c.symbol ? std::make_shared<ButtHold>("rate", c.symbol) : std::make_shared<ButtRate>();
    add(b, c.fps);
    press(*b);
    runtime->runFrames(c.held);
    switch (c.end) {
      case End::Release:
        release(*b);
        break;
      case End::Leave:
        // The move off the button comes first, so it is the leaving that ends the press and the
        // pointer goes up elsewhere.
        input->pointerMove(5, 5);
        input->pointerUp(5, 5);
        break;
      case End::Cancel:
        input->pointerCancel();
        break;
      case End::StayDown:
        break;
      case End::Remove:
        menu->removeChild(b);
        // 100 frames exceed the longest hold of 90, so a removed button that went on counting
        // would fire here.
        runtime->runFrames(100);
        break;
    }
    EXPECT_EQ(static_cast<int>(fired.size()), c.fires);
    // Whatever happened, the finger lifted off the button afterwards sends nothing more.
    input->pointerUp(5, 5);
    runtime->runFrames(100);
    EXPECT_EQ(static_cast<int>(fired.size()), c.fires);
    EXPECT_FALSE(b->holding());
    EXPECT_EQ(b->currentFrame(), 1);
    // HoldNoProgress has no progress clip, so there is nothing to check for it.
    if (b->progress()) {
      EXPECT_FALSE(b->progress()->visible());
      EXPECT_EQ(b->progress()->currentFrame(), 1);
    }
    // The next button goes to the same position, so this one must be gone by then. After
    // End::Remove it has no parent any more.
    if (b->parent()) menu->removeChild(b);
  }
}

// A hold is three seconds of frames and at least one: 0.1 frames a second would give 0.3 and is
// raised to 1. The step is that count divided by the 20 progress frames, also at least 1, as with
// 3 / 20 at one frame a second.
TEST_F(ButtHoldTest, FramesAreCountedAtTheRateInForceWhenAdded) {
  struct Case {
    double fps;
    int maxEnter, deltaFrames;
  } cases[] = {{20, 60, 3}, {30, 90, 4}, {1, 3, 1}, {0.1, 1, 1}};
  for (const auto& c : cases) {
    auto b = add(std::make_shared<ButtRate>(), c.fps);
    EXPECT_EQ(b->maxEnter(), c.maxEnter) << c.fps;
    EXPECT_EQ(b->deltaFrames(), c.deltaFrames) << c.fps;
    menu->removeChild(b);
  }
  // A rate raised after the button was added changes nothing: 60 frames still make the hold.
  auto b = add(std::make_shared<ButtRate>(), 20);
  runtime->setFrameRate(30);
  press(*b);
  runtime->runFrames(59);
  EXPECT_TRUE(fired.empty());
  runtime->runFrames(1);
  EXPECT_EQ(fired, std::vector<std::string>{"rate"});
}

TEST_F(ButtHoldTest, ShippedButtonsFillTheirProgressBeforeTheHoldEnds) {
  for (auto b : {std::shared_ptr<ButtHold>(std::make_shared<ButtRate>()),
                 std::shared_ptr<ButtHold>(std::make_shared<ButtMoreGames>())}) {
    add(b, 20);
    ASSERT_TRUE(b->progress()) << b->TYPE;
    EXPECT_EQ(b->totalFrames(), 2) << b->TYPE;
    EXPECT_GE(b->progressFrames(), 2) << b->TYPE;
    // The clip moves on at most one frame per step, so with more progress frames than hold frames
    // it could not reach its end before the hold fires.
    EXPECT_LE(b->progressFrames(), b->maxEnter()) << b->TYPE;
    menu->removeChild(b);
  }
}

TEST_F(ButtHoldTest, PressedLookAndProgress) {
  auto b = add(std::make_shared<ButtRate>(), 20);
  ASSERT_TRUE(b->progress());
  EXPECT_EQ(b->progressFrames(), 20);
  EXPECT_FALSE(b->progress()->visible());
  press(*b);
  EXPECT_EQ(b->currentFrame(), 2);
  EXPECT_TRUE(b->progress()->visible());
  EXPECT_EQ(b->progress()->currentFrame(), 1);
  // 30 frames at 3 a step are 10 steps, from frame 1 to 11. The next 27 make 19 steps in all,
  // which is the last frame, 20.
  runtime->runFrames(30);
  EXPECT_EQ(b->progress()->currentFrame(), 11);
  runtime->runFrames(27);
  EXPECT_EQ(b->progress()->currentFrame(), 20);
}

TEST_F(ButtHoldTest, LeaveOrReleaseWithoutAPressSendsNothing) {
  // The single progress frame of HoldK1 is also its last one, so a button that looked at the
  // progress alone would fire on a mere release or leave.
  for (const char* symbol : {"ButtRate", "HoldK1"}) {
    fired.clear();
    auto b = add(std::make_shared<ButtHold>("rate", symbol), 20);
    auto c = centre(*b);
    // Hovering over the button and leaving it.
    input->pointerMove(c.x, c.y);
    input->pointerMove(5, 5);
    // A release on the button without a press.
    input->pointerUp(c.x, c.y);
    // A press elsewhere, held onto the button, released there and moved off.
    input->pointerDown(5, 5);
    input->pointerMove(c.x, c.y);
    // 70 frames are more than the 60 of a full hold, so a press begun elsewhere would have fired
    // if it counted.
    runtime->runFrames(70);
    input->pointerUp(c.x, c.y);
    input->pointerMove(5, 5);
    runtime->runFrames(70);
    EXPECT_TRUE(fired.empty()) << symbol;
    EXPECT_EQ(b->currentFrame(), 1) << symbol;
    menu->removeChild(b);
  }
}

// Two presses of 50 frames make 100, well over the 60 needed, so a count carried over would fire
// during the second. Each stops at progress frame 1 + 50 / 3 = 17, too early for a release to
// fire.
TEST_F(ButtHoldTest, NewPressAfterACancelledOneCountsFromZero) {
  auto b = add(std::make_shared<ButtMoreGames>(), 20);
  press(*b);
  runtime->runFrames(50);
  release(*b);
  press(*b);
  runtime->runFrames(50);
  release(*b);
  EXPECT_TRUE(fired.empty());
  press(*b);
  runtime->runFrames(59);
  EXPECT_TRUE(fired.empty());
  runtime->runFrames(1);
  EXPECT_EQ(fired, std::vector<std::string>{"more_games"});
}

// 40 frames before the removal and 40 after it would pass the 60 of a hold if the count survived.
// A later press must then work in full, which shows that the old one left the button usable.
TEST_F(ButtHoldTest, ReAddedButtonStartsAtRest) {
  auto b = add(std::make_shared<ButtRate>(), 20);
  press(*b);
  runtime->runFrames(40);
  menu->removeChild(b);
  menu->addChild(b);
  runtime->runFrames(40);  // the finger is still down, but the press was before the removal
  release(*b);
  runtime->runFrames(40);
  EXPECT_TRUE(fired.empty());
  press(*b);
  runtime->runFrames(60);
  EXPECT_EQ(fired, std::vector<std::string>{"rate"});
}

}  // namespace
