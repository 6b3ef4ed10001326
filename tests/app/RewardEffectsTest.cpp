/*
 * Drives two reward animations on a test stage: a Points badge that flies to a target, and a
 * FractalClip burst that emits short-lived particles. The fixture listens on the stage for
 * POINTS_FINISH and stores the address of the reporting object, so a test can tell how many badges
 * reported and which. The tests step time with frames() and advance(), and measure a badge from
 * the start of its flight because its picture takes time to arrive. Both effects are also removed
 * early to show that timers and loads end with them.
 */
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "WordMachineEnv.h"
#include "events/GameEvent.h"
#include "objects/FractalClip.h"
#include "objects/Points.h"
#include "utils/ProjectVars.h"

namespace {

class RewardEffectsTest : public WordMachineEnv {
 protected:
  void SetUp() override {
    WordMachineEnv::SetUp();
    conn = runtime->stage().on(GameEvent::POINTS_FINISH, [this](plat::Event& e) {
      // The pointer form of any_cast gives null instead of throwing when the event carries another
      // type; a null entry still counts as a report but fails the address comparison.
      auto* d = std::any_cast<std::shared_ptr<plat::DisplayObject>>(&e.val);
      finished.push_back(d ? d->get() : nullptr);
    });
  }
  void TearDown() override {
    // The handler captures this, so it must go before the fixture does. PIC_DIR is static and one
    // test changes it, hence the reset for the tests that follow.
    conn.disconnect();
    ProjectVars::PIC_DIR = "pic/";
    WordMachineEnv::TearDown();
  }
  std::shared_ptr<Points> badge(int points) {
    auto b = std::make_shared<Points>(points, plat::Point{130, 30});
    runtime->stage().addChild(b);
    return b;
  }
  // Runs frames until the badge has its picture (or, for a picture that fails, until it moves).
  double untilFlying(const Points& b) {
    // Three things end the wait: the picture, a change of y from START_Y, or ten frames. The
    // returned time serves as the zero point of the flight.
    for (int i = 0; i < 10 && !b.picture() && b.y() == Points::START_Y; ++i) frames(1);
    return now();
  }
  std::vector<plat::DisplayObject*> finished;
  plat::Connection conn;
};

TEST_F(RewardEffectsTest, BadgeDropsToTheMiddleThenShrinksOntoTheTargetAndReportsOnce) {
  auto b = badge(5);
  EXPECT_EQ(b->picturePath(), "pic/body/body5.png");
  EXPECT_DOUBLE_EQ(b->x(), 640);
  EXPECT_DOUBLE_EQ(b->y(), -300);
  const double t0 = untilFlying(*b);
  ASSERT_TRUE(b->picture());
  // the picture is centred on the badge's origin
  EXPECT_DOUBLE_EQ(b->picture()->x(), -b->picture()->width() / 2);
  EXPECT_DOUBLE_EQ(b->picture()->y(), -b->picture()->height() / 2);
  // Subtracting now() lands exactly one second after t0, however many frames the wait took. In
  // that second y goes from -300 to 400 while x stays at 640.
  runtime->advance(t0 + 1000 - now());
  EXPECT_NEAR(b->y(), 400, 1e-6) << "the middle of a wide stage after 1 s";
  EXPECT_DOUBLE_EQ(b->x(), 640);
  EXPECT_DOUBLE_EQ(b->scaleX(), 1);
  runtime->advance(500);
  EXPECT_LT(b->scaleX(), 1);
  EXPECT_TRUE(finished.empty());
  runtime->advance(t0 + 2000 - now());
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0], b.get());
  EXPECT_DOUBLE_EQ(b->x(), 130);
  EXPECT_DOUBLE_EQ(b->y(), 30);
  EXPECT_DOUBLE_EQ(b->scaleX(), 0.2);
  EXPECT_DOUBLE_EQ(b->scaleY(), 0.2);
  runtime->advance(3000);
  EXPECT_EQ(finished.size(), 1u) << "it waits at the target for its holder";
  EXPECT_TRUE(b->parent());
}

TEST_F(RewardEffectsTest, RemovedBadgeNeverReportsAndTwoBadgesFlyOnTheirOwn) {
  auto a = badge(1);
  frames(5);
  auto b = badge(2);
  frames(10);
  runtime->stage().removeChild(a);
  runtime->advance(5000);
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0], b.get());

  // removed before its picture arrived: the load is dropped and nothing is added later
  auto c = badge(4);
  runtime->stage().removeChild(c);
  runtime->advance(5000);
  EXPECT_FALSE(c->picture());
  EXPECT_EQ(c->numChildren(), 0);
  EXPECT_EQ(finished.size(), 1u);
}

TEST_F(RewardEffectsTest, BadgeWhosePictureFailsFliesOnTheSameTimingAndReports) {
  ProjectVars::PIC_DIR = "no-such-folder/";
  auto b = badge(5);
  frames(1);
  EXPECT_TRUE(traced("body5.png"));
  const double t0 = now();
  EXPECT_FALSE(b->picture());
  runtime->advance(1000);
  EXPECT_NEAR(b->y(), 400, 1e-6);
  // Here 1000 ms have passed since t0, so this advances 2000 - 1000 - 50 = 950 ms and stops 50 ms
  // before the report is due.
  runtime->advance(t0 + 2000 - now() - 50);
  EXPECT_TRUE(finished.empty());
  runtime->advance(50);
  EXPECT_EQ(finished.size(), 1u);
}

// Every particle: made at 60 ms steps, lands in the ring at the burst's end size, gone 600 ms later.
TEST_F(RewardEffectsTest, BurstMakesThirteenParticlesThatLandInTheRingAndVanish) {
  auto fc = std::make_shared<FractalClip>(300, 200, 13);
  runtime->stage().addChild(fc);
  ASSERT_TRUE(fc->kont());
  EXPECT_DOUBLE_EQ(fc->kont()->x(), 300);
  EXPECT_TRUE(fc->endAlpha() == 0.6 || std::abs(fc->endAlpha() - 0.7) < 1e-9 ||
              std::abs(fc->endAlpha() - 0.8) < 1e-9);
  EXPECT_GE(fc->endScale(), 0.8 - 1e-9);
  EXPECT_LE(fc->endScale(), 1.0 + 1e-9);
  struct Last {
    std::shared_ptr<plat::DisplayObject> p;
    double born = 0, x = 0, y = 0, scale = 0, alpha = 0, at = 0;
  };
  std::map<plat::DisplayObject*, Last> seen;
  const double t0 = now();
  while (now() < t0 + 1500) {
    runtime->advance(10);
    for (auto& c : fc->kont()->children()) {
      auto& l = seen[c.get()];
      // Holding the shared pointer keeps a vanished particle alive, so its address cannot be
      // reused by a later one and each map key stays one particle.
      if (!l.p) l.p = c, l.born = now();
      l.x = c->x(), l.y = c->y(), l.scale = c->scaleX(), l.alpha = c->alpha(), l.at = now();
      EXPECT_LE(std::hypot(c->x(), c->y()), 50 + 1e-9);
    }
    // Particle n is made at n x 60 ms: 13 x 60 = 780, while at 770 ms the count is still at the
    // twelfth, made at 720.
    if (std::abs(now() - (t0 + 780)) < 1e-6) {
      EXPECT_EQ(fc->particlesMade(), 13);
    }
    if (std::abs(now() - (t0 + 770)) < 1e-6) {
      EXPECT_EQ(fc->particlesMade(), 12);
    }
    // alive 600 ms, stepped on 50 ms frames: the last one is gone one frame after 1.38 s at most
    if (std::abs(now() - (t0 + 1430)) < 1e-6) {
      EXPECT_EQ(fc->kont()->numChildren(), 0);
    }
  }
  EXPECT_EQ(seen.size(), 13u);
  int frames1 = 0;
  for (auto& [k, l] : seen) {
    const double r = std::hypot(l.x, l.y);
    EXPECT_GE(r, 20 - 1e-9);
    EXPECT_LE(r, 50 + 1e-9);
    EXPECT_DOUBLE_EQ(l.scale, fc->endScale());
    EXPECT_LE(l.alpha, fc->endAlpha() + 1e-9);
    // Birth and last sight are read in 10 ms samples and removal falls on 50 ms frames, so the 600
    // ms life is checked as a range.
    EXPECT_GE(l.at - l.born, 500);
    EXPECT_LE(l.at - l.born, 650);
    auto clip = std::dynamic_pointer_cast<plat::Clip>(l.p);
    ASSERT_TRUE(clip);
    frames1 += clip->currentFrame() == 1;
  }
  EXPECT_LT(frames1, 13) << "with -1 the particles' frames vary";
}

TEST_F(RewardEffectsTest, BurstRemovedEarlyTakesAllItsParticlesAndOneFrameIsShared) {
  auto fc = std::make_shared<FractalClip>(0, 0, 13, 3);
  runtime->stage().addChild(fc);
  runtime->advance(400);
  ASSERT_GT(fc->kont()->numChildren(), 3);
  for (auto& c : fc->kont()->children())
    EXPECT_EQ(std::dynamic_pointer_cast<plat::Clip>(c)->currentFrame(), 3);
  auto kont = fc->kont();
  runtime->stage().removeChild(fc);
  EXPECT_EQ(kont->numChildren(), 0);
  EXPECT_EQ(fc->numChildren(), 0);
  const int made = fc->particlesMade();
  runtime->advance(2000);
  EXPECT_EQ(fc->particlesMade(), made) << "the timer stopped";
  // konec() takes the burst out of its holder
  auto fc2 = std::make_shared<FractalClip>(0, 0, 2);
  runtime->stage().addChild(fc2);
  fc2->konec();
  EXPECT_FALSE(fc2->parent());
}

}  // namespace
