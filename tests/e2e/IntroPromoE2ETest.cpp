#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "ContentServer.h"
#include "LumekoRun.h"

// The real binary against the local content server, whose settings for the desktop's id switch the
// intro promotion wall on: the wall follows the logo intro, a banner asks through the parental gate,
// the right answer opens the shown app's page, and the skip button goes on to the main menu.
namespace {

using namespace e2e;
using nlohmann::json;

// The centre of the gate's right answer, from the tree, judged by its question.
std::string rightAnswer(const json& tree) {
  const json* gate = find(tree, "class", "ParentalGate");
  if (!gate) return "";
  const json* q = find(*gate, "name", "priklad");
  int a = 0, b = 0;
  if (!q || std::sscanf(q->value("text", "").c_str(), "%d + %d =", &a, &b) != 2) return "";
  for (int i = 0; i < 4; ++i) {
    const json* clip = find(*gate, "name", "vysl" + std::to_string(i));
    const json* t = clip ? find(*clip, "name", "vysledek") : nullptr;
    if (!t || t->value("text", "") != std::to_string(a + b)) continue;
    const json& bx = (*clip)["bounds"];
    std::ostringstream at;
    at << bx["x"].get<double>() + bx["width"].get<double>() / 2 << " "
       << bx["y"].get<double>() + bx["height"].get<double>() / 2;
    return at.str();
  }
  return "";
}

TEST(IntroPromoE2E, WallAfterTheIntroGateThenTheMenu) {
  for (const char* size : {"1280x800", "1024x768"}) {
    SCOPED_TRACE(size);
    auto dir = freshDir(std::string("intropromo_") + size);
    ContentServer server(dir / "server");
    ASSERT_TRUE(server.ok()) << slurp(dir / "server" / "server.txt");
    const std::string more = "--seed 4711 " + server.settingsFrom("norvane_google/settings");
    // The logo intro runs out by itself; the first banner shows its first app.
    const std::string toGate = "wait 9500\ntree wall.json\ntapname bannner1\nframes 1\ntree gate.json\n";

    fs::create_directories(dir / "look");
    auto look = runAppIn(dir / "look", toGate, size, more);
    ASSERT_EQ(look.code, 0) << look.err;
    auto wall = json::parse(slurp(dir / "look" / "wall.json"));
    const json* shown = find(wall, "class", "IntroPromo");
    ASSERT_TRUE(shown) << look.out;
    const json* play = find(*shown, "name", "btn_SkipAndPlay");
    const json* back = find(*shown, "name", "btn_SkipAndBack");
    ASSERT_TRUE(play && back);
    EXPECT_TRUE(play->value("visible", false));
    EXPECT_FALSE(back->value("visible", true));
    EXPECT_FALSE(look.has("nacti Menu")) << "the wall stands in for the menu";
    const std::string at = rightAnswer(json::parse(slurp(dir / "look" / "gate.json")));
    ASSERT_FALSE(at.empty()) << "the banner opened the gate";

    fs::create_directories(dir / "answer");
    auto r = runAppIn(
        dir / "answer",
        toGate + "tap " + at + "\nframes 1\ntapname btn_SkipAndPlay\nwait 300\ntree menu.json\n", size, more);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string open = "open itms-apps://itunes.apple.com/us/app/balloon-pop-abc/id9990000101?mt=8";
    ASSERT_TRUE(r.has(open)) << r.out;
    ASSERT_TRUE(r.has("nacti Menu")) << r.out;
    EXPECT_GT(r.at("nacti Menu"), r.at(open));
    auto menu = json::parse(slurp(dir / "answer" / "menu.json"));
    EXPECT_TRUE(find(menu, "class", std::string(size) == "1024x768" ? "Menu_TV" : "Menu"));
    EXPECT_FALSE(find(menu, "class", "IntroPromo"));
  }
}

}  // namespace
