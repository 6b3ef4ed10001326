/*
 * Checks how the settings singleton and its key-value store keep each other in step. load() reads
 * each stored value, takes 0 for a missing or invalid one and writes that 0 back; save() writes
 * one named field from memory. The tests plant values through SOManager or change fields directly,
 * and call restart() before they look at what was stored.
 */
#include <gtest/gtest.h>

#include "AppTestEnv.h"
#include "utils/GlobalSettings.h"
#include "utils/SOManager.h"

namespace {

class GlobalSettingsTest : public AppStoreTest {
 protected:
  // Looked up on each call, so that no reference is held across restart().
  GlobalSettings& gs() { return GlobalSettings::getInstance(); }
  // A key that was never written gives no value, which is different from a stored 0.
  std::optional<plat::Json> storedSetting(const std::string& key) {
    return stored("LumekoLite_settings", key);
  }
};

TEST_F(GlobalSettingsTest, FirstRunLoadsDefaultsAndStoresEveryKeyAsZero) {
  gs().load();
  EXPECT_EQ(gs().sounds.currentStateLabel(), "ON");
  EXPECT_EQ(gs().music.currentStateLabel(), "ON");
  EXPECT_EQ(gs().letters.currentStateLabel(), "lowercase");
  EXPECT_EQ(gs().speed.currentStateLabel(), "slow");
  EXPECT_EQ(gs().effects.currentStateLabel(), "ON");
  EXPECT_EQ(gs().lastPlayerIndex, 0);
  EXPECT_FALSE(gs().displayIntroPromo);
  restart();
  auto keys = plat::Store::open("LumekoLite_settings")->keys();
  // The count catches a surplus key, which the loop over itemsArray would miss.
  EXPECT_EQ(keys.size(), 8u);
  for (const std::string& k : GlobalSettings::getInstance().itemsArray)
    EXPECT_EQ(storedSetting(k), plat::Json(0)) << k;
}

TEST_F(GlobalSettingsTest, StoredLabelsLoadAndNonZeroValuesStayUntouched) {
  SOManager::setSettingsItem("music", 1);
  SOManager::setSettingsItem("letters", 2);
  SOManager::setSettingsItem("lastPlayerIndex", 8);
  SOManager::setSettingsItem("rated", 1);
  // The planted values must be in the store before load(), which then fills in missing keys such
  // as speed without touching the others.
  restart();
  gs().load();
  EXPECT_EQ(gs().music.currentStateLabel(), GlobalSettings::OFF);
  EXPECT_EQ(gs().letters.currentStateLabel(), GlobalSettings::UPPERCASE);
  EXPECT_EQ(gs().lastPlayerIndex, 8);
  EXPECT_EQ(gs().sounds.currentState, 0);
  EXPECT_EQ(gs().speed.currentState, 0);
  restart();
  EXPECT_EQ(storedSetting("music"), plat::Json(1));
  EXPECT_EQ(storedSetting("letters"), plat::Json(2));
  EXPECT_EQ(storedSetting("rated"), plat::Json(1));
  EXPECT_EQ(storedSetting("speed"), plat::Json(0));
}

TEST_F(GlobalSettingsTest, SaveWritesTheFieldByNameWhateverItsValueArgument) {
  gs().load();
  gs().music.currentState = 1;
  // The argument contradicts the field on purpose: 1 is stored, not 0, and below 7 is stored, not
  // "3".
  gs().save("music", std::any(0));
  gs().lastPlayerIndex = 7;
  gs().save("lastPlayerIndex", std::any(std::string("3")), 2);
  // Never saved, so the next load() brings back the 0 that the first one stored.
  gs().speed.currentState = 2;  // changed in memory only
  restart();
  EXPECT_EQ(storedSetting("music"), plat::Json(1));
  EXPECT_EQ(storedSetting("lastPlayerIndex"), plat::Json(7));
  gs().load();
  EXPECT_EQ(gs().music.currentStateLabel(), "OFF");
  EXPECT_EQ(gs().lastPlayerIndex, 7);
  EXPECT_EQ(gs().speed.currentStateLabel(), "slow");
}

TEST_F(GlobalSettingsTest, SaveOfAnUnknownNameIsLoggedAndWritesNothing) {
  gs().load();
  gs().save("volume", std::any(1));
  EXPECT_TRUE(traced("volume"));
  restart();
  EXPECT_FALSE(storedSetting("volume").has_value());
}

TEST_F(GlobalSettingsTest, InvalidStoredValuesReadAsZeroAndZeroIsWrittenBack) {
  struct Case {
    const char* key;
    plat::Json value;
  };
  // Covers values just past the top of a range (2, 3 and 9), a negative, a fraction, and wrong
  // kinds such as the text "1" and true.
  const std::vector<Case> bad = {
      {"sounds", 2},    {"music", -1},           {"letters", 3},  {"speed", 1.5},
      {"effects", "1"}, {"displaySplash", true}, {"labels", {1}}, {"lastPlayerIndex", 9},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(c.key);
    SOManager::setSettingsItem(c.key, c.value);
    restart();
    // Cleared so that only a message from this load() can satisfy the check below.
    traces.clear();
    gs().load();
    SettingsItem* item = gs().item(c.key);
    // lastPlayerIndex is a plain number without a SettingsItem, so a null item means reading that
    // field.
    EXPECT_EQ(item ? item->currentState : gs().lastPlayerIndex, 0);
    EXPECT_TRUE(traced(c.key));
    restart();
    EXPECT_EQ(storedSetting(c.key), plat::Json(0));
  }
  // The largest valid values stay.
  SOManager::setSettingsItem("letters", 2);
  // 8 is the highest index accepted; 9 is refused above.
  SOManager::setSettingsItem("lastPlayerIndex", 8);
  restart();
  gs().load();
  EXPECT_EQ(gs().letters.currentState, 2);
  EXPECT_EQ(gs().lastPlayerIndex, 8);
}

TEST_F(GlobalSettingsTest, ASecondInstanceCannotBeConstructed) {
  // Makes sure the one instance exists, so that the constructor below has to throw.
  gs();
  try {
    GlobalSettings second;
    FAIL() << "constructed a second instance";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Singleton and can only be accessed through Singleton.getInstance()");
  }
  // The failed attempt leaves the first instance in place.
  EXPECT_EQ(&gs(), &GlobalSettings::getInstance());
}

}  // namespace
