/*
 * Drives Clip timelines built from small XML layouts and checks which frame, children and mask
 * each step leaves. The fixture loads one ten-frame symbol into the shared Layouts library; its
 * tests move the clip with Stage::advanceFrame() or the goto calls, then look children up by name.
 * Tests outside the fixture that load layouts do so under FreshLayouts, because the library is
 * global and must not carry symbols from one test to the next. The last test runs clips under a
 * Runtime to pin down the order of drawing and advancing.
 */
#include <gtest/gtest.h>

#include "FreshLayouts.h"
#include "TraceCapture.h"
#include "platform/display/Clip.h"
#include "platform/display/Layouts.h"
#include "platform/time/Runtime.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"

using namespace plat;

namespace {
// Frames 1-10. "a" stands on all, moving right from frame 1 to 5; "b" on 3-6 only; stop on 8.
const char* kXml = R"(<layouts>
  <symbol name="Inner" frames="4">
    <rect name="dot" w="2" h="2" fill="#000"/>
  </symbol>
  <symbol name="Anim" frames="10">
    <stop frame="8"/>
    <label name="mid" frame="5"/>
    <rect name="a" w="10" h="10" fill="#ff0000" x="0" tween="linear">
      <key frame="5" x="40"/>
    </rect>
    <rect name="b" frames="3-6" w="5" h="5" fill="#00ff00" y="7"/>
    <use name="inner" symbol="Inner" frames="2-"/>
  </symbol>
</layouts>)";

class ClipTest : public ::testing::Test {
 protected:
  // Loading has to come before createClip(), which builds from the loaded symbol, and the clip
  // must be on the stage for stage->advanceFrame() to reach it. After a failed ASSERT here gtest
  // skips the test body, so the bodies use clip without a null check.
  void SetUp() override {
    Layouts::clear();
    ASSERT_TRUE(Layouts::loadString(kXml, "clip-test.xml"));
    stage = std::make_shared<Stage>();
    clip = Layouts::createClip("Anim");
    ASSERT_TRUE(clip);
    stage->addChild(clip);
  }
  void TearDown() override { Layouts::clear(); }
  std::shared_ptr<Stage> stage;
  std::shared_ptr<Clip> clip;
};
}  // namespace

TEST_F(ClipTest, PlaysStopsOnStopFrameAndLoops) {
  EXPECT_EQ(clip->className(), "Anim");
  EXPECT_EQ(clip->totalFrames(), 10);
  EXPECT_TRUE(clip->isPlaying());
  for (int i = 0; i < 7; ++i) stage->advanceFrame();
  EXPECT_EQ(clip->currentFrame(), 8);
  EXPECT_FALSE(clip->isPlaying());
  stage->advanceFrame();
  EXPECT_EQ(clip->currentFrame(), 8);
  clip->play();
  // After play() the stop on the current frame no longer holds the clip: the three advances give
  // 9, 10 and then 1.
  stage->advanceFrame(), stage->advanceFrame(), stage->advanceFrame();
  EXPECT_EQ(clip->currentFrame(), 1) << "loops after the last frame";
  EXPECT_EQ(clip->frames(), (std::pair{1, 10}));
}

TEST_F(ClipTest, ChildrenKeepIdentityAndAreBuiltAtOnceOnGoto) {
  auto a = clip->getChildByName("a");
  ASSERT_TRUE(a);
  EXPECT_FALSE(clip->getChildByName("b"));
  clip->gotoAndStop(4);  // children of the new frame exist right after the call
  auto b = clip->getChildByName("b");
  ASSERT_TRUE(b);
  EXPECT_EQ(clip->getChildByName("a"), a);
  EXPECT_DOUBLE_EQ(a->x(), 30);  // linear motion 0 -> 40 over frames 1..5
  // The jump from 1 to 4 also creates "inner", which the layout lists after "b"; "b" must still
  // land directly above "a".
  EXPECT_EQ(clip->getChildIndex(a.get()) + 1, clip->getChildIndex(b.get())) << "drawing order kept";
  clip->gotoAndStop(6);
  EXPECT_EQ(clip->getChildByName("b"), b);
  clip->gotoAndStop(7);
  EXPECT_FALSE(clip->getChildByName("b"));
  EXPECT_FALSE(b->parent());
  clip->gotoAndStop(3);
  // Frame 3 is in the span 3-6 again, but passing through 7 ended the old object. The local b
  // keeps that object alive, so the new child cannot get the same address and fail this check by
  // chance.
  EXPECT_NE(clip->getChildByName("b"), b) << "a new span is a new object";
  clip->gotoAndStop("mid");
  EXPECT_EQ(clip->currentFrame(), 5);
  EXPECT_EQ(clip->currentLabel(), "mid");
  clip->gotoAndStop(99);
  EXPECT_EQ(clip->currentFrame(), 10);
  clip->nextFrame();
  EXPECT_EQ(clip->currentFrame(), 10);
  clip->gotoAndStop(1);
  clip->prevFrame();
  EXPECT_EQ(clip->currentFrame(), 1);
}

TEST_F(ClipTest, CodeChangesSurviveFramesWhereThePlacementHolds) {
  clip->gotoAndStop(5);
  auto a = clip->getChildByName("a");
  a->setVisible(false);
  a->setY(99);
  clip->gotoAndStop(9);  // "a" holds still from 5 on: nothing written
  EXPECT_FALSE(a->visible());
  EXPECT_DOUBLE_EQ(a->y(), 99);
  // Going from 9 to 3 changes the timeline's x from 40 to 20, two of the four steps, while its y
  // and visibility are the same on both frames, so the values set by code stay.
  clip->gotoAndStop(3);  // x moves: only x is written
  EXPECT_DOUBLE_EQ(a->x(), 20);
  EXPECT_FALSE(a->visible());
  EXPECT_DOUBLE_EQ(a->y(), 99);
  // A child added by code stays through frame changes.
  auto extra = std::make_shared<Shape>();
  clip->addChild(extra);
  clip->gotoAndStop(7);
  clip->gotoAndStop(2);
  EXPECT_EQ(extra->parent(), clip.get());
}

TEST_F(ClipTest, NestedClipsRunTheirOwnTimelines) {
  clip->gotoAndStop(2);
  auto inner = clip->child<Clip>("inner");
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->currentFrame(), 1);
  stage->advanceFrame();  // the outer clip is stopped; the inner one plays
  EXPECT_EQ(clip->currentFrame(), 2);
  EXPECT_EQ(inner->currentFrame(), 2);
  inner->stop();
  clip->play();
  stage->advanceFrame();
  EXPECT_EQ(clip->currentFrame(), 3);
  EXPECT_EQ(inner->currentFrame(), 2);
  EXPECT_EQ(clip->child<Clip>("inner"), inner);
}

TEST_F(ClipTest, ANewChildStartsOnTheFrameAfterItsCreation) {
  stage->advanceFrame();  // 1 -> 2 creates "inner" at its frame 1
  auto inner = clip->child<Clip>("inner");
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->currentFrame(), 1);
  stage->advanceFrame();
  EXPECT_EQ(inner->currentFrame(), 2);
}

TEST(Clip, AStopOnFrameOneHoldsANewClip) {
  FreshLayouts layouts;
  ASSERT_TRUE(Layouts::loadString(R"(<symbol name="Toggle" frames="2"><stop frame="1"/><stop frame="2"/>
      <rect name="off" frames="1" w="5" h="5" fill="#000"/><rect name="on" frames="2" w="5" h="5" fill="#fff"/>
    </symbol>)",
                                  "toggle.xml"));
  auto c = Layouts::createClip("Toggle");
  EXPECT_FALSE(c->isPlaying());
  // No stage is involved; the clip is advanced directly. The stop on frame 1 holds from creation,
  // play() releases it, and one advance reaches frame 2, whose own stop halts the clip again.
  c->advanceFrame();
  EXPECT_EQ(c->currentFrame(), 1);
  c->play();
  c->advanceFrame();
  EXPECT_EQ(c->currentFrame(), 2);
  EXPECT_FALSE(c->isPlaying());
  EXPECT_TRUE(c->getChildByName("on"));
  EXPECT_FALSE(c->getChildByName("off"));
}

TEST_F(ClipTest, GotoAndPlayOntoAStopFrameStops) {
  clip->gotoAndPlay(8);
  EXPECT_FALSE(clip->isPlaying());
  clip->gotoAndPlay(2);
  EXPECT_TRUE(clip->isPlaying());
  std::vector<std::string> lines;
  TraceCapture capture(lines);
  clip->gotoAndStop("nowhere");
  capture.end();
  EXPECT_EQ(clip->currentFrame(), 2);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("nowhere"), std::string::npos);
}

TEST(Clip, RemovedInsideItsOwnDispatchStaysAliveUntilItReturns) {
  auto stage = std::make_shared<Stage>();
  auto holder = std::make_shared<Container>();
  stage->addChild(holder);
  auto c = std::make_shared<Clip>();
  holder->addChild(c);
  std::weak_ptr<Clip> weak = c;
  bool ranAfter = false;
  auto conn1 = c->on("tap", [&](Event& e) {
    holder->removeChild(c.get());
    c.reset();  // the last outside reference
    EXPECT_FALSE(weak.expired());
    e.currentTarget->hasListener("tap");  // still safe to touch
  });
  // The clip's handler runs first and takes the clip out of holder, yet the tap must still reach
  // this listener: the bubbling path has to survive a removal made on the way.
  auto conn2 = holder->on("tap", [&](Event&) { ranAfter = true; });
  Event e("tap", true);
  weak.lock()->dispatch(e);
  EXPECT_TRUE(weak.expired());
  EXPECT_TRUE(ranAfter);
}

TEST(Clip, TimelineMasksComeAndGoWithTheirFrames) {
  FreshLayouts layouts;
  ASSERT_TRUE(Layouts::loadString(R"(<symbol name="M" frames="3">
      <rect name="win" frames="2" w="5" h="5" fill="#000"/>
      <rect name="art" w="50" h="50" fill="#f00" mask="win"/>
    </symbol>)",
                                  "m.xml"));
  // "win" exists on frame 2 only, so the mask link is made when that frame creates it and dropped
  // on frame 3, while "art", present on all three frames, stays the same object.
  auto c = Layouts::createClip("M");
  auto art = c->getChildByName("art");
  EXPECT_FALSE(art->mask());
  c->gotoAndStop(2);
  EXPECT_EQ(art->mask(), c->getChildByName("win"));
  c->gotoAndStop(3);
  EXPECT_FALSE(art->mask());
}

// A clip is shown on its current frame once before its timeline moves, whether it joins the
// view between frames (from a timer, a load or a tap) or inside a frame's handlers.
TEST(Clip, ShowsItsFirstFrameBeforeItsTimelineMoves) {
  FreshLayouts layouts;
  ASSERT_TRUE(Layouts::loadString(kXml, "clip-test.xml"));
  Runtime rt(std::make_unique<ManualClock>());
  int renders = 0;
  std::vector<int> seenAtRender;
  std::shared_ptr<Clip> between, inFrame;
  // The renderer notes the clip's frame at the moment of drawing, with 0 while there is no clip
  // yet, so the test sees what was drawn and not just where the clip ended up.
  rt.setRenderer([&](Stage&) {
    ++renders;
    seenAtRender.push_back(between ? between->currentFrame() : 0);
  });
  rt.runFrames(1);
  between = Layouts::createClip("Anim");
  rt.stage().addChild(between);
  rt.runFrames(1);
  EXPECT_EQ(between->currentFrame(), 1) << "joined between frames: frame 1 is drawn first";
  EXPECT_EQ(seenAtRender.back(), 1);
  Connection sub = rt.onFrame([&] {
    // The handler runs on every frame; without this check each one would replace inFrame with a
    // new clip, which would never be seen reaching frame 2.
    if (inFrame) return;
    inFrame = Layouts::createClip("Anim");
    rt.stage().addChild(inFrame);
  });
  rt.runFrames(1);
  EXPECT_EQ(between->currentFrame(), 2);
  EXPECT_EQ(inFrame->currentFrame(), 1) << "joined in a frame handler: drawn on frame 1 that frame";
  rt.runFrames(1);
  EXPECT_EQ(inFrame->currentFrame(), 2);
  EXPECT_EQ(between->currentFrame(), 3);
  EXPECT_GT(renders, 0);
  rt.stage().removeChildren();
}
