#include <gtest/gtest.h>

#include "ContentServer.h"
#include "LumekoRun.h"

namespace {

using e2e::fs::path;

// The sample settings of tools/content-server: the desktop id's folder switches the intro wall on and
// says makeRate "no". The first start downloads and caches them; the second uses the cache, with no
// request.
TEST(RemoteSettingsE2E, DownloadedOnceThenFromTheCache) {
  auto dir = e2e::freshDir("remote_settings");
  e2e::ContentServer server(dir / "server");
  ASSERT_TRUE(server.ok()) << e2e::slurp(dir / "server" / "server.txt");
  const std::string more = server.settingsFrom("norvane_google/settings");
  const std::string script = "wait 1500\n";

  auto first = e2e::runAppIn(dir, script, "", more);
  ASSERT_EQ(first.code, 0) << first.err;
  EXPECT_TRUE(first.has("soubor projectSettings.xml nemohl byt nacten z cache")) << first.out;
  EXPECT_TRUE(first.has("projectSettings.xml stazeno")) << first.out;
  EXPECT_TRUE(first.has("soubor projectSettings.xml ulozen do cache")) << first.out;
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].rfind("GET /norvane_google/settings/3926B/projectSettings.xml 200", 0), 0u) << requests[0];
  auto cached = e2e::slurp(dir / "data" / "cache" / "projectSettings.xml");
  EXPECT_NE(cached.find("<makeRate>no</makeRate>"), std::string::npos) << cached;

  auto second = e2e::runAppIn(dir, script, "", more);
  ASSERT_EQ(second.code, 0) << second.err;
  EXPECT_TRUE(second.has("file projectSettings.xml je stale aktualni")) << second.out;
  EXPECT_TRUE(second.has("Getting from cache: " + (dir / "data" / "cache" / "projectSettings.xml").string()))
      << second.out;
  EXPECT_FALSE(second.has("projectSettings.xml stazeno"));
  EXPECT_EQ(server.requests().size(), 1u) << "no request on the second start";
}

}  // namespace
