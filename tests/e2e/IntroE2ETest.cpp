#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "LumekoRun.h"

// The logo intro in the real binary: after the splash it plays with its sounds and hands over to
// the main menu at its end or at a tap.
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using namespace e2e;

int count(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// Loudness (RMS of 16-bit stereo samples, 0..1) of a stretch of a WAV written by --audio-out.
double loudness(const std::string& wav, double fromS, double toS) {
  if (wav.size() < 44) return -1;
  auto u32 = [&](size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(wav[at + i]);
    return v;
  };
  double rate = u32(24);
  size_t first = 44 + static_cast<size_t>(fromS * rate) * 4, last = 44 + static_cast<size_t>(toS * rate) * 4;
  last = std::min(last, wav.size() - wav.size() % 2);
  double sum = 0;
  size_t n = 0;
  for (size_t i = first; i + 1 < last; i += 2, ++n) {
    auto s = static_cast<std::int16_t>(static_cast<unsigned char>(wav[i]) | wav[i + 1] << 8);
    sum += (s / 32768.0) * (s / 32768.0);
  }
  return n ? std::sqrt(sum / n) : -1;
}

// Splash for one second, then the intro's seven seconds with its sounds; "nacti Menu" only once
// it has ended.
TEST(IntroE2E, PlaysWithItsSoundsThenLoadsTheMenu) {
  auto r = runApp("intro_full",
                  "wait 1100\n"
                  "tree start.json\n"
                  "wait 3000\n"
                  "tree mid.json\n"
                  "wait 3400\n"
                  "tree before_end.json\n"
                  "wait 1900\n",
                  "1280x800", "--audio-out intro.wav");
  ASSERT_EQ(r.code, 0) << r.err;

  auto start = json::parse(slurp(r.dir / "start.json"));
  ASSERT_TRUE(find(start, "class", "Default")) << "the wide intro";
  const json* opice = find(start, "name", "opice_mc");
  ASSERT_TRUE(opice);
  EXPECT_LE(opice->at("currentFrame").get<int>(), 4);
  EXPECT_GE(opice->at("totalFrames").get<int>(), 75) << "long enough for every cue";
  EXPECT_TRUE(find(start, "name", "ptak_mc"));

  auto mid = json::parse(slurp(r.dir / "mid.json"));
  ASSERT_TRUE(find(mid, "name", "opice_mc"));
  EXPECT_NEAR(find(mid, "name", "opice_mc")->at("currentFrame").get<int>(), 64, 3) << "20 frames a second";

  // The cues sound on their frames: the opening sparkle and birds, the greeting from frame 75;
  // nothing plays before the intro starts.
  std::string wav = slurp(r.dir / "intro.wav");
  EXPECT_LT(loudness(wav, 0.0, 0.9), 0.001) << "the splash is silent";
  EXPECT_GT(loudness(wav, 1.1, 1.5), 0.01) << "frame 2: sparkle and birds";
  EXPECT_GT(loudness(wav, 4.9, 5.5), 0.01) << "frame 75: the greeting";

  auto beforeEnd = json::parse(slurp(r.dir / "before_end.json"));
  ASSERT_TRUE(find(beforeEnd, "name", "opice_mc"));
  auto last = find(beforeEnd, "name", "opice_mc");
  EXPECT_LT(last->at("currentFrame").get<int>(), last->at("totalFrames").get<int>());
  // The trace is printed as the run goes: the hand-over comes once, after the intro's last frame.
  EXPECT_EQ(count(r.lines, "nacti Menu"), 1);
  auto started = std::find(r.lines.begin(), r.lines.end(), "start app");
  auto menu = std::find(r.lines.begin(), r.lines.end(), "nacti Menu");
  EXPECT_LT(started, menu);
}

TEST(IntroE2E, ATapHandsOverAtOnce) {
  auto quick = runApp("intro_tap_before", "wait 1500\n");
  ASSERT_EQ(quick.code, 0) << quick.err;
  EXPECT_EQ(count(quick.lines, "nacti Menu"), 0) << "the intro is still running";

  auto tapped = runApp("intro_tap", "wait 1500\ntap 640 400\ntap 5 5\nwait 100\n");
  ASSERT_EQ(tapped.code, 0) << tapped.err;
  EXPECT_EQ(count(tapped.lines, "nacti Menu"), 1);
}

}  // namespace
