/*
 * Tests loading, playing and writing sound on a hand-driven clock, so each end time can be checked
 * exactly and no audio device is needed. A Sound holds the samples, play() gives a SoundChannel,
 * and the shared Audio mixer does the mixing. Load results and end notices arrive as events while
 * the Runtime turns or advances. Master volume, mixer and channels are shared by the whole
 * process, which is why the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "TempDir.h"
#include "platform/media/Audio.h"
#include "platform/store/Files.h"
#include "platform/time/Runtime.h"
#include "platform/media/Sound.h"

using namespace plat;

namespace {

// A sound of exactly `ms` milliseconds of a constant level.
std::shared_ptr<const Pcm> flat(double ms, float level = 0.5f) {
  // Whole frames first, then times 2 for stereo: scaling the sample count directly could leave
  // half a frame. At 44100 Hz, 100 ms gives 4410 frames and 8820 samples.
  auto p = std::make_shared<Pcm>();
  p->samples.assign(static_cast<std::size_t>(ms * Mixer::kRate / 1000) * 2, level);
  return p;
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Audio::setMasterVolume(1);
    clock().set(1000);
  }
  // Channels outlive their handles, so one still playing would leak into the next test unless it
  // is stopped here.
  void TearDown() override {
    SoundChannel::stopAll();
    Audio::stop();
    Audio::setMasterVolume(1);
  }
  ManualClock& clock() { return *rt.manualClock(); }
  Runtime rt{std::make_unique<ManualClock>()};
};

}  // namespace

TEST_F(AudioTest, LoadsMp3OnALaterTurnOrFailsWithItsText) {
  std::string dir = std::string(LUMEKO_FIXTURES_DIR) + "/audio/";
  struct Case {
    std::string path;
    const char* type;
    const char* errorPart;
  };
  const Case cases[] = {{dir + "tone-1000ms-44k.mp3", events::COMPLETE, ""},
                        {dir + "broken.mp3", events::IO_ERROR, "mp3"},
                        {dir + "missing.mp3", events::IO_ERROR, "missing.mp3"}};
  for (auto& c : cases) {
    Sound s;
    std::vector<std::string> seen;
    Connections cs;
    // Listens for both outcomes, so a load that reported twice or reported the wrong one would
    // show in the list.
    for (auto t : {events::COMPLETE, events::IO_ERROR})
      cs += s.on(t, [&](Event& e) { seen.push_back(e.type); });
    s.load(c.path);
    EXPECT_TRUE(seen.empty()) << "reported inside load()";
    EXPECT_TRUE(s.loading());
    rt.turn();
    ASSERT_EQ(seen, std::vector<std::string>{c.type}) << c.path;
    // For the good file errorPart is empty, and find("") matches at 0 in any text, so this line
    // tests the text of the failing cases only.
    EXPECT_NE(s.error().find(c.errorPart), std::string::npos) << s.error();
    EXPECT_EQ(s.loaded(), std::string(c.type) == events::COMPLETE);
  }
  Sound s;
  s.load(dir + "tone-1000ms-44k.mp3");
  rt.turn();
  EXPECT_NEAR(s.length(), 1000, 2);
  // A sound destroyed or reloaded while loading never reports its first load.
  int reports = 0;
  // The first sound is destroyed before the turn that would report it, and the second replaces a
  // good load with a broken one. Only the broken load may report, so the count ends at 1.
  auto gone = std::make_unique<Sound>();
  auto c1 = gone->on(events::COMPLETE, [&](Event&) { ++reports; });
  gone->load(dir + "tone-1000ms-44k.mp3");
  gone.reset();
  Sound again;
  auto c2 = again.on(events::IO_ERROR, [&](Event&) { ++reports; });
  again.load(dir + "tone-1000ms-44k.mp3");
  again.load(dir + "broken.mp3");
  rt.turn();
  EXPECT_EQ(reports, 1);
}

TEST_F(AudioTest, EndsExactlyAfterItsLengthWhateverTheVolume) {
  struct Case {
    double start;
    long long loops;
    double volume;
    double endsAfter;
  };
  // The play time is loops * (1000 - start), as each loop begins again at start: 250 with 3 loops
  // gives 3 * 750 = 2250. A start at or past the end finishes with nothing to play, and a negative
  // start counts as 0.
  const Case cases[] = {{0, 1, 1, 1000}, {250, 1, 0, 750}, {250, 3, 0.5, 2250}, {0, 2, 0, 2000},
                        {999, 1, 1, 1},  {1000, 1, 1, 0},  {5000, 1, 1, 0},     {-20, 1, 1, 1000}};
  for (auto& c : cases) {
    Sound s;
    s.setPcm(flat(1000));
    double t = rt.now();
    auto ch = s.play(c.start, c.loops, c.volume);
    ASSERT_TRUE(ch);
    std::vector<double> ends;
    // The listener is attached after play() has returned, so even a sound with nothing to play
    // must hold its notice back for a later turn.
    auto conn = ch->on(events::SOUND_COMPLETE, [&](Event&) { ends.push_back(rt.now()); });
    EXPECT_TRUE(ends.empty());
    // Half a millisecond before the end nothing may have been reported; a case of length 0 has no
    // such moment and skips this.
    if (c.endsAfter >= 1) {
      rt.advance(c.endsAfter - 0.5);
      EXPECT_TRUE(ends.empty()) << c.start << " x" << c.loops;
      EXPECT_TRUE(ch->playing());
    }
    rt.advance(c.endsAfter >= 1 ? 0.5 : 0);
    rt.turn();
    ASSERT_EQ(ends.size(), 1u) << c.start << " x" << c.loops;
    EXPECT_DOUBLE_EQ(ends[0], t + c.endsAfter) << c.start << " x" << c.loops;
    EXPECT_FALSE(ch->playing());
    // A finished channel stands at the sound's full length, also when its start was 5000.
    EXPECT_DOUBLE_EQ(ch->position(), 1000);
    rt.advance(5000);
    EXPECT_EQ(ends.size(), 1u);
  }
  EXPECT_EQ(Audio::mixer().channels(), 0u);
}

TEST_F(AudioTest, PositionsStopAndMasterVolume) {
  Sound s;
  s.setPcm(flat(1000));
  auto ch = s.play(250, 2, 1);
  rt.advance(100);
  EXPECT_DOUBLE_EQ(ch->position(), 350);
  rt.advance(700);
  // 800 ms after the start, the first pass has used 750 and the second has run 50: 250 + 50 = 300.
  EXPECT_DOUBLE_EQ(ch->position(), 300);  // second loop, again from 250
  // Master volume 0 silences; nothing stops and the end keeps its time.
  Audio::setMasterVolume(0);
  EXPECT_TRUE(ch->playing());
  int ends = 0;
  auto c1 = ch->on(events::SOUND_COMPLETE, [&](Event&) { ++ends; });
  // 800 + 700 = 1500 ms, which is both passes of 750.
  rt.advance(700);
  EXPECT_EQ(ends, 1);
  Audio::setMasterVolume(1);
  // Stop: no end notice, position frozen.
  auto b = s.play(0, 1, 1);
  auto c2 = b->on(events::SOUND_COMPLETE, [&](Event&) { ++ends; });
  rt.advance(400);
  b->stop();
  // A second stop() has no further effect.
  b->stop();
  EXPECT_FALSE(b->playing());
  rt.advance(2000);
  EXPECT_DOUBLE_EQ(b->position(), 400);
  EXPECT_EQ(ends, 1);
  // A channel plays on when the app drops its handle.
  auto dropped = s.play(0, 1, 1);
  auto c3 = dropped->on(events::SOUND_COMPLETE, [&](Event&) { ++ends; });
  // Only the handle goes; the connection c3 stays, so the end notice can still be counted.
  dropped.reset();
  rt.advance(1000);
  EXPECT_EQ(ends, 2);
  EXPECT_EQ(Audio::mixer().channels(), 0u);
  Sound empty;
  EXPECT_EQ(empty.play(), nullptr);
  // stopAll ends every channel without a notice.
  auto x = s.play(0, 1, 1), y = s.play(0, 5, 1);
  auto c4 = x->on(events::SOUND_COMPLETE, [&](Event&) { ++ends; });
  SoundChannel::stopAll();
  rt.advance(10000);
  EXPECT_FALSE(x->playing() || y->playing());
  EXPECT_EQ(ends, 2);
  EXPECT_EQ(Audio::mixer().channels(), 0u);
}

// Two overlapping sounds and a mute are written to a WAV file, then single samples are read back.
// A volume change must take effect at the clock time of the call, so the audio up to that time has
// to be mixed at the old volume.
TEST_F(AudioTest, HeadlessMixIsWrittenAsTheClockAdvances) {
  TempDir dir;
  ASSERT_TRUE(Audio::startHeadless(dir / "out.wav"));
  Sound s;
  s.setPcm(flat(100, 0.5f));
  rt.advance(50);
  auto a = s.play(0, 1, 0.5);  // 0.25 from 50 ms to 150 ms
  rt.advance(20);
  auto b = s.play(0, 1, 1);  // plus 0.5 from 70 ms to 170 ms
  rt.advance(30);
  Audio::setMasterVolume(0);  // silent from 100 ms to 120 ms
  rt.advance(20);
  Audio::setMasterVolume(1);
  rt.advance(80);  // to 200 ms
  Audio::stop();
  auto wav = Files::read(dir / "out.wav");
  ASSERT_TRUE(wav);
  // A 44-byte header, then 44100 * 0.2 = 8820 frames of 4 bytes each.
  ASSERT_EQ(wav->size(), 44u + 8820u * 4);  // 200 ms of 16-bit stereo
  EXPECT_EQ(wav->substr(0, 4), "RIFF");
  EXPECT_EQ(wav->substr(8, 8), "WAVEfmt ");
  // Reads the left sample at a time in ms. The frame number is cut to a whole number before the
  // times 4, or the offset could land inside a frame: 60 ms is frame 2646, byte 44 + 10584.
  auto at = [&](double ms) {
    std::int16_t v;
    std::memcpy(&v, wav->data() + 44 + static_cast<std::size_t>(ms * 44.1) * 4, 2);
    return v / 32767.0;
  };
  struct Case {
    double ms, level;
  };
  // Each time lies well inside a stretch of constant level: 90 ms has both sounds, 0.25 + 0.5 =
  // 0.75, and at 160 ms only b is left.
  for (auto c : {Case{10, 0}, Case{60, 0.25}, Case{90, 0.75}, Case{110, 0}, Case{130, 0.75}, Case{160, 0.5},
                 Case{190, 0}})
    EXPECT_NEAR(at(c.ms), c.level, 0.001) << c.ms << " ms";
}
