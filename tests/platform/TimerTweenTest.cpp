/*
 * Drives timers and tweens by a clock moved by hand, so times are exact and no test waits.
 * advance() moves the time by milliseconds and runs what falls due, while runFrames() steps whole
 * frames. Timers and tweens are made without being handed a Runtime, so one has to exist first;
 * the fixture holds it. Handlers record values or rt.now(), and the tests compare these records
 * with the expected sequence.
 */
#include <gtest/gtest.h>

#include "platform/time/Runtime.h"
#include "platform/time/Timer.h"
#include "platform/time/Tween.h"

using namespace plat;

namespace {
struct TimeFixture : ::testing::Test {
  // A new Runtime for each test starts the time at 0. As a fixture member it outlives the timers
  // and tweens that are locals of the test body.
  Runtime rt{std::make_unique<ManualClock>()};
};
}  // namespace

TEST_F(TimeFixture, TimerTicksAtItsDelayAndCompletesAfterRepeatCount) {
  Timer t(300, 3);
  std::vector<std::pair<std::string, double>> seen;
  auto a = t.on(events::TIMER, [&](Event&) { seen.push_back({"timer", rt.now()}); });
  auto b = t.on(events::TIMER_COMPLETE, [&](Event&) { seen.push_back({"complete", rt.now()}); });
  t.start();
  rt.advance(299);
  EXPECT_TRUE(seen.empty());
  // One jump to 2299 still runs each tick at its own due time: the handlers read 300, 600 and 900,
  // not 2299.
  rt.advance(2000);
  std::vector<std::pair<std::string, double>> want{
      {"timer", 300}, {"timer", 600}, {"timer", 900}, {"complete", 900}};
  EXPECT_EQ(seen, want);
  EXPECT_FALSE(t.running());
  EXPECT_EQ(t.currentCount(), 3);
}

TEST_F(TimeFixture, TimerStopKeepsCountResetClearsItAndStartGoesOn) {
  Timer t(100);  // forever
  int ticks = 0;
  auto a = t.on(events::TIMER, [&](Event&) { ++ticks; });
  t.start();
  // Ticks fall at 100 and 200; the stop at 250 comes before the third.
  rt.advance(250);
  t.stop();
  rt.advance(1000);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(t.currentCount(), 2);
  // start() goes on from the kept count, so the next tick is number 3.
  t.start();
  rt.advance(100);
  EXPECT_EQ(t.currentCount(), 3);
  t.reset();
  EXPECT_FALSE(t.running());
  EXPECT_EQ(t.currentCount(), 0);
}

// A handler that destroys its timer, or the timer's owner, ends the timer without touching it again.
TEST_F(TimeFixture, TimerHandlerMayDestroyTheTimer) {
  // Members are destroyed in reverse order, so the connection goes before the timer it belongs to.
  struct Owner {
    Timer timer{50, 1};
    Connection c;
  };
  auto owner = std::make_unique<Owner>();
  bool completed = false;
  // Destroys the timer and this connection while the timer is still calling the handler. With a
  // repeat count of 1 the completion would come next, and it must not be sent.
  owner->c = owner->timer.on(events::TIMER, [&](Event&) { owner.reset(); });
  // This connection outlives the timer, so letting go of it later must not reach into the
  // destroyed timer.
  auto keep = owner->timer.on(events::TIMER_COMPLETE, [&](Event&) { completed = true; });
  owner->timer.start();
  rt.advance(100);
  EXPECT_EQ(owner, nullptr);
  EXPECT_FALSE(completed);

  auto t = std::make_unique<Timer>(50, 2);
  int ticks = 0;
  auto c = t->on(events::TIMER, [&](Event&) { ++ticks; });
  t->start();
  // The first tick is at 50 and the second is due at 100, so the timer is destroyed with a tick
  // still scheduled.
  rt.advance(60);
  t.reset();  // destroyed while scheduled
  rt.advance(200);
  EXPECT_EQ(ticks, 1);
}

TEST_F(TimeFixture, TimerRestartedByItsLastTickDoesNotComplete) {
  Timer t(10, 1);
  bool restarted = false;
  std::vector<double> completes;
  auto a = t.on(events::TIMER, [&](Event&) {
    // The flag limits this to one restart. The tick at 10 begins a new run, which ticks and
    // completes at 20, so no completion is seen at 10.
    if (!restarted) restarted = true, t.reset(), t.start();
  });
  auto b = t.on(events::TIMER_COMPLETE, [&](Event&) { completes.push_back(rt.now()); });
  t.start();
  rt.advance(100);
  EXPECT_EQ(completes, (std::vector<double>{20}));
}

namespace {
struct Case {
  const char* name;
  Easing ease;
  double atHalf;  // eased progress at half time
};
}  // namespace

TEST_F(TimeFixture, TweenEasingsOverFramesEndExactly) {
  // At half time a square gives 0.25 and its mirror 0.75; 1/32 is 0.5 to the fifth power.
  const Case cases[] = {{"linear", ease::linear, 0.5},
                        {"regularIn", ease::regularIn, 0.25},
                        {"regularOut", ease::regularOut, 0.75},
                        {"regularInOut", ease::regularInOut, 0.5},
                        {"strongOut", ease::strongOut, 1 - 1.0 / 32}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto o = std::make_shared<DisplayObject>();
    // Runs from 10 to 110 over 10 frames, as frames are the default unit. With regularIn, x is 10
    // + 100 * 0.25 = 35 after 5 frames.
    Tween tw(o, TweenProp::X, c.ease, 10, 110, 10);
    EXPECT_EQ(o->x(), 10);  // the begin value is set at once
    rt.runFrames(5);
    EXPECT_NEAR(o->x(), 10 + 100 * c.atHalf, 1e-9);
    rt.runFrames(5);
    // Compared exactly: the end value must arrive without rounding error.
    EXPECT_EQ(o->x(), 110);
    EXPECT_FALSE(tw.running());
  }
  // At half time this easing equals linear, so the quarter points tell them apart: 2 * 0.25 * 0.25
  // = 0.125, and 1 - 0.125 = 0.875.
  EXPECT_NEAR(ease::regularInOut(0.25), 0.125, 1e-12);
  EXPECT_NEAR(ease::regularInOut(0.75), 0.875, 1e-12);
}

TEST_F(TimeFixture, TweenInSecondsWithDelayReachesItsEndAtTheExactTime) {
  auto o = std::make_shared<DisplayObject>();
  o->setAlpha(0.3);
  double doneAt = -1;
  Tween tw(o, TweenProp::Alpha, ease::linear, 0, 1, 1.0, TweenUnit::Seconds);
  tw.delay(0.5).onComplete([&] { doneAt = rt.now(); });
  rt.advance(500);
  // The begin value 0 has replaced 0.3, but the delay lasts until 500, so there is no progress
  // yet.
  EXPECT_EQ(o->alpha(), 0);
  rt.advance(500);
  EXPECT_NEAR(o->alpha(), 0.5, 1e-9);
  rt.advance(499);
  EXPECT_LT(o->alpha(), 1);
  // 500 of delay and 1000 of running end at 1500; 1 ms earlier the value was still below 1.
  rt.advance(1);
  EXPECT_EQ(o->alpha(), 1);
  EXPECT_EQ(doneAt, 1500);
}

TEST_F(TimeFixture, TweenRepeatsReverseAndCompleteOnce) {
  std::vector<double> values;
  int done = 0;
  Tween tw([&](double v) { values.push_back(v); }, ease::linear, 0, 4, 2);
  tw.repeat(2).onComplete([&] { ++done; });
  rt.runFrames(10);
  // repeat(2) adds two runs to the first, and they alternate in direction: up to 4, back to 0, up
  // to 4. Completion is reported once, after the last run.
  EXPECT_EQ(values, (std::vector<double>{0, 2, 4, 2, 0, 2, 4}));
  EXPECT_EQ(done, 1);

  values.clear();
  Tween same([&](double v) { values.push_back(v); }, ease::linear, 0, 4, 2);
  same.repeat(1, false);
  rt.runFrames(10);
  // Without reversing, the second run starts over, but its begin value 0 is not sent again: 4 is
  // followed by 2.
  EXPECT_EQ(values, (std::vector<double>{0, 2, 4, 2, 4}));
}

TEST_F(TimeFixture, TweenEndsQuietlyWhenTheTargetIsGoneOrTheHandleDies) {
  auto o = std::make_shared<DisplayObject>();
  bool done = false;
  Tween tw(o, TweenProp::Y, ease::regularOut, 0, 100, 10);
  tw.onComplete([&] { done = true; });
  rt.runFrames(3);
  // Destroys the object, since the tween does not keep its target alive.
  o.reset();
  rt.runFrames(20);
  EXPECT_FALSE(done);
  EXPECT_FALSE(tw.running());

  auto p = std::make_shared<DisplayObject>();
  {
    Tween scoped(p, TweenProp::Rotation, ease::linear, 0, 90, 10);
    rt.runFrames(1);
  }
  rt.runFrames(20);
  // 90 degrees over 10 frames is 9 a frame. The tween died after one frame and left the value
  // where it was.
  EXPECT_EQ(p->rotation(), 9);

  Tween moved(p, TweenProp::ScaleX, ease::linear, 1, 2, 2);
  // The running tween moves to the new handle and carries on from there.
  Tween holder = std::move(moved);
  rt.runFrames(2);
  EXPECT_EQ(p->scaleX(), 2);
  holder = Tween(p, TweenProp::ScaleY, ease::linear, 1, 3, 2);  // replacing stops the old one
  rt.runFrames(2);
  EXPECT_EQ(p->scaleY(), 3);
}

TEST_F(TimeFixture, TweenCompletionMayDestroyItsOwner) {
  struct Owner {
    std::shared_ptr<DisplayObject> o = std::make_shared<DisplayObject>();
    Tween tw;
  };
  auto owner = std::make_unique<Owner>();
  owner->tw = Tween(owner->o, TweenProp::X, ease::linear, 0, 1, 1);
  // The callback destroys the tween that is calling it, so nothing of the tween may be used after
  // it returns.
  owner->tw.onComplete([&] { owner.reset(); });
  rt.runFrames(3);
  EXPECT_EQ(owner, nullptr);
}

// Wherever a tween is made (a task, a frame subscriber), its first step is on the next frame.
TEST_F(TimeFixture, TweenFirstStepsOnTheFrameAfterItWasMade) {
  std::vector<double> fromTask, fromFrame;
  // Declared outside the lambdas, because a tween stops when its handle is destroyed.
  Tween a, b;
  auto task =
      rt.schedule(10, [&] { a = Tween([&](double v) { fromTask.push_back(v); }, ease::linear, 0, 2, 2); });
  auto sub = rt.onFrame([&] {
    // Holds for one frame only; otherwise each frame would replace b with a new tween.
    if (rt.now() == 50) b = Tween([&](double v) { fromFrame.push_back(v); }, ease::linear, 0, 2, 2);
  });
  rt.advance(50);
  // The frame at 50 steps the tween made at 10, but not the one made during that same frame.
  EXPECT_EQ(fromTask, (std::vector<double>{0, 1}));
  EXPECT_EQ(fromFrame, (std::vector<double>{0}));
  rt.runFrames(1);
  EXPECT_EQ(fromTask, (std::vector<double>{0, 1, 2}));
  EXPECT_EQ(fromFrame, (std::vector<double>{0, 1}));
}
