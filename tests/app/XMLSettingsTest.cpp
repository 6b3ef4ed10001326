/*
 * Drives the loading of project settings against served answers and a prepared cache file, then
 * checks the outcome from outside. Each run goes through init() and is judged by the requests
 * made, two flags held by the GlobalSettings and RateManager singletons, the traces and the cache
 * file left behind. The last test skips loading and calls apply() directly. Because the singletons
 * outlive a run, they have to be reset before each one.
 */
#include "NetTestEnv.h"
#include "helpers/CacheHelper.h"
#include "utils/GlobalSettings.h"
#include "utils/ProjectVars.h"
#include "utils/RateManager.h"
#include "utils/XMLSettings.h"

namespace {

// kOn and kOff set both flags alike, so one expected value covers wall() and canRate() in the
// loading table.
const std::string kOn =
    "<projectSettings><introPromo><display>yes</display></introPromo><makeRate>yes</makeRate></projectSettings>";
const std::string kOff =
    "<projectSettings><introPromo><display>no</display></introPromo><makeRate>no</makeRate></projectSettings>";
// The folder 3926B has to match the id that SetUp() assigns, or the served answer and the expected
// request would miss each other.
const std::string kIdPath = "/ns/settings/3926B/projectSettings.xml";
const std::string kDefaultPath = "/ns/settings/default/projectSettings.xml";

class XMLSettingsTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    GlobalSettings::resetInstance();
    RateManager::resetInstance();
    // The id is static state shared with other tests, so TearDown() puts the earlier value back.
    savedId = ProjectVars::id;
    ProjectVars::id = "3926B";
    XMLSettings::rootDir = url("/ns/settings/");
  }
  void TearDown() override {
    ProjectVars::id = savedId;
    GlobalSettings::resetInstance();
    RateManager::resetInstance();
    NetTest::TearDown();
  }
  void run() {
    XMLSettings s;
    s.init();
    // Settling happens while s is still alive, and callers look at flags, requests and cache only
    // after it.
    settle();
  }
  static bool wall() { return GlobalSettings::getInstance().displayIntroPromo; }
  static bool canRate() { return RateManager::getInstance().canRate; }

  std::string savedId;
};

TEST_F(XMLSettingsTest, CacheServerAndFallback) {
  struct Case {
    const char* what;
    std::optional<std::string> cached;  // the cache file before the run
    // Without a value nothing is served at that path, which the "404 then default" row relies on.
    std::optional<std::string> inId, inDefault;
    bool connected;
    std::vector<std::string> requests;
    bool on;  // the settings applied said "yes"
    // Without a value this does not mean that no file is expected: a successful download is
    // checked by parsing the file, and a double failure by its absence.
    std::optional<std::string> cachedAfter;
  };
  // Where two sources could answer, they disagree: in the first row the cache says yes and both
  // served files say no, so a yes can only come from the cache.
  const Case cases[] = {
      {"cache used, no request", kOn, kOff, kOff, true, {}, true, kOn},
      {"empty cache file", "", kOn, std::nullopt, true, {kIdPath}, true, std::nullopt},
      {"unparsable cache file", "<projectSettings><intro", kOn, std::nullopt, true, {kIdPath}, true, std::nullopt},
      {"200 in the id's folder", std::nullopt, kOn, kOff, true, {kIdPath}, true, std::nullopt},
      {"404 then default", std::nullopt, std::nullopt, kOn, true, {kIdPath, kDefaultPath}, true, std::nullopt},
      {"junk then default", std::nullopt, "<<<", kOn, true, {kIdPath, kDefaultPath}, true, std::nullopt},
      {"an error page with status 200, then default", std::nullopt, "<html><body>502 Bad Gateway</body></html>", kOn,
       true, {kIdPath, kDefaultPath}, true, std::nullopt},
      {"a cached page of another root", "<html><body>502</body></html>", kOn, std::nullopt, true, {kIdPath}, true,
       std::nullopt},
      {"both fail", std::nullopt, std::nullopt, std::nullopt, true, {kIdPath, kDefaultPath}, false, std::nullopt},
      {"no connection", std::nullopt, kOn, kOn, false, {}, false, std::nullopt},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // All rows share one fixture, so everything a row leaves is cleared first. Otherwise an
    // earlier yes would still be set in the "both fail" row, and an old trace could satisfy
    // traced().
    CacheHelper::deleteCacheDir();
    GlobalSettings::resetInstance();
    RateManager::resetInstance();
    clearRequests();
    traces.clear();
    unserveAll();
    if (c.cached) {
      ASSERT_TRUE(CacheHelper::putInCacheUTF("projectSettings.xml", *c.cached));
    }
    if (c.inId) serve(kIdPath, *c.inId);
    if (c.inDefault) serve(kDefaultPath, *c.inDefault);
    if (!c.connected) offline();
    run();
    EXPECT_EQ(requested(), c.requests);
    EXPECT_EQ(wall(), c.on);
    EXPECT_EQ(canRate(), c.on);
    auto after = plat::Files::read(cachePath("projectSettings.xml"));
    if (c.cachedAfter) {
      EXPECT_EQ(after, c.cachedAfter);
    } else if (c.on && !c.requests.empty()) {
      // Downloaded: parsed, then cached as XML text, and the lines of the flow.
      ASSERT_TRUE(after);
      // The file is parsed again, not compared with the served text, so the check does not depend
      // on how the XML was written out.
      EXPECT_TRUE(XMLSettings::apply(*after));
      EXPECT_TRUE(traced("projectSettings.xml stazeno"));
      EXPECT_TRUE(traced("soubor projectSettings.xml ulozen do cache"));
    } else if (c.requests.size() == 2 && !c.on) {
      EXPECT_TRUE(traced("zkousi se default projectSettings.xml"));
      EXPECT_TRUE(traced("projectSettings.xml neexistuje, nemohlo byt stazeno"));
      EXPECT_FALSE(after);
    }
    if (!c.connected) {
      // Ends the offline state, so that a row added after this one starts connected.
      NetHelper::hasWifiAlwaysTrue = true;
      plat::NetInterfaces::inject(std::nullopt);
    }
  }
}

// A hostile server's deeply nested answer is applied and cached in a size that grows with the
// answer's, not with the square of its depth (an indented copy of 200000 levels takes tens of GB).
TEST_F(XMLSettingsTest, DeeplyNestedAnswerIsCachedInItsOwnSize) {
  // At 7 bytes a level the nest takes 28000 bytes, so the limit below is about 56 KB. Indenting by
  // just one character a level would add some 16 MB.
  const int depth = 4000;
  std::string nest;
  for (int i = 0; i < depth; ++i) nest += "<x>";
  for (int i = 0; i < depth; ++i) nest += "</x>";
  const std::string answer =
      "<projectSettings><introPromo><display>yes</display></introPromo>" + nest + "</projectSettings>";
  serve(kIdPath, answer);
  run();
  EXPECT_TRUE(wall());
  auto cached = plat::Files::read(cachePath("projectSettings.xml"));
  ASSERT_TRUE(cached);
  EXPECT_LT(cached->size(), 2 * answer.size());
  EXPECT_TRUE(XMLSettings::apply(*cached));
}

TEST_F(XMLSettingsTest, ApplyReadsYesExactly) {
  struct Case {
    std::string xml;
    // applied is what apply() returns: whether the document was accepted, not whether a flag was
    // set. kOff is applied with both flags false.
    bool applied, wall, rate;
  };
  const Case cases[] = {
      {kOn, true, true, true},
      {kOff, true, false, false},
      {"<projectSettings><introPromo><display>Yes</display></introPromo><makeRate>YES</makeRate></"
       "projectSettings>",
       true, false, false},
      {"<projectSettings><makeRate>yes</makeRate></projectSettings>", true, false, true},
      {"<projectSettings><introPromo><display>yes</display></introPromo></projectSettings>", true, true,
       false},
      {"<projectSettings><introPromo>yes</introPromo><display>yes</display></projectSettings>", true, false,
       false},
      {"not xml at all", false, false, false},
      {"<settings><introPromo><display>yes</display></introPromo><makeRate>yes</makeRate></settings>", false,
       false, false},
      {"<projectSettings><introPromo><display>yes</display>", false, false, false},
  };
  for (auto& c : cases) {
    // The row with only makeRate turns canRate on, and the next row, which lacks that element,
    // expects it off. That holds only from fresh instances.
    GlobalSettings::resetInstance();
    RateManager::resetInstance();
    EXPECT_EQ(XMLSettings::apply(c.xml), c.applied) << c.xml;
    EXPECT_EQ(wall(), c.wall) << c.xml;
    EXPECT_EQ(canRate(), c.rate) << c.xml;
  }
}

}  // namespace
