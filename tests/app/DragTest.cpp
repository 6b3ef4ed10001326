// The shared drag pieces: the tap limit, the press's travel and last step, the coast from the
// release speed and the eased follow, each with the numbers of an owner that uses it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "AppEnv.h"
#include "helpers/Drag.h"

namespace {

class DragTest : public AppTest {
 protected:
  DragTest() { layoutsAndFonts = false; }
};

TEST(DragPieces, TapLimitAndBounds) {
  struct Row {
    TapLimit tap;
    double travel;
    bool isTap;
  };
  const Row rows[] = {
      {{10}, 0, true},          {{10}, 10, true},  {{10}, -10, true},   {{10}, 10.5, false},
      {{10}, -11, false},       {{10, false}, 10, false}, {{10, false}, -9.9, true},
      {{10, false}, -10, false},
  };
  for (const auto& r : rows)
    EXPECT_EQ(r.tap.allows(r.travel), r.isTap) << r.tap.limit << (r.tap.atLimit ? " <= " : " < ") << r.travel;

  const DragBounds b{80, 192};
  EXPECT_EQ(b.clamp(200), 192);
  EXPECT_EQ(b.clamp(79.5), 80);
  EXPECT_EQ(b.clamp(100), 100);
  EXPECT_FALSE(b.inside(80));
  EXPECT_FALSE(b.inside(192));
  EXPECT_TRUE(b.inside(81));
  // Crossed bounds (a grid barely taller than its window): the upper one wins.
  EXPECT_EQ((DragBounds{200, 192}).clamp(195), 192);
}

TEST(DragPieces, TrackKeepsTheTravelAndTheLastStep) {
  DragTrack t{{10}};
  EXPECT_FALSE(t.pressed());
  t.press(640);
  EXPECT_TRUE(t.pressed());
  EXPECT_EQ(t.lastStep(), 0);  // no move yet
  EXPECT_TRUE(t.tap());
  for (double at : {630.0, 610.0, 604.0}) t.move(at);
  EXPECT_EQ(t.moved(), -36);
  EXPECT_EQ(t.lastStep(), -6);
  EXPECT_FALSE(t.tap());
  t.release();
  EXPECT_FALSE(t.pressed());
  EXPECT_EQ(t.moved(), -36);  // still there for the release's decision
  t.press(100);
  EXPECT_EQ(t.moved(), 0);
  EXPECT_EQ(t.lastStep(), 0);
}

// The carousel's and the more-games grid's numbers: over 5 coasts from twice the speed, a fifth
// less each frame, in whole-pixel moves cut toward zero, until under 2.
TEST_F(DragTest, CoastSlowsInWholeStepsAndRestsOnce) {
  struct Row {
    double speed;
    std::vector<double> moves;
  };
  const Row rows[] = {
      {-10, {-16, -12, -10, -8, -6, -5, -4, -3, -2, -2, -1}},
      {6, {9, 7, 6, 4, 3, 3, 2, 2, 1}},
      {5, {}},    // at the flick limit: rests at once
      {-5, {}},
      {0, {}},    // a drag that ends with no speed
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.speed);
    Coast coast({5, 2, 0.8, 2});
    std::vector<double> moves;
    int rests = 0;
    const bool started = coast.start(
        r.speed,
        [&](double m) {
          moves.push_back(m);
          return true;
        },
        [&] { ++rests; });
    EXPECT_EQ(started, !r.moves.empty());
    EXPECT_EQ(coast.running(), started);
    frames(40);
    EXPECT_EQ(moves, r.moves);
    EXPECT_EQ(rests, 1);
    EXPECT_FALSE(coast.running());
    EXPECT_EQ(runtime->pending().frames, 0u);
  }
}

TEST_F(DragTest, CoastEndsAtABoundWithoutMovingAndAStopDoesNotRest) {
  plat::Connection frame;  // an owner's handle
  Coast coast({5, 2, 0.8, 2}, &frame);
  double pos = 150;
  const DragBounds bounds{80, 192};
  int rests = 0;
  auto step = [&](double m) {
    if (!bounds.inside(pos)) return false;
    pos += m;
    return true;
  };
  ASSERT_TRUE(coast.start(-30, step, [&] { ++rests; }));
  EXPECT_TRUE(frame.connected());
  frames(1);
  EXPECT_EQ(pos, 150 - 48);
  frames(1);
  EXPECT_EQ(pos, 150 - 48 - 38);  // past the bound now
  EXPECT_EQ(rests, 0);
  frames(1);
  EXPECT_EQ(pos, 64);  // the coast ends there, the owner slides back
  EXPECT_EQ(rests, 1);
  EXPECT_FALSE(frame.connected());

  pos = 150;
  ASSERT_TRUE(coast.start(-30, step, [&] { ++rests; }));
  frames(1);
  coast.stop();  // a new press
  frames(5);
  EXPECT_EQ(pos, 102);
  EXPECT_EQ(rests, 1);
  EXPECT_EQ(coast.speed(), 0);
}

// The promotion list's and the info text's easing: a third of the distance a frame while held, an
// eighth after the release towards the target pushed on by the last steps.
TEST_F(DragTest, EasedFollowHoldsCoastsAndStopsAtItsBounds) {
  struct Row {
    const char* what;
    double pointerTo;  // where the pointer goes from 500 before the release
    int held;          // frames held there
    double restsAt;    // where the position ends (it starts at 100, bounds -1000 and 100)
  };
  const EasedFollow::Rules rules{1.5, 4, 5.6, 0.1};
  const Row rows[] = {
      {"a quick flick up", 400, 1, 100 - 100 - 5.6 * 100 / 1.5},
      {"held still: no coast", 400, 60, 0},
      {"down past the upper bound", 700, 3, 100},
      {"far up into the lower bound", -3000, 2, -1000},
      {"a release without a move", 500, 1, 100},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    EasedFollow follow(rules);
    double pos = 100;
    follow.grab(500, 500 - pos, {-1000, 100}, [&] { return pos; }, [&](double v) { pos = v; });
    EXPECT_TRUE(follow.held());
    follow.point(r.pointerTo);
    frames(1);
    if (r.pointerTo == 400) {
      EXPECT_NEAR(pos, 100 - 100.0 / 3, 1e-9);
    }
    frames(r.held - 1);
    follow.release();
    EXPECT_FALSE(follow.held());
    frames(1);  // the first step after the release takes the push; from there each is smaller
    double last = std::abs(follow.step()) + 1e-12;
    int n = 0;
    while (follow.moving() && n++ < 2000) {
      frames(1);
      EXPECT_LE(std::abs(follow.step()), last);
      last = std::abs(follow.step()) + 1e-12;
    }
    EXPECT_LT(n, 2000);
    EXPECT_NEAR(pos, r.restsAt, 4 * rules.settled);
    EXPECT_EQ(runtime->pending().frames, 0u);
  }
}

TEST_F(DragTest, EasedFollowStopForgetsTheStep) {
  plat::Connection frame;
  EasedFollow follow({1.5, 4, 2.6, 0.1}, &frame);
  double pos = 0;
  follow.grab(0, 0, {-1000, 0}, [&] { return pos; }, [&](double v) { pos = v; });
  follow.point(-90);
  frames(1);
  EXPECT_DOUBLE_EQ(follow.step(), 60);
  EXPECT_DOUBLE_EQ(pos, -30);
  follow.stop();
  EXPECT_FALSE(frame.connected());
  EXPECT_FALSE(follow.held());
  EXPECT_EQ(follow.step(), 0);
  frames(3);
  EXPECT_DOUBLE_EQ(pos, -30);
}

}  // namespace
