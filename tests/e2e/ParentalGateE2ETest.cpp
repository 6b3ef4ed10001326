/*
 * Checks the parental gate and the rating button by running the app twice or more from the same
 * script. A first run only dumps the object tree, from which the tests work out where to press.
 * Later runs repeat the same opening steps and add the press, so the positions found hold only
 * because every run uses the same seed and screen size. Results are read from the printed lines
 * and the final tree.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "LumekoRun.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Keeps the tree already parsed, so that the run's folder can be deleted before the test looks at
// the result.
struct Run {
  int code = -1;
  std::vector<std::string> lines;
  json tree;
};

// The real binary, headless, on a fixed seed, in a fresh folder; the script ends with a tree dump.
Run runApp(const std::string& name, const std::string& script, const std::string& size) {
  e2e::Run run = e2e::runApp("gate_" + name, script + "tree tree.json\n", size, "--seed 4711");
  // With exceptions off, an absent or broken dump gives a discarded value in which find() matches
  // nothing, so the test fails on its own checks instead of a throw.
  Run r{run.code, run.lines, json::parse(e2e::slurp(run.dir / "tree.json"), nullptr, false)};
  fs::remove_all(run.dir);
  return r;
}

using e2e::find;

// Compares whole lines, whereas e2e::Run::has also accepts a line that merely ends with the text.
bool has(const Run& r, const std::string& line) {
  return std::find(r.lines.begin(), r.lines.end(), line) != r.lines.end();
}

struct Answer {
  double x, y;  // centre in screen pixels
  bool right;
};

// The gate's four answers as the tree shows them, judged by its question.
std::vector<Answer> answers(const json& tree) {
  std::vector<Answer> out;
  const json* gate = find(tree, "class", "ParentalGate");
  if (!gate) return out;
  const json* q = find(*gate, "name", "priklad");
  if (!q) return out;
  int a = 0, b = 0;
  // For "7 + 5 =" this reads 7 and 5, and the answer showing "12" is the right one.
  if (std::sscanf(q->value("text", "").c_str(), "%d + %d =", &a, &b) != 2) return out;
  for (int i = 0; i < 4; ++i) {
    const json* clip = find(*gate, "name", "vysl" + std::to_string(i));
    // An incomplete gate yields an empty list, which the caller's size check catches.
    if (!clip) return {};
    const json* t = find(*clip, "name", "vysledek");
    const json& bx = (*clip)["bounds"];
    out.push_back({bx["x"].get<double>() + bx["width"].get<double>() / 2,
                   bx["y"].get<double>() + bx["height"].get<double>() / 2,
                   t && t->value("text", "") == std::to_string(a + b)});
  }
  return out;
}

const std::string kOpen =
    "wait 1500\n"
    "event parentalStart https://example.com/from-e2e\n"
    "frames 1\n";

class ParentalGateE2E : public ::testing::TestWithParam<const char*> {};

TEST_P(ParentalGateE2E, RightAnswerOpensTheLinkAndWrongOnesDoNot) {
  const std::string size = GetParam();
  auto look = runApp("look", kOpen, size);
  ASSERT_EQ(look.code, 0);
  auto list = answers(look.tree);
  ASSERT_EQ(list.size(), 4u) << "the gate shows its question and four answers";
  ASSERT_EQ(std::count_if(list.begin(), list.end(), [](const Answer& a) { return a.right; }), 1);
  EXPECT_FALSE(has(look, "open https://example.com/from-e2e"));

  // One tap closes the gate, so each answer needs a run of its own.
  for (const auto& a : list) {
    std::ostringstream tap;
    tap << kOpen << "tap " << a.x << " " << a.y << "\nframes 1\n";
    auto r = runApp(a.right ? "right" : "wrong", tap.str(), size);
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(has(r, "open https://example.com/from-e2e"), a.right) << a.x << "," << a.y;
    EXPECT_EQ(find(r.tree, "class", "ParentalGate"), nullptr) << "one tap closes the gate";
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ParentalGateE2E, ::testing::Values("1920x1080", "1024x768"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

// The main menu's rating button, held, opens the rating link without the gate; a short press does not.
TEST(HoldButtonE2E, RatingButtonHeldThreeSecondsOpensTheRatingLink) {
  const std::string menu = "wait 1500\ntap 5 5\nframes 3\n";  // a tap ends the logo intro
  auto look = runApp("menu", menu, "1280x800");
  ASSERT_EQ(look.code, 0);
  const json* rate = find(look.tree, "class", "ButtRate");
  ASSERT_TRUE(rate) << "the main menu shows the rating button";
  const json& b = (*rate)["bounds"];
  std::ostringstream at;
  at << b["x"].get<double>() + b["width"].get<double>() / 2 << " "
     << b["y"].get<double>() + b["height"].get<double>() / 2;
  const std::string link = "open market://details?id=com.norvane.lumeko";

  // At 60 frames for three seconds, 56 frames is 2.8 seconds, just too short.
  auto shortPress = runApp(
      "short", menu + "press " + at.str() + "\nframes 56\nrelease " + at.str() + "\nframes 2\n", "1280x800");
  EXPECT_FALSE(has(shortPress, link));
  auto held = runApp("held", menu + "press " + at.str() + "\nframes 60\nrelease " + at.str() + "\nframes 2\n",
                     "1280x800");
  EXPECT_TRUE(has(held, link));
  // Exactly one, so the release after the hold must not open the link again.
  EXPECT_EQ(std::count(held.lines.begin(), held.lines.end(), link), 1);
  EXPECT_EQ(find(held.tree, "class", "ParentalGate"), nullptr) << "the hold stands in for the gate";
}
