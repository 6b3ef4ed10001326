#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "LumekoRun.h"

namespace fs = std::filesystem;
using nlohmann::json;

// The real binary: the gears game started from the game selection's tile, in both layouts; every
// gear dragged onto its loudspeaker wins, and the game goes back to the game selection.
namespace {

using namespace e2e;

const std::string kStart = "wait 9000\nevent loadScene GameSelect\nwait 500\ntapname hra4\nwait 6000\n";

// The loudspeakers and gears of the game in drawing order: loudspeaker i, then gear i.
void pieces(const json& n, std::vector<std::pair<double, double>>& repro,
            std::vector<std::pair<double, double>>& kola) {
  if (n.value("class", "") == "Repro") repro.emplace_back(n["x"].get<double>(), n["y"].get<double>());
  if (n.value("class", "") == "Kolo") kola.emplace_back(n["x"].get<double>(), n["y"].get<double>());
  if (n.contains("children"))
    for (auto& c : n["children"]) pieces(c, repro, kola);
}

}  // namespace

TEST(GearsE2E, EveryGearOnItsLoudspeakerWinsAndTheGameReturnsToTheSelection) {
  for (auto size : {"1280x800", "1024x768"}) {
    SCOPED_TRACE(size);
    const std::string more = "--trace-sounds --seed 11";
    auto r = runApp(std::string("gears_look_") + size, kStart + "tree t.json\n", size, more);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.has("nacti Gears")) << r.out;
    // No missing scene class or layout (the promotion's unreachable server logs its own line).
    EXPECT_EQ(r.out.find("neexistuje!"), std::string::npos) << r.out;
    EXPECT_TRUE(r.has("sound snd/music/gears_hudba.mp3")) << r.out;
    EXPECT_TRUE(r.has("sound snd/gears/hra5_uvod.mp3")) << r.out;
    std::vector<std::pair<double, double>> repro, kola;
    pieces(json::parse(slurp(r.dir / "t.json")), repro, kola);
    ASSERT_GE(repro.size(), 8u);
    ASSERT_EQ(repro.size(), kola.size());
    fs::remove_all(r.dir);

    // first a drop on another word's loudspeaker, then every gear on its own
    std::ostringstream s;
    s << kStart;
    s << "press " << kola[0].first << " " << kola[0].second << "\nmove " << repro[1].first << " "
      << repro[1].second << "\nrelease " << repro[1].first << " " << repro[1].second << "\nwait 200\n";
    for (std::size_t i = 0; i < kola.size(); ++i)
      s << "press " << kola[i].first << " " << kola[i].second << "\nmove "
        << (kola[i].first + repro[i].first) / 2 << " " << (kola[i].second + repro[i].second) / 2 << "\nmove "
        << repro[i].first << " " << repro[i].second << "\nrelease " << repro[i].first << " "
        << repro[i].second << "\nwait 300\n";
    s << "wait 3000\nshot win.png\ntree won.json\nwait 7500\n";
    r = runApp(std::string("gears_win_") + size, s.str(), size, more);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.has("sound snd/globalKO.mp3")) << r.out;
    EXPECT_TRUE(r.has("sound snd/gears/hra5_cvrcek.mp3")) << r.out;
    EXPECT_TRUE(r.has("sound snd/gears/hra5_konec.mp3")) << "the win came\n" << r.out;
    EXPECT_TRUE(r.has("sound snd/effects/potlesk.mp3")) << r.out;
    EXPECT_LT(r.at("sound snd/gears/hra5_konec.mp3"), r.out.rfind("nacti GameSelect\n"))
        << "back after the win\n"
        << r.out;
    std::vector<std::pair<double, double>> after, gears;
    pieces(json::parse(slurp(r.dir / "won.json")), after, gears);
    ASSERT_EQ(gears.size(), kola.size());
    for (std::size_t i = 0; i < gears.size(); ++i) {
      EXPECT_DOUBLE_EQ(gears[i].first, repro[i].first) << "gear " << i << " sits on its axle";
      EXPECT_DOUBLE_EQ(gears[i].second, repro[i].second) << i;
    }
    fs::remove_all(r.dir);

    // back during the game
    r = runApp(std::string("gears_back_") + size, kStart + "key back\nwait 300\n", size, more);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.has("nacti GameSelect")) << r.out;
    fs::remove_all(r.dir);
  }
}
