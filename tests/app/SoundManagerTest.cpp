#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AppEnv.h"
#include "events/SoundManagerEvent.h"
#include "platform/core/Background.h"
#include "platform/media/Audio.h"
#include "platform/media/Mixer.h"
#include "platform/media/Pcm.h"
#include "platform/media/Sound.h"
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

class SoundManagerTest : public AppTest {
 protected:
  SoundManagerTest() { layoutsAndFonts = false; }
  std::map<std::string, double> latency;  // file name (no folder) -> ms
  std::vector<double> completes;          // clock times of "SoundsComplete"

  void SetUp() override {
    AppTest::SetUp();
    ProjectVars::SND_DIR = kDir;
    SoundLoad::setExtraLatency([this](const std::string& path) {
      auto it = latency.find(path.substr(kDir.size()));
      return it == latency.end() ? 0.0 : it->second;
    });
    conns +=
        sm().on(SoundManagerEvent::SOUNDS_COMPLETE, [this](plat::Event&) { completes.push_back(now()); });
  }
  void TearDown() override {
    SoundCache::instance().setBudget(SoundCache::DEFAULT_BUDGET);
    AppTest::TearDown();
  }

  static SoundManager& sm() { return SoundManager::getInstance(); }
  void advanceTo(double t) { runtime->advance(t - now()); }

  // The file names of the effect sounds that play, the current queued one first.
  std::vector<std::string> playing() const {
    std::vector<std::string> out;
    for (auto& p : sm().playingSounds()) out.push_back(p.path.substr(kDir.size()));
    return out;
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

// The decoded sounds of the cache, dropped to keep within the budget.

std::shared_ptr<plat::Sound> pcmSound(double seconds) {
  auto pcm = std::make_shared<plat::Pcm>();
  pcm->samples.resize(static_cast<std::size_t>(seconds * plat::Mixer::kRate) * 2);
  auto s = std::make_shared<plat::Sound>();
  s->setPcm(pcm);
  return s;
}

std::vector<float> mixed(std::size_t frames) {
  std::vector<float> out(frames * 2);
  plat::Audio::mixer().mix(out.data(), frames);
  return out;
}

TEST_F(SoundManagerTest, CacheKeepsTheMostRecentWithinItsBudgetAndNoLongSound) {
  auto& cache = SoundCache::instance();
  auto one = SoundCache::decodedBytes(*pcmSound(1));
  cache.setBudget(3 * one);
  for (const char* p : {"w1", "w2", "w3"}) cache.put(p, pcmSound(1));
  ASSERT_TRUE(cache.get("w1"));  // used again: w2 is now the least recently used
  cache.put("w4", pcmSound(1));
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_LE(cache.bytes(), 3 * one);
  EXPECT_FALSE(cache.get("w2"));
  for (const char* p : {"w1", "w3", "w4"}) EXPECT_TRUE(cache.get(p)) << p;

  // A sound longer than MAX_SOUND (music) is never kept, whatever the budget.
  cache.setBudget(std::size_t(1) << 30);
  auto music = pcmSound(32);
  ASSERT_GT(SoundCache::decodedBytes(*music), SoundCache::MAX_SOUND);
  cache.put("music", music);
  EXPECT_FALSE(cache.get("music"));
}

TEST_F(SoundManagerTest, AnEvictedSoundIsDecodedAgainAndPlaysTheSame) {
  auto& cache = SoundCache::instance();
  sm().playSound("c", false, false);
  advanceTo(10);
  const auto first = mixed(4096);
  ASSERT_NE(*std::max_element(first.begin(), first.end()), 0.0f) << "c is heard";
  sm().playSound("a", false, false);
  advanceTo(600);
  ASSERT_EQ(cache.size(), 2u);
  // Room for c and a only: b drops c, the least recently used, and a stays.
  cache.setBudget(cache.bytes());
  sm().playSound("b", false, false);
  advanceTo(1000);
  EXPECT_FALSE(cache.get(kDir + "c.mp3"));
  EXPECT_TRUE(cache.get(kDir + "a.mp3"));
  EXPECT_TRUE(cache.get(kDir + "b.mp3"));

  sm().playSound("c", false, false);
  EXPECT_EQ(plat::Background::outstanding(), 1) << "decoded again";
  advanceTo(1010);
  ASSERT_EQ(playing(), Names{"c.mp3"});
  EXPECT_EQ(mixed(4096), first);
}

TEST_F(SoundManagerTest, ASoundPlayingIsNeverFreedUnderIt) {
  auto& cache = SoundCache::instance();
  auto pcm = std::make_shared<plat::Pcm>();
  pcm->samples.assign(std::size_t(plat::Mixer::kRate) / 2 * 2, 0.25f);  // 500 ms
  std::weak_ptr<const plat::Pcm> samples = pcm;
  auto sound = std::make_shared<plat::Sound>();
  sound->setPcm(std::move(pcm));
  cache.put("s", sound);
  auto channel = sound->play();
  ASSERT_TRUE(channel);
  // Dropped by the cache and by its owner while it plays: the channel keeps the samples.
  cache.setBudget(0);
  EXPECT_EQ(cache.size(), 0u);
  sound.reset();
  const auto out = mixed(1000);
  EXPECT_FLOAT_EQ(out.front(), 0.25f);
  EXPECT_FLOAT_EQ(out.back(), 0.25f);
  EXPECT_TRUE(channel->playing());
  EXPECT_FALSE(samples.expired());
  // Freed once it has played.
  advanceTo(600);
  EXPECT_FALSE(channel->playing());
  EXPECT_TRUE(samples.expired());
}

}  // namespace
