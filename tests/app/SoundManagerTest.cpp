#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "events/SoundManagerEvent.h"
#include "platform/core/Background.h"
#include "platform/time/Runtime.h"
#include "platform/media/SoundChannel.h"
#include "platform/core/Trace.h"
#include "utils/GlobalSettings.h"
#include "utils/NVSoundID.h"
#include "utils/ProjectVars.h"
#include "utils/SoundCache.h"
#include "utils/SoundLoad.h"
#include "utils/SoundManager.h"

// Fixture sounds (tests/fixtures/snd): a 200 ms, b 300 ms, c 500 ms, long 1000 ms, music/loop 400 ms,
// music/other 600 ms; broken.mp3 is no sound. Loads report after the extra latency set per file.
namespace {

const std::string kDir = LUMEKO_FIXTURES_DIR "/snd/";

class SoundManagerTest : public ::testing::Test {
 protected:
  std::unique_ptr<plat::Runtime> runtime;
  std::map<std::string, double> latency;  // file name (no folder) -> ms
  std::vector<std::string> traces;
  std::vector<double> completes;  // clock times of "SoundsComplete"
  plat::Connections conns;
  std::function<void(const std::string&)> oldSink;
  std::string oldDir;

  void SetUp() override {
    runtime = std::make_unique<plat::Runtime>(std::make_unique<plat::ManualClock>());
    oldSink = plat::setTraceSink([this](const std::string& l) { traces.push_back(l); });
    oldDir = ProjectVars::SND_DIR;
    ProjectVars::SND_DIR = kDir;
    GlobalSettings::resetInstance();
    SoundManager::resetInstance();
    SoundCache::instance().clear();
    SoundLoad::setExtraLatency([this](const std::string& path) {
      auto it = latency.find(path.substr(kDir.size()));
      return it == latency.end() ? 0.0 : it->second;
    });
    conns +=
        sm().on(SoundManagerEvent::SOUNDS_COMPLETE, [this](plat::Event&) { completes.push_back(now()); });
  }

  void TearDown() override {
    conns.clear();
    SoundManager::resetInstance();
    GlobalSettings::resetInstance();
    SoundLoad::setExtraLatency(nullptr);
    SoundCache::instance().clear();
    ProjectVars::SND_DIR = oldDir;
    plat::setTraceSink(oldSink);
    runtime.reset();
  }

  static SoundManager& sm() { return SoundManager::getInstance(); }
  double now() const { return runtime->now(); }
  void advanceTo(double t) { runtime->advance(t - now()); }

  // The file names of the effect sounds that play, the current queued one first.
  std::vector<std::string> playing() const {
    std::vector<std::string> out;
    for (auto& p : sm().playingSounds()) out.push_back(p.path.substr(kDir.size()));
    return out;
  }
  bool traced(const std::string& part) const {
    for (auto& l : traces)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
};

using Names = std::vector<std::string>;

TEST_F(SoundManagerTest, QueueKeepsRequestOrderWhateverOrderFilesLoad) {
  latency = {{"a.mp3", 50}, {"b.mp3", 80}, {"c.mp3", 10}};
  sm().playSound("a");
  sm().playSound("b.mp3");
  sm().playSound("c");
  advanceTo(30);  // c has loaded, but the head a has not: nothing starts
  EXPECT_EQ(playing(), Names{});
  advanceTo(60);
  EXPECT_EQ(playing(), Names{"a.mp3"});
  advanceTo(240);
  EXPECT_EQ(playing(), Names{"a.mp3"});
  advanceTo(260);
  EXPECT_EQ(playing(), Names{"b.mp3"});
  advanceTo(560);
  EXPECT_EQ(playing(), Names{"c.mp3"});
  advanceTo(2000);
  EXPECT_EQ(playing(), Names{});
  ASSERT_EQ(completes.size(), 1u);
  EXPECT_DOUBLE_EQ(completes[0], 50 + 200 + 300 + 500);
}

TEST_F(SoundManagerTest, QueuedAndParallelTogetherCompleteOnceAfterTheLastEnds) {
  struct Case {
    const char* queued;
    const char* parallel;
    double end;
  };
  for (Case c : {Case{"long", "a", 1000}, Case{"a", "long", 1000}, Case{"b", "b", 300}}) {
    SCOPED_TRACE(std::string(c.queued) + " + " + c.parallel);
    completes.clear();
    double t0 = now();
    sm().playSound(c.queued, false, true);
    sm().playSound(c.parallel, false, false);
    advanceTo(t0 + 3000);
    ASSERT_EQ(completes.size(), 1u);
    EXPECT_DOUBLE_EQ(completes[0] - t0, c.end);
  }
}

TEST_F(SoundManagerTest, StopOtherSoundsStopsAtOnceWithoutNoticeAndPlaysTheNewSound) {
  sm().playSound("long");
  sm().playSound("c");
  sm().playSound("long", false, false);
  advanceTo(100);
  ASSERT_EQ(playing(), (Names{"long.mp3", "long.mp3"}));
  sm().playSound("a", true);
  EXPECT_EQ(playing(), Names{});
  EXPECT_EQ(sm().queueLength(), 1u);
  EXPECT_TRUE(completes.empty());
  advanceTo(3000);
  ASSERT_EQ(completes.size(), 1u);  // only after a: c was forgotten
  EXPECT_DOUBLE_EQ(completes[0], 100 + 200);
}

TEST_F(SoundManagerTest, StopAllForgetsQueuedLoadsButParallelLoadsStillPlay) {
  sm().playSound("a", false, true);
  sm().playSound("b", false, false);
  sm().stopAll(true);  // a scene leaves right after its button sound
  ASSERT_EQ(completes, std::vector<double>{0});
  advanceTo(10);
  EXPECT_EQ(playing(), Names{"b.mp3"});
  advanceTo(1000);
  EXPECT_EQ(completes, (std::vector<double>{0, 300}));
}

TEST_F(SoundManagerTest, VolumesFollowTheArgumentAndTheSoundsSetting) {
  struct Case {
    double arg;
    bool soundsOff;
    double vol;
  };
  for (Case c : {Case{0.7, false, 0.7}, Case{-1, false, 1}, Case{0, false, 0}, Case{1.5, false, 1},
                 Case{-0.3, false, 0}, Case{-1, true, 0}, Case{0.7, true, 0}}) {
    SCOPED_TRACE(std::to_string(c.arg) + (c.soundsOff ? " off" : " on"));
    GlobalSettings::getInstance().sounds.currentState = c.soundsOff ? 1 : 0;
    completes.clear();
    double t0 = now();
    sm().playSound("a", false, false, c.arg);
    NVSoundID one("b.mp3", 3, std::nullopt, c.arg);
    std::vector<double> oneEnds;
    auto conn = one.on(SoundManagerEvent::NV_CHANNEL_COMPLETE, [&](plat::Event& e) {
      EXPECT_EQ(std::any_cast<int>(e.val), 3);
      oneEnds.push_back(now() - t0);
    });
    advanceTo(t0 + 10);
    auto p = sm().playingSounds();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_DOUBLE_EQ(p[0].volume, c.vol);
    EXPECT_DOUBLE_EQ(one.volume(), c.vol);
    advanceTo(t0 + 1000);
    // A silenced sound still runs its whole length.
    ASSERT_EQ(completes.size(), 1u);
    EXPECT_DOUBLE_EQ(completes[0] - t0, 200);
    EXPECT_EQ(oneEnds, std::vector<double>{300});
  }
}

TEST_F(SoundManagerTest, MusicRules) {
  // Default volume, looping without end.
  sm().playMusic("music/loop");
  EXPECT_TRUE(sm().musicPlaying());
  advanceTo(2000);
  ASSERT_TRUE(sm().musicChannel());
  EXPECT_EQ(sm().musicPath(), kDir + "music/loop.mp3");
  EXPECT_DOUBLE_EQ(sm().musicChannel()->volume(), SoundManager::default_music_volume);
  EXPECT_TRUE(sm().musicChannel()->playing());

  // The music setting off: volume 0 unless the settings are ignored.
  GlobalSettings::getInstance().music.currentState = 1;
  sm().playMusic("music/other", 1);
  advanceTo(2010);
  EXPECT_DOUBLE_EQ(sm().musicChannel()->volume(), 0);
  EXPECT_TRUE(sm().musicPlaying());
  sm().playMusic("music/other", 0.5, true);
  advanceTo(2020);
  EXPECT_DOUBLE_EQ(sm().musicChannel()->volume(), 0.5);
  GlobalSettings::getInstance().music.currentState = 0;

  // An empty name plays the last music again.
  sm().playMusic("music/loop");
  sm().playMusic();
  advanceTo(2030);
  EXPECT_EQ(sm().musicPath(), kDir + "music/loop.mp3");

  // The latest request wins, whatever order the files load in.
  latency = {{"music/loop.mp3", 50}, {"music/other.mp3", 10}};
  sm().playMusic("music/loop");
  sm().playMusic("music/other");
  advanceTo(2200);
  EXPECT_EQ(sm().musicPath(), kDir + "music/other.mp3");
  EXPECT_EQ(sm().lastMusicName(), "music/other");

  // stopMusic also drops a music still loading.
  sm().playMusic("music/loop");
  sm().stopMusic();
  EXPECT_FALSE(sm().musicPlaying());
  EXPECT_FALSE(sm().musicChannel());
  advanceTo(2400);
  EXPECT_FALSE(sm().musicChannel());
}

TEST_F(SoundManagerTest, MusicThatCannotLoadIsLoggedAndStillCountsAsRequested) {
  sm().playMusic("broken");
  advanceTo(100);
  EXPECT_TRUE(traced("broken.mp3"));
  EXPECT_TRUE(sm().musicPlaying());
  EXPECT_FALSE(sm().musicChannel());
}

TEST_F(SoundManagerTest, PauseHoldsEveryStartAndResumeGoesOnFromThere) {
  sm().playSound("long");
  sm().playSound("a");
  sm().playSound("b", false, false);
  advanceTo(100);
  sm().pause();
  EXPECT_EQ(playing(), (Names{"long.mp3", "b.mp3"}));  // remembered, not playing
  EXPECT_FALSE(sm().musicChannel());
  sm().playSound("c", false, false);  // loads while paused and waits
  advanceTo(600);
  EXPECT_TRUE(completes.empty());
  EXPECT_EQ(playing(), (Names{"long.mp3", "b.mp3"}));
  sm().resume();
  EXPECT_EQ(playing(), (Names{"long.mp3", "b.mp3", "c.mp3"}));
  advanceTo(1490);  // long resumed at 100 ms: 900 ms left
  EXPECT_EQ(playing(), Names{"long.mp3"});
  advanceTo(1510);
  EXPECT_EQ(playing(), Names{"a.mp3"});
  advanceTo(3000);
  EXPECT_EQ(completes, std::vector<double>{1500 + 200});
}

TEST_F(SoundManagerTest, QueuedSoundsRequestedWhilePausedWaitForResume) {
  sm().pause();
  sm().playSound("b");
  sm().playSound("missing");
  advanceTo(500);
  EXPECT_EQ(playing(), Names{});
  EXPECT_TRUE(completes.empty());
  sm().resume();
  EXPECT_EQ(playing(), Names{"b.mp3"});
  advanceTo(2000);
  EXPECT_EQ(completes, std::vector<double>{800 + SoundLoad::FAILED_LENGTH_MS});
}

TEST_F(SoundManagerTest, PauseRemembersPositions) {
  sm().playSound("long", false, false);
  advanceTo(250);
  sm().pause();
  advanceTo(400);
  sm().resume();
  advanceTo(500);
  // 250 ms before the pause and 100 ms after it.
  EXPECT_TRUE(completes.empty());
  advanceTo(400 + 750);
  EXPECT_EQ(completes, std::vector<double>{1150});
}

TEST_F(SoundManagerTest, OneShotSoundReportsItsEndUnlessStoppedOrReplaced) {
  std::vector<std::pair<int, double>> ends;
  auto one = std::make_unique<NVSoundID>("c.mp3", 5, "label");
  EXPECT_EQ(one->jmeno, "label");
  auto conn = one->on(SoundManagerEvent::NV_CHANNEL_COMPLETE, [&](plat::Event& e) {
    ends.push_back({std::any_cast<int>(e.val), now()});
  });
  advanceTo(1000);
  ASSERT_EQ(ends, (std::vector<std::pair<int, double>>{{5, 500}}));

  // stopSound while nothing plays does nothing; while it plays, no notice follows.
  one->stopSound();
  one->playSound("a.mp3", 6);
  advanceTo(1100);
  one->stopSound();
  advanceTo(2000);
  EXPECT_EQ(ends.size(), 1u);

  // Stopping or replaying while the file still loads drops that load.
  latency = {{"long.mp3", 100}};
  one->playSound("long.mp3", 7);
  one->stopSound();
  advanceTo(3500);
  EXPECT_EQ(ends.size(), 1u);
  one->playSound("long.mp3", 8);
  one->playSound("a.mp3", 9);
  advanceTo(5000);
  EXPECT_EQ(ends, (std::vector<std::pair<int, double>>{{5, 500}, {9, 3700}}));
}

TEST_F(SoundManagerTest, MissingOrBrokenFilesCountAsEndedAfterTheirLogLine) {
  for (std::string bad : {"missing", "broken"}) {
    SCOPED_TRACE(bad);
    traces.clear();
    completes.clear();
    double t0 = now();
    // In the queue: the next sound starts.
    sm().playSound(bad);
    sm().playSound("a");
    advanceTo(t0 + 1000);
    EXPECT_TRUE(traced(bad + ".mp3"));
    EXPECT_EQ(completes, std::vector<double>{t0 + SoundLoad::FAILED_LENGTH_MS + 200});

    // Alone among the parallel sounds: the flow still hears "SoundsComplete".
    completes.clear();
    sm().playSound(bad, false, false);
    advanceTo(t0 + 2000);
    EXPECT_EQ(completes.size(), 1u);

    // In a one-shot object: its end notice comes, after the log line.
    traces.clear();
    NVSoundID one(bad + ".mp3", 4);
    bool loggedFirst = false;
    int notices = 0;
    auto conn = one.on(SoundManagerEvent::NV_CHANNEL_COMPLETE, [&](plat::Event&) {
      ++notices;
      loggedFirst = traced(bad + ".mp3");
    });
    EXPECT_EQ(notices, 0);  // never inside the call
    advanceTo(t0 + 3000);
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(loggedFirst);

    // Replayed on every end, like a looping belt noise: time still moves on.
    auto again =
        one.on(SoundManagerEvent::NV_CHANNEL_COMPLETE, [&](plat::Event&) { one.playSound(bad + ".mp3"); });
    one.playSound(bad + ".mp3");
    advanceTo(t0 + 4000);
    EXPECT_GT(notices, 5);
    EXPECT_LT(notices, 30);
    one.stopSound();
  }
}

TEST_F(SoundManagerTest, ASoundPlayedAgainIsNotDecodedAgain) {
  sm().playSound("a", false, false);
  EXPECT_EQ(plat::Background::outstanding(), 1);
  advanceTo(500);
  sm().playSound("a.mp3", false, false);
  NVSoundID one("a.mp3");
  EXPECT_EQ(plat::Background::outstanding(), 0);
  EXPECT_EQ(SoundCache::instance().size(), 1u);
  advanceTo(510);
  EXPECT_EQ(playing(), Names{"a.mp3"});
  EXPECT_TRUE(one.playing());
}

TEST_F(SoundManagerTest, SecondInstanceIsRefused) {
  sm();
  EXPECT_THROW(SoundManager(), std::logic_error);
}

}  // namespace
