#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "LumekoRun.h"

// The player screens in the real binary: from the main menu to the carousel, an empty slot chosen
// after two arrow moves, a name typed in the avatar editor and kept on the way to the game
// selection; the next run centres that player with its name.
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using e2e::slurp;
using AppRun = e2e::Run;

// Every text shown in the tree, left to right by screen x.
void texts(const json& node, std::vector<std::pair<double, std::string>>& out) {
  if (node.value("visible", true) == false) return;
  if (node.contains("text") && node["text"].is_string() && node.contains("bounds"))
    out.emplace_back(node["bounds"]["x"].get<double>() + node["bounds"]["width"].get<double>() / 2,
                     node["text"].get<std::string>());
  if (node.contains("children"))
    for (const auto& c : node["children"]) texts(c, out);
}

class PlayersE2E : public ::testing::TestWithParam<const char*> {};

TEST_P(PlayersE2E, ANewPlayerIsNamedAndKept) {
  const std::string size = GetParam();
  // One folder for both runs: the second finds what the first stored.
  const fs::path dir = e2e::freshDir("players_" + size);
  const int w = std::stoi(size), h = std::stoi(size.substr(size.find('x') + 1));
  const std::string centre = std::to_string(w / 2) + " " + std::to_string(h / 2);
  AppRun first = e2e::runAppIn(dir,
                               "wait 9000\n"
                               "tapname players_mc\n"
                               "wait 3000\n"
                               "tapname dale\nwait 700\ntapname dale\nwait 700\n"
                               "tap " +
                                   centre +
                                   "\n"
                                   "wait 1500\n"
                                   "tapname jmeno\n"
                                   "key 8\nkey 8\nkey 8\nkey 8\nkey 8\nkey 8\n"
                                   "type Mia!\n"
                                   "tapname start_btn\n"
                                   "wait 1500\n",
                               size);
  ASSERT_EQ(first.code, 0) << first.err;
  auto at = [&](const std::string& l) { return std::find(first.lines.begin(), first.lines.end(), l); };
  ASSERT_NE(at("nacti Players"), first.lines.end());
  ASSERT_NE(at("nacti AvatarEdit"), first.lines.end());
  EXPECT_LT(at("nacti Players"), at("nacti AvatarEdit"));
  EXPECT_LT(at("nacti AvatarEdit"), at("nacti GameSelect"));

  AppRun second = e2e::runAppIn(dir,
                                "wait 9000\n"
                                "tapname players_mc\n"
                                "wait 3000\n"
                                "tree tree.json\n",
                                size);
  ASSERT_EQ(second.code, 0) << second.err;
  std::vector<std::pair<double, std::string>> shown;
  texts(json::parse(slurp(dir / "tree.json")), shown);
  // The chosen slot (2, after two moves to the right from slot 4) stands in the middle with its name.
  auto mia = std::find_if(shown.begin(), shown.end(), [](auto& t) { return t.second == "Mia"; });
  ASSERT_NE(mia, shown.end());
  EXPECT_NEAR(mia->first, w / 2.0, w * 0.15);
  fs::remove_all(dir);
}

// Play answers the release over it: pressed and slid off, nothing starts; pressed elsewhere and
// released over it, the game selection opens.
TEST_P(PlayersE2E, PlayStartsOnAReleaseOverIt) {
  const std::string size = GetParam();
  const int w = std::stoi(size), h = std::stoi(size.substr(size.find('x') + 1));
  const std::string reach = "wait 9000\ntapname players_mc\nwait 3000\ntap " + std::to_string(w / 2) + " " +
                            std::to_string(h / 2) + "\nwait 1500\n";
  const fs::path look = e2e::freshDir("play_look_" + size);
  AppRun shown = e2e::runAppIn(look, reach + "tree tree.json\n", size);
  ASSERT_EQ(shown.code, 0) << shown.err;
  const json tree = json::parse(slurp(look / "tree.json"));
  const json* start = e2e::find(tree, "name", "start_btn");
  ASSERT_TRUE(start);
  const auto& b = (*start)["bounds"];
  const std::string play = std::to_string(int(b["x"].get<double>() + b["width"].get<double>() / 2)) + " " +
                           std::to_string(int(b["y"].get<double>() + b["height"].get<double>() / 2));
  const std::string above = std::to_string(int(b["x"].get<double>() + b["width"].get<double>() / 2)) + " " +
                            std::to_string(int(b["y"].get<double>() - 60));
  const std::string elsewhere = std::to_string(w - 120) + " " + std::to_string(h / 2 + 60);
  AppRun r = e2e::runApp("play_release_" + size,
                         reach + "press " + play + "\nmove " + above + "\nmove " + elsewhere + "\nrelease " +
                             elsewhere + "\nwait 1500\nquit\n",
                         size);
  ASSERT_EQ(r.code, 0) << r.err;
  ASSERT_TRUE(r.has("nacti AvatarEdit"));
  EXPECT_FALSE(r.has("nacti GameSelect"));
  r = e2e::runApp("play_release_" + size,
                  reach + "press " + elsewhere + "\nmove " + above + "\nmove " + play + "\nrelease " + play +
                      "\nwait 1500\nquit\n",
                  size);
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_LT(r.at("nacti AvatarEdit"), r.at("nacti GameSelect"));
  EXPECT_NE(r.at("nacti GameSelect"), std::string::npos);
  fs::remove_all(look);
  fs::remove_all(r.dir);
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayersE2E, ::testing::Values("1280x800", "1024x768"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
