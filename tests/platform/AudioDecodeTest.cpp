/*
 * Checks the MP3 decoder against small fixture files and the mixer against sums worked out by
 * hand. Both meet in Pcm, whose samples are interleaved stereo floats: frame i sits at samples[2i]
 * and samples[2i + 1]. The mixer tests call mix() directly, so time here is counted in frames and
 * each call carries on where the last one ended.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/store/Files.h"
#include "platform/media/Mixer.h"
#include "platform/media/Mp3Decoder.h"

using namespace plat;

namespace {
std::string fixture(const std::string& name) {
  auto b = Files::read(std::string(LUMEKO_FIXTURES_DIR) + "/audio/" + name);
  EXPECT_TRUE(b) << name;
  return b.value_or("");
}
// Takes a range of frames, end excluded, and averages over both channels together. The range must
// not be empty, since its length is the divisor.
double rms(const Pcm& p, std::size_t from, std::size_t to) {
  double s = 0;
  for (std::size_t i = from * 2; i < to * 2; ++i) s += p.samples[i] * p.samples[i];
  return std::sqrt(s / static_cast<double>((to - from) * 2));
}
}  // namespace

TEST(Mp3Decoder, DecodesToStereoAtTheMixerRateWithoutPadding) {
  struct Case {
    const char* file;
    double ms;
  };
  for (auto c : {Case{"tone-1000ms-44k.mp3", 1000}, Case{"tone-500ms-22k-mono.mp3", 500}}) {
    std::string err;
    auto pcm = Mp3Decoder::decode(fixture(c.file), Mixer::kRate, &err);
    ASSERT_TRUE(pcm) << c.file << ": " << err;
    EXPECT_EQ(pcm->rate, Mixer::kRate);
    EXPECT_NEAR(pcm->lengthMs(), c.ms, 2) << c.file;
    // A tone at -6 dB: RMS near 0.5 / sqrt(2) in the middle, in both channels.
    EXPECT_NEAR(rms(*pcm, pcm->frames() / 4, pcm->frames() * 3 / 4), 0.354, 0.03) << c.file;
    if (std::string(c.file).find("mono") != std::string::npos) {
      // Looks at each 97th frame, which covers the whole length without comparing all of them.
      for (std::size_t i = 0; i < pcm->frames(); i += 97)
        ASSERT_EQ(pcm->samples[i * 2], pcm->samples[i * 2 + 1]) << "mono is copied to both channels";
    }
  }
}

TEST(Mp3Decoder, DataThatIsNoMp3FailsWithText) {
  // Three kinds of bad input: a damaged file, no bytes at all, and 5000 bytes of 0xFF, which look
  // like the start of a frame header over and over.
  for (std::string bytes : {fixture("broken.mp3"), std::string(), std::string(5000, '\xff')}) {
    std::string err;
    EXPECT_FALSE(Mp3Decoder::decode(bytes, Mixer::kRate, &err));
    EXPECT_FALSE(err.empty());
  }
  // A file cut in half decodes what it holds.
  std::string half = fixture("tone-1000ms-44k.mp3");
  half.resize(half.size() / 2);
  std::string err;
  auto pcm = Mp3Decoder::decode(half, Mixer::kRate, &err);
  ASSERT_TRUE(pcm) << err;
  // The cut can fall inside a frame, so the length is held to 500 ms only within 60 ms.
  EXPECT_NEAR(pcm->lengthMs(), 500, 60);
}

TEST(Mixer, SumsChannelsWithVolumesLoopsAndMaster) {
  auto pcm = std::make_shared<Pcm>();
  pcm->samples = {0.1f, -0.1f, 0.2f, -0.2f, 0.3f, -0.3f, 0.4f, -0.4f};  // 4 frames
  Mixer m;
  auto a = m.add(pcm, 0, 1, 1.0f);
  m.add(pcm, 2, 3, 0.5f);  // frames 2, 3 three times
  std::vector<float> out(2 * 8);
  m.mix(out.data(), 3);
  // Output frame 0 is a's frame 0 plus b's frame 2 at half volume: 0.1 + 0.3 * 0.5 = 0.25. Frame 1
  // pairs 0.2 with 0.4 * 0.5, and frame 2 pairs 0.3 with b's frame 2 again, as b has started its
  // second loop.
  std::vector<float> want = {0.1f + 0.15f, -0.25f, 0.2f + 0.2f, -0.4f, 0.3f + 0.15f, -0.45f};
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_FLOAT_EQ(out[i], want[i]) << i;
  m.setMaster(0.5f);
  m.mix(out.data(), 4);
  // a: frame 3 then done; b: frames 3, 2, 3, then done.
  want = {(0.4f + 0.2f) * 0.5f, -0.3f, 0.15f * 0.5f, -0.075f, 0.2f * 0.5f, -0.1f, 0, 0};
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_FLOAT_EQ(out[i], want[i]) << i;
  EXPECT_EQ(m.channels(), 0u);
  m.remove(a);  // already gone: no effect
}

TEST(Mixer, MasterZeroSilencesWithoutStoppingAndOutputIsClamped) {
  auto pcm = std::make_shared<Pcm>();
  pcm->samples.assign(200, 0.9f);
  Mixer m;
  m.add(pcm, 0, 1, 1);
  m.add(pcm, 0, 1, 1);
  m.setMaster(0);
  std::vector<float> out(100);
  // 50 of the 100 frames pass in silence, so the next 50 are the last ones.
  m.mix(out.data(), 50);
  for (float v : out) EXPECT_EQ(v, 0.0f);
  m.setMaster(1);
  m.mix(out.data(), 50);
  for (float v : out) EXPECT_EQ(v, 1.0f);  // 0.9 + 0.9 clamped
  EXPECT_EQ(m.channels(), 0u);             // both ended after 100 frames: muting did not hold them
}
