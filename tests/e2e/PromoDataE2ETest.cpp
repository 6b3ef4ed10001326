#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ContentServer.h"
#include "LumekoRun.h"

namespace {

// The promotion data of tools/content-server: the first start downloads the settings, then the
// pictures in list order (the tiles, the promoted app, then the full-screen picture of the layout,
// though the banner opens the app list), caches them and shows the banner on the main menu; the second
// start shows it from the cache without a request.
TEST(PromoDataE2E, DownloadedInOrderThenFromTheCache) {
  auto dir = e2e::freshDir("promo_data");
  e2e::ContentServer server(dir / "server", "appList");
  ASSERT_TRUE(server.ok()) << e2e::slurp(dir / "server" / "server.txt");
  const std::string more = server.promoFrom("norvane_google/promo/");
  const std::string script = "wait 1500\ntap 5 5\nwait 2000\ntree menu.json\n";
  const std::vector<std::string> pictures = {
      "letter-garden_82.png", "rhyme-rocket_82.png",  "moon-stories_82.png", "word-bakery_82.png",
      "counting-kites_82.png", "bead-abacus_82.png",  "shape-train_82.png",  "drum-buddies_82.png",
      "paint-pals_82.png",     "music-garden_82.png", "starfish-sounds_110.png",
      "starfish-sounds_1280x800.png"};

  auto first = e2e::runAppIn(dir, script, "1280x800", more);
  ASSERT_EQ(first.code, 0) << first.err;
  EXPECT_TRUE(first.has("XML neni nacachovano, stahuje se")) << first.out;
  EXPECT_TRUE(first.has("nastaveni reklamy stazeno")) << first.out;
  EXPECT_TRUE(first.has("all loaded")) << first.out;
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1 + pictures.size());
  EXPECT_EQ(requests[0].rfind("GET /norvane_google/promo/3926B/promoSettings.xml 200", 0), 0u) << requests[0];
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    EXPECT_EQ(requests[i + 1].rfind("GET /norvane_google/promo/3926B/images/" + pictures[i] + " 200", 0), 0u)
        << requests[i + 1];
    EXPECT_TRUE(first.has("soubor promo/images/" + pictures[i] + " ulozen do cache")) << pictures[i];
  }
  auto tree = nlohmann::json::parse(e2e::slurp(dir / "menu.json"));
  EXPECT_TRUE(e2e::find(tree, "class", "Banner")) << "the banner is on the main menu";

  auto second = e2e::runAppIn(dir, script, "1280x800", more);
  ASSERT_EQ(second.code, 0) << second.err;
  EXPECT_TRUE(second.has("pouziva se nacachovane XML")) << second.out;
  EXPECT_FALSE(second.has("XML neni nacachovano, stahuje se"));
  EXPECT_EQ(server.requests().size(), requests.size()) << "no request on the second start";
  tree = nlohmann::json::parse(e2e::slurp(dir / "menu.json"));
  EXPECT_TRUE(e2e::find(tree, "class", "Banner")) << "the banner from the cache";
}

}  // namespace
