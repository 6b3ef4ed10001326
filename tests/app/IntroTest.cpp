#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AppEnv.h"
#include "events/GameEvent.h"
#include "events/SoundManagerEvent.h"
#include "platform/display/Layouts.h"
#include "platform/time/Runtime.h"
#include "platform/core/Trace.h"
#include "scenes/Default.h"
#include "utils/GlobalSettings.h"
#include "utils/MyContainer.h"
#include "utils/ProjectVars.h"
#include "utils/SceneRegistry.h"
#include "utils/SoundCache.h"
#include "utils/SoundLoad.h"
#include "utils/SoundManager.h"

// The logo intro on a fixture layout: `opice_mc` of 80 frames (stopping on its last), `ptak_mc` of
// 10 frames that loops. Sounds come from tests/fixtures/intro/snd (one second each).
namespace {

const char* kLayout = R"(<layouts>
  <symbol name="FixOpice" frames="80"><stop frame="80"/><rect w="10" h="10" fill="#ff0000"/></symbol>
  <symbol name="FixPtak" frames="10"><rect w="10" h="10" fill="#00ff00"/></symbol>
  <symbol name="Default"><use name="opice_mc" symbol="FixOpice"/><use name="ptak_mc" symbol="FixPtak"/></symbol>
  <symbol name="Default_TV"><use name="opice_mc" symbol="FixOpice"/><use name="ptak_mc" symbol="FixPtak"/></symbol>
</layouts>)";

const std::string kSnd = LUMEKO_FIXTURES_DIR "/intro/snd/";

using Requests = std::vector<std::pair<int, std::string>>;  // frame of opice_mc, sound file

const Requests kCueTable = {
    {2, "default/splash.mp3"},  {2, "default/ptaci.mp3"},   {5, "default/2b_1.mp3"},
    {22, "default/splash.mp3"}, {26, "default/2b_2.mp3"},   {46, "default/intro_swift_01.mp3"},
    {47, "default/korib.mp3"},  {75, "default/hlaska.mp3"},
};

class IntroTest : public AppTest, public ::testing::WithParamInterface<const char*> {
 protected:
  std::shared_ptr<Default> scene;
  plat::ClipPtr opice, ptak;
  Requests requests;
  std::vector<std::string> log;  // "SoundsComplete" and "defaultEnd" in the order they came

  void SetUp() override {
    AppTest::SetUp();
    ProjectVars::SND_DIR = kSnd;
    plat::Layouts::clear();
    ASSERT_TRUE(plat::Layouts::loadString(kLayout, "intro-fixture"));
    // Every sound request passes here when its load starts.
    SoundLoad::setExtraLatency([this](const std::string& path) {
      requests.emplace_back(opice ? opice->currentFrame() : 0, path.substr(kSnd.size()));
      return 0.0;
    });
    conns += SoundManager::getInstance().on(SoundManagerEvent::SOUNDS_COMPLETE,
                                            [this](plat::Event&) { log.push_back("SoundsComplete"); });
    conns +=
        runtime->stage().on(GameEvent::DEFAULT_END, [this](plat::Event&) { log.push_back("defaultEnd"); });
    scene = std::dynamic_pointer_cast<Default>(
        SceneRegistry::create(std::string("norvane.scenes.") + GetParam()));
    ASSERT_TRUE(scene);
    opice = scene->child<plat::Clip>("opice_mc");
    ptak = scene->child<plat::Clip>("ptak_mc");
    ASSERT_TRUE(opice && ptak);
    runtime->setFrameRate(30);
    runtime->stage().addChild(scene);
  }

  void TearDown() override {
    if (scene && scene->parent()) runtime->stage().removeChild(scene);
    scene.reset();
    opice.reset();
    ptak.reset();
    AppTest::TearDown();
  }

  void tap() {
    plat::PointerEvent e(plat::events::CLICK, 5, 5);
    runtime->stage().dispatch(e);
  }
  // Runs frames until opice_mc stands on `frame` (it moves one frame per app frame).
  void runToFrame(int frame) {
    for (int i = 0; i < 200 && opice->currentFrame() < frame && !scene->ended(); ++i) runtime->runFrames(1);
    ASSERT_EQ(opice->currentFrame(), frame);
  }
  Requests requestsUpTo(int frame) const {
    Requests r;
    for (auto& q : kCueTable)
      if (q.first <= frame) r.push_back(q);
    return r;
  }
  std::size_t playing() const { return SoundManager::getInstance().playingSounds().size(); }
  // One "defaultEnd", right after a "SoundsComplete" (sounds also report it when they run out).
  bool endedOnceWithNotice() const {
    auto n = std::count(log.begin(), log.end(), "defaultEnd");
    auto it = std::find(log.begin(), log.end(), "defaultEnd");
    return n == 1 && it != log.begin() && *(it - 1) == "SoundsComplete";
  }
  long ends() const { return std::count(log.begin(), log.end(), "defaultEnd"); }
};

TEST_P(IntroTest, StartsAsTopLevelSceneAtTwentyFrames) {
  ASSERT_TRUE(MyContainer::predchoziScena);
  EXPECT_EQ(*MyContainer::predchoziScena, "");
  EXPECT_EQ(runtime->frameRate(), Default::FPS);
  EXPECT_EQ(opice->currentFrame(), 1);
  EXPECT_TRUE(opice->isPlaying());
}

// Without a tap: every cue once on its frame, then at the last frame the sounds are cut (with the
// notice) and one "defaultEnd" follows; nothing more after that.
TEST_P(IntroTest, PlaysTheCueTableAndEndsOnceOnTheLastFrame) {
  GlobalSettings::getInstance().effects.currentState = 1;  // "OFF": the intro's sounds play anyway
  ProjectVars::efekty = 0;
  runToFrame(76);
  // Started at once, beside each other, at the default volume.
  auto sounds = SoundManager::getInstance().playingSounds();
  ASSERT_FALSE(sounds.empty());
  for (auto& p : sounds) {
    EXPECT_FALSE(p.queued) << p.path;
    EXPECT_EQ(p.volume, 1) << p.path;
  }
  runToFrame(79);
  EXPECT_EQ(requests, kCueTable);
  EXPECT_EQ(ends(), 0);
  EXPECT_GT(playing(), 0u);
  runtime->runFrames(1);  // frame 80, the last
  EXPECT_TRUE(endedOnceWithNotice());
  EXPECT_TRUE(scene->ended());
  EXPECT_EQ(playing(), 0u) << "the greeting started on frame 75 is cut";
  EXPECT_FALSE(opice->isPlaying());
  EXPECT_EQ(ptak->currentFrame(), 1);
  EXPECT_FALSE(ptak->isPlaying());
  runtime->runFrames(40);
  tap();
  EXPECT_EQ(ends(), 1);
  EXPECT_EQ(requests, kCueTable);
}

// A tap on any frame ends the intro at once with one "defaultEnd": the sounds that play stop and
// no later cue sounds. A tap in the same tick as the last frame still gives one event.
TEST_P(IntroTest, ATapEndsItAtOnce) {
  for (int frame : {1, 3, 30, 76, 80}) {
    SCOPED_TRACE("tap on frame " + std::to_string(frame));
    TearDown();
    requests.clear();
    log.clear();
    SetUp();
    if (frame > 1) {
      runToFrame(frame);
      if (frame < 80) runtime->advance(1);  // the loads of this frame's cues report
    }
    // On frame 80 the last frame has ended the intro in this loop turn; the tap comes after it.
    tap();
    EXPECT_TRUE(endedOnceWithNotice());
    EXPECT_EQ(playing(), 0u);
    EXPECT_FALSE(opice->isPlaying());
    EXPECT_EQ(opice->currentFrame(), frame);
    EXPECT_EQ(ptak->currentFrame(), 1);
    EXPECT_FALSE(ptak->isPlaying());
    runtime->runFrames(90);
    tap();
    EXPECT_EQ(ends(), 1);
    EXPECT_EQ(requests, requestsUpTo(frame));
  }
}

// Once removed from the view, the scene hears no taps and cues nothing.
TEST_P(IntroTest, RemovedSceneIsSilent) {
  runToFrame(10);
  runtime->stage().removeChild(scene);
  tap();
  runtime->runFrames(100);
  EXPECT_EQ(ends(), 0);
  EXPECT_EQ(requests, requestsUpTo(10));
}

// Without its layout there is nothing to show: the intro hands over on its first frame.
TEST_P(IntroTest, WithoutItsLayoutItHandsOverAtOnce) {
  runtime->stage().removeChild(scene);
  plat::Layouts::clear();
  auto bare = SceneRegistry::create(std::string("norvane.scenes.") + GetParam());
  ASSERT_TRUE(bare);
  runtime->stage().addChild(bare);
  EXPECT_EQ(ends(), 0);
  runtime->runFrames(1);
  EXPECT_EQ(ends(), 1);
  runtime->runFrames(5);
  EXPECT_EQ(ends(), 1);
  runtime->stage().removeChild(bare);
}

INSTANTIATE_TEST_SUITE_P(BothLayouts, IntroTest, ::testing::Values("Default", "Default_TV"));

}  // namespace
