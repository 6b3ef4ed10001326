/*
 * Checks the order and timing of the Runtime loop: posted and scheduled tasks, frames, tween
 * steps, rendering, quitting and background results. The fixture gives each test a fresh Runtime
 * on a manual clock, so time moves only when a test moves it and exact times can be compared. turn
 * runs what is due now, while advance and runFrames also carry the clock forward.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/core/Background.h"
#include "platform/time/Runtime.h"

using namespace plat;

namespace {
struct RuntimeFixture : ::testing::Test {
  Runtime rt{std::make_unique<ManualClock>()};
  std::vector<std::string> log;
};

// Counts its own frames and logs them.
class FrameCounter : public Container {
 public:
  explicit FrameCounter(std::vector<std::string>& log) : log_(log) {}
  void advanceFrame() override { log_.push_back("clip"); }

 private:
  // A reference to the fixture's log, which must outlive the clip.
  std::vector<std::string>& log_;
};
}  // namespace

TEST_F(RuntimeFixture, PostedTaskRunsOnALaterTurnNeverInsideThePost) {
  // Declared outside the task so that the inner connection outlives the task that makes it.
  Connection inner;
  auto c = rt.post([&] {
    log.push_back("a");
    inner = rt.post([&] { log.push_back("inner"); });
    // Still "a" right after the post, so post returned without running the inner task.
    EXPECT_EQ(log.back(), "a");
  });
  auto d = rt.post([&] { log.push_back("b"); });
  EXPECT_TRUE(log.empty());
  rt.turn();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  rt.turn();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "inner"}));
}

TEST_F(RuntimeFixture, TasksRunInDueOrderAtTheirExactTimesBetweenFrames) {
  std::vector<std::pair<std::string, double>> seen;
  auto frame = rt.onFrame([&] { seen.push_back({"frame", rt.now()}); });
  auto a = rt.schedule(70, [&] { seen.push_back({"t70", rt.now()}); });
  auto b = rt.schedule(20, [&] { seen.push_back({"t20", rt.now()}); });
  auto c = rt.schedule(20, [&] { seen.push_back({"t20b", rt.now()}); });
  auto cancelled = rt.schedule(30, [&] { seen.push_back({"never", rt.now()}); });
  cancelled.disconnect();
  rt.advance(100);
  // Frames fall every 50 ms from 0, and one due exactly at the end of the advance still runs. The
  // two tasks due at 20 keep the order they were scheduled in, and t70 sees 70, not the time of a
  // frame.
  std::vector<std::pair<std::string, double>> want{{"frame", 0},  {"t20", 20}, {"t20b", 20},
                                                   {"frame", 50}, {"t70", 70}, {"frame", 100}};
  EXPECT_EQ(seen, want);
  EXPECT_EQ(rt.now(), 100);
  EXPECT_FALSE(a.connected());  // a task that ran is done
}

TEST_F(RuntimeFixture, FrameOrderClipsThenSubscribersThenEnterFrameThenTweensThenRender) {
  auto clip = std::make_shared<FrameCounter>(log);
  rt.stage().addChild(clip);
  auto sub = rt.onFrame([&] { log.push_back("sub"); });
  auto ef = clip->on(events::ENTER_FRAME, [&](Event&) { log.push_back("enterFrame"); });
  auto tw = rt.onTweenStep([&] {
    log.push_back("tween");
    // Moving the clip here changes the view before the render step, so the same frame draws the
    // tween's result.
    clip->setX(clip->x() + 1);
  });
  rt.setRenderer([&](Stage&) { log.push_back("render"); });
  auto task = rt.post([&] { log.push_back("task"); });
  rt.runFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"task", "clip", "sub", "enterFrame", "tween", "render"}));
}

TEST_F(RuntimeFixture, RendersOnlyWhenTheViewChanged) {
  int renders = 0;
  rt.setRenderer([&](Stage&) { ++renders; });
  auto o = std::make_shared<Container>();
  rt.stage().addChild(o);
  rt.runFrames(3);
  // Adding the child makes the first frame draw; the other two find nothing changed.
  EXPECT_EQ(renders, 1);
  o->setX(5);
  rt.runFrames(2);
  EXPECT_EQ(renders, 2);
}

TEST_F(RuntimeFixture, FrameRateSetsTheFrameTimesAndASubscriberAddedInAFrameWaits) {
  std::vector<double> times;
  Connection late;
  auto c = rt.onFrame([&] {
    times.push_back(rt.now());
    // The late subscriber logs negative times to tell its entries apart.
    if (!late.connected()) late = rt.onFrame([&] { times.push_back(-rt.now()); });
  });
  rt.runFrames(2);
  rt.setFrameRate(30);
  rt.runFrames(1);
  // One entry at 0, when late has only just been added, then two on each of the next two frames.
  ASSERT_EQ(times.size(), 5u);
  EXPECT_EQ(times[0], 0);
  EXPECT_EQ(times[1], 50);
  EXPECT_EQ(times[2], -50);
  // The new interval counts from the last frame: 50 + 33.3 is about 83.3.
  EXPECT_NEAR(times[3], 50 + 1000.0 / 30, 1e-9);
}

TEST_F(RuntimeFixture, ALateFrameShiftsTheNextInsteadOfCatchingUp) {
  std::vector<double> times;
  auto c = rt.onFrame([&] { times.push_back(rt.now()); });
  rt.turn();                   // frame at 0
  rt.manualClock()->set(170);  // the loop was held up
  rt.turn();
  rt.turn();  // nothing due: no catching up
  rt.advance(50);
  // The frames missed at 50, 100 and 150 are dropped, and the next falls 50 after the late one:
  // 170 + 50 = 220.
  EXPECT_EQ(times, (std::vector<double>{0, 170, 220}));
  EXPECT_EQ(rt.msUntilNextWork(), 50);
}

TEST_F(RuntimeFixture, QuitRequestStopsAdvance) {
  auto c = rt.schedule(100, [&] { rt.requestQuit(3); });
  auto d = rt.schedule(200, [&] { log.push_back("after quit"); });
  rt.advance(1000);
  EXPECT_TRUE(rt.quitRequested());
  EXPECT_EQ(rt.exitCode(), 3);
  // The clock stays at the time of the quit and does not go on to 1000.
  EXPECT_EQ(rt.now(), 100);
  EXPECT_TRUE(log.empty());
}

// Many jobs at once run on a few kept workers; with the manual clock their results come on the next
// turn in the order the jobs were started.
TEST_F(RuntimeFixture, BackgroundJobsShareASmallPoolAndReportInStartOrder) {
  std::vector<int> order;
  for (int i = 0; i < 40; ++i)
    Background::run([&order, i]() -> Background::Result {
      // The first job sleeps longest, 2000 microseconds against 50 for the last, so finishing
      // order tends to differ from starting order.
      std::this_thread::sleep_for(std::chrono::microseconds((40 - i) * 50));
      // The job hands back a function instead of touching order itself; the runtime's turn calls
      // it.
      return [&order, i] { order.push_back(i); };
    });
  // A job counts as outstanding until its result is delivered, even if its work is already
  // finished.
  EXPECT_EQ(Background::outstanding(), 40);
  rt.advance(1);
  ASSERT_EQ(order.size(), 40u);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(order[i], i);
  EXPECT_EQ(Background::outstanding(), 0);
  int before = Background::workers();
  EXPECT_LE(before, 4);
  EXPECT_GE(before, 1);
  // A null result means there is nothing to report, but the job still has to be counted off.
  Background::run([]() -> Background::Result { return nullptr; });
  rt.advance(1);
  EXPECT_EQ(Background::workers(), before) << "the workers are kept";
}
