#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "ContentServer.h"
#include "LumekoRun.h"

namespace fs = std::filesystem;
using nlohmann::json;

// The real binary against tools/content-server, in both layouts: the promotion banner comes onto
// the main menu, a tap opens the app list or asks for the promoted app's link through the parental
// gate, and the banner is gone on every other screen.
namespace {

using e2e::find;

const std::string kStarfish = "market://details?id=com.norvane.starfishsounds";
// A tap ends the logo intro; the data have come during it.
const std::string kMenu = "wait 1500\ntap 5 5\nframes 3\nwait 500\n";

struct Point {
  double x = 0, y = 0;
};

// The centre of the first node whose `key` is `value`.
bool centreOf(const json& tree, const std::string& key, const std::string& value, Point& p) {
  const json* n = find(tree, key, value);
  if (!n || !n->contains("bounds")) return false;
  const json& b = (*n)["bounds"];
  p = {b["x"].get<double>() + b["width"].get<double>() / 2, b["y"].get<double>() + b["height"].get<double>() / 2};
  return true;
}

std::string tapAt(const Point& p) {
  std::ostringstream s;
  s << "tap " << p.x << " " << p.y << "\nframes 3\n";
  return s.str();
}

// The centre of the gate's right answer, judged by its question.
bool rightAnswer(const json& tree, Point& p) {
  const json* gate = find(tree, "class", "ParentalGate");
  const json* q = gate ? find(*gate, "name", "priklad") : nullptr;
  int a = 0, b = 0;
  if (!q || std::sscanf(q->value("text", "").c_str(), "%d + %d =", &a, &b) != 2) return false;
  for (int i = 0; i < 4; ++i) {
    const json* clip = find(*gate, "name", "vysl" + std::to_string(i));
    const json* t = clip ? find(*clip, "name", "vysledek") : nullptr;
    if (t && t->value("text", "") == std::to_string(a + b)) return centreOf(*clip, "name", "vysl" + std::to_string(i), p);
  }
  return false;
}

json tree(const e2e::Run& r, const std::string& file) {
  return json::parse(e2e::slurp(r.dir / file), nullptr, false);
}

class PromoE2E : public ::testing::TestWithParam<const char*> {
 protected:
  std::string size() const { return GetParam(); }
  double stageWidth() const { return size() == std::string("1280x800") ? 1280 : 1024; }
  // Runs in one folder per server, so that later runs find what the first one cached.
  e2e::Run runApp(const fs::path& dir, const e2e::ContentServer& server, const std::string& script) {
    fs::create_directories(dir);
    return e2e::runAppIn(dir, script, size(), "--seed 4711 " + server.promoFrom("norvane_google/promo"));
  }
};

TEST_P(PromoE2E, TheBannerOnTheMenuOpensTheAppListAndLeavesWithTheMenu) {
  auto dir = e2e::freshDir(std::string("promo_list_") + GetParam());
  e2e::ContentServer server(dir / "server", "appList");
  ASSERT_TRUE(server.ok()) << e2e::slurp(dir / "server" / "server.txt");

  auto look = runApp(dir / "app", server, kMenu + "shot menu.png\ntree menu.json\n");
  ASSERT_EQ(look.code, 0) << look.err;
  auto menu = tree(look, "menu.json");
  Point banner;
  ASSERT_TRUE(centreOf(menu, "class", "Banner", banner)) << look.out;
  EXPECT_GT(banner.x, stageWidth() * 0.75) << "at the right edge";
  EXPECT_TRUE(fs::exists(look.dir / "menu.png"));

  // From the cache now: the banner is there on the menu, a tap opens the list, which closes back
  // to a new menu; on another screen there is no banner.
  auto r = runApp(dir / "app", server,
                  kMenu + tapAt(banner) + "tree list.json\nshot list.png\n" + "key back\n");
  ASSERT_EQ(r.code, 0) << r.err;
  auto list = tree(r, "list.json");
  EXPECT_TRUE(find(list, "class", "AppList")) << r.out;
  EXPECT_FALSE(find(list, "class", "Menu")) << "the list stands in place of the menu";
  EXPECT_GE(std::count(r.lines.begin(), r.lines.end(), "end"), 1) << "the back key on the list quits";

  Point close;
  ASSERT_TRUE(centreOf(list, "name", "closeBtn", close));
  auto back = runApp(dir / "app", server,
                     kMenu + tapAt(banner) + tapAt(close) + "tree back.json\nevent loadScene Players\nframes 3\n"
                     "tree players.json\n");
  ASSERT_EQ(back.code, 0) << back.err;
  auto again = tree(back, "back.json");
  EXPECT_TRUE(find(again, "class", "Banner")) << back.out;
  EXPECT_FALSE(find(again, "class", "AppList"));
  EXPECT_FALSE(find(tree(back, "players.json"), "class", "Banner")) << "no banner beside the menu";
  fs::remove_all(dir);
}

TEST_P(PromoE2E, ABannerTapThroughTheGateOpensThePromotedApp) {
  auto dir = e2e::freshDir(std::string("promo_link_") + GetParam());
  e2e::ContentServer server(dir / "server", "promotedAppLink");
  ASSERT_TRUE(server.ok()) << e2e::slurp(dir / "server" / "server.txt");

  auto look = runApp(dir / "app", server, kMenu + "tree menu.json\n");
  ASSERT_EQ(look.code, 0) << look.err;
  Point banner;
  ASSERT_TRUE(centreOf(tree(look, "menu.json"), "class", "Banner", banner)) << look.out;

  auto gate = runApp(dir / "app", server, kMenu + tapAt(banner) + "tree gate.json\n");
  ASSERT_EQ(gate.code, 0) << gate.err;
  auto gateTree = tree(gate, "gate.json");
  EXPECT_TRUE(find(gateTree, "class", "Menu") || find(gateTree, "class", "Menu_TV")) << "the menu stays";
  Point answer;
  ASSERT_TRUE(rightAnswer(gateTree, answer)) << gate.out;
  EXPECT_FALSE(gate.has("open " + kStarfish));

  auto open = runApp(dir / "app", server, kMenu + tapAt(banner) + tapAt(answer));
  ASSERT_EQ(open.code, 0) << open.err;
  EXPECT_TRUE(open.has("open " + kStarfish)) << open.out;
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Screens, PromoE2E, ::testing::Values("1280x800", "1024x768"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
