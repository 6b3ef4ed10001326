#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "LumekoRun.h"

// The real binary: the main menu's more-games button held for three seconds opens the more-games
// screen; a sideways swipe from a tile opens nothing, a tap on it opens its store page; the back key
// returns to the menu.
namespace {

using namespace e2e;
using nlohmann::json;

TEST(MoreGamesE2E, HeldButtonOpensTheScreenATileOpensItsPageBackKeyReturns) {
  struct Case {
    const char* size;
    const char* hold;  // the centre of the more-games button
    const char* tile;  // a point on the first tile
  } cases[] = {{"1280x800", "81 725", "230 250"}, {"1024x768", "82 695", "200 245"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const std::string tile = c.tile;
    const int x = std::stoi(tile), y = std::stoi(tile.substr(tile.find(' ') + 1));
    std::string swipe = "press " + tile + "\n";
    for (int dx : {100, 200, 300}) swipe += "move " + std::to_string(x + dx) + " " + std::to_string(y) + "\n";
    swipe += "release " + std::to_string(x + 300) + " " + std::to_string(y) + "\nwait 500\n";
    auto r = runApp(std::string("moregames_") + c.size,
                    std::string("wait 10000\n") +
                        "press " + c.hold + "\nwait 3200\nrelease " + c.hold + "\n"
                        "wait 500\n"
                        "tree games.json\n" +
                        swipe +
                        "tree swiped.json\n"
                        "tap " + c.tile + "\n"
                        "wait 100\n"
                        "key back\n"
                        "wait 300\n"
                        "tree after.json\n",
                    c.size);
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_TRUE(r.has("nacti MoreGames")) << r.out;
    auto tree = json::parse(slurp(r.dir / "games.json"));
    const json* screen = find(tree, "class", "MoreGames");
    ASSERT_TRUE(screen);
    int tiles = 0;
    std::function<void(const json&)> count = [&](const json& n) {
      if (n.value("class", "") == "Game" && n.value("visible", false)) ++tiles;
      if (n.contains("children"))
        for (const auto& ch : n["children"]) count(ch);
    };
    count(*screen);
    EXPECT_EQ(tiles, 12);
    const std::string open = "open market://details?id=com.norvane.balloonpopabc";
    ASSERT_TRUE(r.has(open)) << r.out;
    EXPECT_EQ(r.out.find(open + "\n", r.at(open) + 1), std::string::npos) << "the swipe opened nothing";
    EXPECT_TRUE(find(json::parse(slurp(r.dir / "swiped.json")), "class", "MoreGames")) << "still on the screen";
    EXPECT_GT(r.out.rfind("nacti Menu"), r.at(open)) << "back to the menu after the tap";
    auto after = json::parse(slurp(r.dir / "after.json"));
    EXPECT_TRUE(find(after, "class", std::string("Menu") + (std::string(c.size) == "1024x768" ? "_TV" : "")));
    EXPECT_FALSE(find(after, "class", "MoreGames"));
  }
}

}  // namespace
