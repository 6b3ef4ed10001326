/*
 * Checks how the rating link is built, how a link is recognised as a rating link, and how the
 * rated flag is kept in the stored settings. Building goes by platform, version and store, while
 * recognition goes by the target store alone. RateManager is a singleton that reads static project
 * variables, so the fixture saves them, and tests reset the instance whenever they need a new one.
 */
#include <gtest/gtest.h>

#include "AppTestEnv.h"
#include "events/PurchaseEvent.h"
#include "utils/GlobalConsts.h"
#include "utils/ProjectVars.h"
#include "utils/RateManager.h"

namespace {

// The third field, the ASIN, is empty here and filled in the second set, so both forms of the
// Amazon link can be tested.
const RateManager::StoreIds kIds{"1600000001", "com.norvane.lumeko", "", "com.norvane.lumeko.amzn"};
const RateManager::StoreIds kIdsAsin{"1600000001", "com.norvane.lumeko", "B0ASIN1234",
                                     "com.norvane.lumeko.amzn"};

class RateManagerTest : public AppStoreTest {
 protected:
  // Member initialisers run before SetUp, so these hold the values from before the test and
  // TearDown can put them back.
  std::string osType = ProjectVars::os_type, osVersion = ProjectVars::os_version,
              store = ProjectVars::target_store;
  // Kept to show later that building a link leaves its template unchanged.
  std::string template9 = GlobalConsts::RATE_LINK_9, template11 = GlobalConsts::RATE_LINK_11;

  void SetUp() override {
    AppStoreTest::SetUp();
    RateManager::resetInstance();
    GlobalConsts::RATE_LINK.clear();
  }
  void TearDown() override {
    RateManager::resetInstance();
    ProjectVars::os_type = osType;
    ProjectVars::os_version = osVersion;
    ProjectVars::target_store = store;
    GlobalConsts::RATE_LINK.clear();
    AppStoreTest::TearDown();
  }
  // Sets the platform first and then fills in the ids, which have to be there before load() or
  // isRatingURL(). It does not reset the singleton: a caller that wants a new instance has to do
  // that before.
  static RateManager& fresh(const std::string& os, const std::string& version, const std::string& target,
                            const RateManager::StoreIds& ids = kIds) {
    ProjectVars::os_type = os;
    ProjectVars::os_version = version;
    ProjectVars::target_store = target;
    RateManager& m = RateManager::getInstance();
    m.ids = ids;
    return m;
  }
};

TEST_F(RateManagerTest, RateLinkForEachPlatformVersionAndStore) {
  const std::string apple9 =
      "itms-apps://itunes.apple.com/WebObjects/MZStore.woa/wa/"
      "viewContentsUserReviews?pageNumber=0&sortOrdering=2&type=Purple+Software&mt=8&id=1600000001";
  const std::string apple11 = "itms-apps://itunes.apple.com/app/id1600000001?action=write-review";
  // Versions below 11 get the older review link. A version that cannot be read counts as 0 and so
  // gets it too: "11" without a point, an empty text, or a number too large. Android and Windows
  // choose by store, and combinations without a link give an empty text.
  struct Case {
    const char* os;
    const char* version;
    const char* store;
    const RateManager::StoreIds& ids;
    std::string link;
  } cases[] = {
      {"iOS", "9.3.5", "iOS", kIds, apple9},
      {"iOS", "10.3", "iOS", kIds, apple9},
      {"iOS", "11.0", "iOS", kIds, apple11},
      {"iOS", "12.1.4", "Google", kIds, apple11},  // the platform chooses, not the store
      {"iOS", "11", "iOS", kIds, apple9},          // no point: version 0
      {"iOS", "", "iOS", kIds, apple9},
      {"iOS", "x.1", "iOS", kIds, apple9},
      {"iOS", "99999999999999999999.1", "iOS", kIds, apple9},  // out of range: 0
      {"Android", "6.1.0", "Google", kIds, "market://details?id=com.norvane.lumeko"},
      {"Android", "6.1.0", "Amazon", kIds, "amzn://apps/android?p=com.norvane.lumeko.amzn"},
      {"Android", "6.1.0", "Amazon", kIdsAsin, "amzn://apps/android?asin=B0ASIN1234"},
      {"Android", "6.1.0", "iOS", kIds, ""},
      {"Windows", "10", "iOS", kIds, "https://itunes.apple.com/app/id1600000001?action=write-review"},
      {"Windows", "10", "Google", kIds, "https://play.google.com/store/apps/details?id=com.norvane.lumeko"},
      {"Windows", "10", "Amazon", kIds, "https://www.amazon.com/gp/mas/dl/android?p=com.norvane.lumeko.amzn"},
      {"Windows", "10", "Amazon", kIdsAsin, "https://www.amazon.com/dp/B0ASIN1234"},
      {"Windows", "10", "Other", kIds, ""},
      {"Darwin", "22.1", "Google", kIds, ""},
      {"", "", "Google", kIds, ""},
  };
  for (const auto& c : cases) {
    RateManager::resetInstance();
    // The link is not cleared between cases, so an expected empty text also shows that load()
    // overwrites what the previous case left.
    fresh(c.os, c.version, c.store, c.ids).load();
    EXPECT_EQ(GlobalConsts::RATE_LINK, c.link) << c.os << " " << c.version << " " << c.store;
  }
}

TEST_F(RateManagerTest, LoadTwiceKeepsTheLinkAndTheTemplates) {
  for (const char* os : {"iOS", "Android", "Windows"}) {
    for (const char* version : {"9.3", "11.2"}) {
      RateManager::resetInstance();
      // Android needs a store it has a link for; with "iOS" both loads would give an empty text
      // and the comparison would show nothing.
      RateManager& m = fresh(os, version, os == std::string("Android") ? "Google" : "iOS");
      m.load();
      const std::string first = GlobalConsts::RATE_LINK;
      // A second load has to start from the template again and not from the finished link.
      m.load();
      EXPECT_EQ(GlobalConsts::RATE_LINK, first) << os << " " << version;
    }
  }
  EXPECT_EQ(GlobalConsts::RATE_LINK_9, template9);
  EXPECT_EQ(GlobalConsts::RATE_LINK_11, template11);
  // The placeholder is still in the template, so the id was put into a copy.
  EXPECT_NE(GlobalConsts::RATE_LINK_11.find("{APPLE_ID}"), std::string::npos);
}

TEST_F(RateManagerTest, IsRatingUrlFollowsTheTargetStoreAlone) {
  // The platform stays "Android" throughout and load() is not called, so the answer can depend on
  // the store and the ids alone. Google accepts the market and the web form, provided that the
  // package name matches. With an ASIN set, Amazon still accepts a link with the package name.
  struct Case {
    const char* store;
    const RateManager::StoreIds& ids;
    std::string url;
    bool rating;
  } cases[] = {
      {"iOS", kIds, "itms-apps://itunes.apple.com/app/id1600000001?action=write-review", true},
      {"iOS", kIds, "market://details?id=com.norvane.lumeko", false},
      {"Google", kIds, "market://details?id=com.norvane.lumeko", true},
      {"Google", kIds, "https://play.google.com/store/apps/details?id=com.norvane.lumeko", true},
      {"Google", kIds, "itms-apps://itunes.apple.com/app/id1600000001?action=write-review", false},
      {"Google", kIds, "market://details?id=com.other.app", false},
      {"Amazon", kIds, "amzn://apps/android?p=com.norvane.lumeko.amzn", true},
      {"Amazon", kIds, "amzn://apps/android?asin=", false},  // lacks the ASIN, which is empty
      {"Amazon", kIds, "amzn://apps/android?p=com.other", false},
      {"Amazon", kIdsAsin, "amzn://apps/android?asin=B0ASIN1234", true},
      {"Amazon", kIdsAsin, "https://www.amazon.com/gp/mas/dl/android?p=com.norvane.lumeko.amzn", true},
      {"Other", kIds, "market://details?id=com.norvane.lumeko", false},
      {"", kIds, "market://details?id=com.norvane.lumeko", false},
  };
  for (const auto& c : cases) {
    RateManager::resetInstance();
    EXPECT_EQ(fresh("Android", "6", c.store, c.ids).isRatingURL(c.url), c.rating) << c.store << " " << c.url;
  }
}

TEST_F(RateManagerTest, EmptyStoreIdsMatchNothing) {
  // An empty text is found in any string, so without a check of its own an empty id would match
  // every address.
  const RateManager::StoreIds none{"", "", "", ""};
  for (const char* store : {"iOS", "Google", "Amazon"}) {
    RateManager::resetInstance();
    RateManager& m = fresh("Android", "6", store, none);
    EXPECT_FALSE(m.isRatingURL("https://example.com/")) << store;
    EXPECT_FALSE(m.isRatingURL("")) << store;
  }
}

TEST_F(RateManagerTest, IOSDeviceInAGoogleBuildIsNotMarkedByItsOwnRatingLink) {
  RateManager& m = fresh("iOS", "11.0", "Google");
  m.load();
  // The device leads to an Apple link, while the Google store looks for the package name, so the
  // two do not meet.
  EXPECT_FALSE(m.isRatingURL(GlobalConsts::RATE_LINK));
}

TEST_F(RateManagerTest, RatedFlagAcrossRestarts) {
  RateManager& m = fresh("Android", "6", "Google");
  m.load();
  EXPECT_FALSE(m.rated());
  EXPECT_EQ(stored("LumekoLite_settings", "rated"), plat::Json(0));  // a first start writes 0

  std::vector<std::any> banner;
  // Subscribed before makeRate(), with the connection kept in a variable so that it lasts through
  // the call.
  auto c = m.on(PurchaseEvent::SHOW_RATE_BANNER, [&](plat::Event& e) { banner.push_back(e.val); });
  m.makeRate();
  EXPECT_TRUE(m.rated());
  EXPECT_EQ(stored("LumekoLite_settings", "rated"), plat::Json(1));
  ASSERT_EQ(banner.size(), 1u);
  // The event carries false, which asks for the banner to be hidden once the app is rated.
  EXPECT_EQ(std::any_cast<bool>(banner[0]), false);

  restart();
  // Dropping the instance as well means the flag can come back from the stored settings only.
  RateManager::resetInstance();
  RateManager& again = fresh("Android", "6", "Google");
  EXPECT_FALSE(again.rated());  // not before load
  again.load();
  EXPECT_TRUE(again.rated());
  EXPECT_EQ(stored("LumekoLite_settings", "rated"), plat::Json(1));
}

TEST_F(RateManagerTest, StoredRatedValues) {
  // Numbers other than 0 count as rated and stay as they are stored, even 0.5, which would become
  // 0 if cut to an integer. True is kept too. False, texts, arrays and null count as not rated and
  // are replaced by 0.
  struct Case {
    plat::Json value;
    bool rated;
    plat::Json after;  // what the store holds after load
  } cases[] = {
      {0, false, 0},
      {1, true, 1},
      {2, true, 2},
      {-1, true, -1},
      {1000000, true, 1000000},
      {0.5, true, 0.5},
      {true, true, true},
      {false, false, 0},
      {"yes", false, 0},
      {plat::Json::array(), false, 0},
      {nullptr, false, 0},
  };
  for (const auto& c : cases) {
    // Written before the new instance loads, since the flag is read in load().
    SOManager::setSettingsItem("rated", c.value);
    RateManager::resetInstance();
    RateManager& m = fresh("Android", "6", "Google");
    m.load();
    EXPECT_EQ(m.rated(), c.rated) << c.value.dump();
    EXPECT_EQ(stored("LumekoLite_settings", "rated"), c.after) << c.value.dump();
  }
}

TEST_F(RateManagerTest, SecondConstructionFails) {
  // Makes sure that the first instance exists, whichever test ran before.
  RateManager::getInstance();
  try {
    RateManager second;
    // Reached only when the constructor does not throw.
    FAIL() << "a second instance was made";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Singleton and can only be accessed through Singleton.getInstance()");
  }
}

}  // namespace
