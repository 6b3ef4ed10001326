/*
 * Damages the app's stored key-value data from outside and checks that the managers still start,
 * fall back to defaults and save again. Two kinds of damage are used: bad text put into single
 * rows through the SQLite C API, and one database page overwritten with garbage. Each test seeds
 * players, does its damage while the store database is closed, restarts, and reads the result back
 * through the managers. These are singletons that work on the slot in ProjectVars::aktProfile, so
 * that must be set before each nactiProfil or ulozProfil call.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "AppTestEnv.h"
#include "utils/RateManager.h"

namespace {

using Ints = std::vector<int>;
using plat::Json;

class StoredDamageTest : public AppStoreTest {
 protected:
  // Writes the text as the stored value of that key, beside the store layer.
  void rawValue(const std::string& store, const std::string& key, const std::string& text) {
    // The store layer lets go of the database before a second connection writes to it; the restart
    // at the end then makes the app read the changed row afresh.
    plat::StoreDatabase::close();
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db().c_str(), &h), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    // OR REPLACE lets this serve both a key that storePlayer has saved and one that was never
    // written. A failed ASSERT leaves only this helper, not the calling test.
    ASSERT_EQ(sqlite3_prepare_v2(h, "INSERT OR REPLACE INTO kv VALUES (?1, ?2, ?3)", -1, &q, nullptr), SQLITE_OK);
    sqlite3_bind_text(q, 1, store.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(q, 2, key.c_str(), -1, SQLITE_TRANSIENT);
    // The size is passed explicitly, so the value is not measured as a C string, and
    // SQLITE_TRANSIENT has SQLite take its own copy.
    sqlite3_bind_text(q, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(q), SQLITE_DONE);
    sqlite3_finalize(q);
    sqlite3_close(h);
    restart();
  }
  void storePlayer(int slot) {
    // The values differ from the defaults the tests expect (name "Player", avatar 1,1,1, kategorie
    // 1,0,0,0, speed 0), so a kept value can be told from one that was replaced.
    auto s = plat::Store::open(ProfileManager::storeName(slot));
    s->set("jmeno", "Mia");
    s->set("avatar", {5, 5, 5});
    s->set("slova", {1, 0, 1, 1, 1, 1, 1, 1});
    s->set("kategorie", {1, 1, 0, 0});
    s->set("speed", 2);
    s->set("letters", 1);
    ASSERT_TRUE(s->flush());
  }
  ProfileManager& pm() { return ProfileManager::getInstance(); }
};

// Both texts are well-formed JSON, so only depth or size can make them unreadable. kHuge is a
// single number of kMaxValueBytes digits plus two brackets, which puts it two bytes over the
// limit.
const std::string kDeep = std::string(50000, '[') + std::string(50000, ']');
const std::string kHuge = "[" + std::string(plat::Store::kMaxValueBytes, '1') + "]";

// Every key the app reads, holding a value nested 50,000 deep or of over a megabyte: the app starts,
// each reads as its default, and the other players and tables are untouched.
TEST_F(StoredDamageTest, DeepAndHugeValuesOnEveryKeyReadAsTheDefault) {
  // Slot 2 and table (0, 2) take the damage; slot 6, saved in each round below, is the bystander
  // that must survive.
  const std::string settings = "LumekoLite_settings", player = ProfileManager::storeName(2),
                    table = RecordsManager::storeName(0, 2);
  std::vector<std::pair<std::string, std::string>> keys;
  for (const std::string& k : GlobalSettings::getInstance().itemsArray) keys.emplace_back(settings, k);
  keys.emplace_back(settings, "rated");
  for (const char* k : {"jmeno", "avatar", "slova", "kategorie", "speed", "letters"}) keys.emplace_back(player, k);
  keys.emplace_back(table, "tabulka");
  for (const std::string* bad : {&kDeep, &kHuge}) {
    SCOPED_TRACE(bad == &kDeep ? "deep" : "huge");
    restart();
    traces.clear();
    storePlayer(6);
    // rawValue restarts each time, so a restart also happens with every partial set of bad keys,
    // not just with the full one.
    for (auto& [store, key] : keys) rawValue(store, key, *bad);
    GlobalSettings& gs = GlobalSettings::getInstance();
    gs.load();
    RateManager::getInstance().load();
    loadFixtureWords();
    // A name for which item() gives null has no state to compare, but its key was damaged too and
    // must still show up in the traces below.
    for (const std::string& k : gs.itemsArray) {
      if (auto* item = gs.item(k)) {
        EXPECT_EQ(item->currentState, 0) << k;
      }
    }
    EXPECT_EQ(gs.lastPlayerIndex, 0);
    EXPECT_FALSE(RateManager::getInstance().rated());
    EXPECT_EQ(ProjectVars::aktProfile, -1) << "slot 2 still holds a player: no sample player";
    auto p = pm().testExistingProfile(2);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->jmeno, "Player");
    EXPECT_EQ(p->avatar, (Ints{1, 1, 1}));
    ProjectVars::aktProfile = 2;
    pm().nactiProfil();
    EXPECT_EQ(pm().kategorie, (Ints{1, 0, 0, 0}));
    EXPECT_EQ(pm().speed, 0);
    EXPECT_EQ(RecordsManager::getInstance().getRecordTable(0, 2).size(), 3u);
    // A default alone is not enough: each damaged key must also be named in a trace logged since
    // the clear at the start of this round.
    for (auto& [store, key] : keys)
      EXPECT_TRUE(traced("store: " + store + "/" + key + " holds a value of")) << store << "/" << key;
    EXPECT_EQ(pm().testExistingProfile(6)->jmeno, "Mia");
    // Saving goes on: the defaults are written over the bad values and read back.
    pm().jmeno = "Ana";
    pm().ulozProfil();
    restart();
    EXPECT_EQ(pm().testExistingProfile(2)->jmeno, "Ana");
  }
}

// A name that cannot be read, or is not a name, reads as the default; the player keeps the rest.
TEST_F(StoredDamageTest, AProfileWhoseNameDoesNotParseKeepsItsOtherValues) {
  // The four cases are text that is not JSON, JSON nested too deep, a valid but empty string, and
  // a valid value that is not a string.
  for (const std::string& name : {std::string("{not json"), kDeep, std::string("\"\""), std::string("null")}) {
    SCOPED_TRACE(name.substr(0, 10));
    restart();
    // Slot 4 is emptied because it is checked for holding no player below, and a leftover there
    // would spoil that check.
    plat::Store::open(ProfileManager::storeName(4))->clear();
    plat::Store::open(ProfileManager::storeName(4))->flush();
    storePlayer(2);
    // This must follow storePlayer, which would otherwise write "Mia" back over the bad name.
    rawValue(ProfileManager::storeName(2), "jmeno", name);
    loadFixtureWords();
    EXPECT_EQ(ProjectVars::aktProfile, -1) << "the player is still there: no sample player";
    EXPECT_FALSE(pm().testExistingProfile(4));
    auto p = pm().testExistingProfile(2);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->jmeno, "Player");
    EXPECT_EQ(p->avatar, (Ints{5, 5, 5}));
    ProjectVars::aktProfile = 2;
    pm().nactiProfil();
    EXPECT_EQ(pm().jmeno, "Player");
    EXPECT_EQ(pm().kategorie, (Ints{1, 1, 0, 0}));
    EXPECT_EQ(pm().getSlovo(1), 0);
    EXPECT_EQ(pm().speed, 2);
    EXPECT_EQ(pm().letters, 1);
    EXPECT_TRUE(traced(ProfileManager::storeName(2) + "/jmeno"));
  }
}

// A stores file with random bytes over one of its pages: the game starts with every player and score
// that was not on that page, and saves again.
TEST_F(StoredDamageTest, ADamagedStoresFileKeepsEveryReadablePlayerAndScore) {
  loadFixtureWords();
  for (int slot = 0; slot < ProfileManager::POCET_SLOTU; ++slot) {
    ProjectVars::aktProfile = slot;
    pm().nactiProfil();
    pm().jmeno = "Name" + std::to_string(slot);
    pm().ulozProfil();
  }
  for (int k = 0; k < RecordsManager::POCET_KATEGORII; ++k)
    for (int h = 0; h < RecordsManager::POCET_HER; ++h) {
      // Scores are distinct for each table, so a mixed-up table is noticed: k=2, h=3 gives 24
      // points for "Name5". The profile is not loaded here, so jmeno is set by hand to match the
      // slot.
      ProjectVars::aktProfile = (k + h) % 9;
      pm().jmeno = "Name" + std::to_string((k + h) % 9);
      RecordsManager::getInstance().tryNewRecord(k, h, 10 * k + h + 1);
    }
  // Everything that holds the stores is released before the raw bytes are read and changed, so
  // nothing writes over the damage afterwards.
  resetManagers();
  SOManager::reset();
  plat::StoreDatabase::close();
  std::string file = *plat::Files::read(db());
  // The leaf page of the table in the middle of the file.
  std::size_t page = 0;
  // In SQLite's file format a page whose first byte is 0x0A is a leaf of an index b-tree, which is
  // also how a WITHOUT ROWID table keeps its rows. A file of 10 pages is searched from page 5 to
  // page 9. Page 0 holds the file header and is never picked, so 0 can mean "not found".
  for (std::size_t n = file.size() / 4096 / 2; n * 4096 < file.size() && !page; ++n)
    if (file[n * 4096] == 0x0A) page = n;
  ASSERT_NE(page, 0u);
  // The old content is kept to tell later which rows were lost with the page.
  const std::string before = file.substr(page * 4096, 4096);
  // The bytes come from a formula (13, 151, 38, ...), so every run does the same damage.
  for (std::size_t i = 0; i < 4096; ++i) file[page * 4096 + i] = static_cast<char>((i * 7919 + 13) % 251);
  ASSERT_TRUE(plat::Files::write(db(), file));

  traces.clear();
  restart();
  EXPECT_TRUE(traced("kept as stores.db.damaged, a new database holds the "));
  loadFixtureWords();
  int players = 0, tables = 0;
  for (int slot = 0; slot < ProfileManager::POCET_SLOTU; ++slot) {
    const std::string store = ProfileManager::storeName(slot);
    // A row's columns lie one after another in the page, so store name directly followed by key
    // marks a row that was on it. Such a slot is skipped, neither expected to survive nor to be
    // gone.
    if (before.find(store + "jmeno") != std::string::npos) continue;
    auto p = pm().testExistingProfile(slot);
    ASSERT_TRUE(p) << slot;
    EXPECT_EQ(p->jmeno, "Name" + std::to_string(slot));
    ++players;
  }
  for (int k = 0; k < RecordsManager::POCET_KATEGORII; ++k)
    for (int h = 0; h < RecordsManager::POCET_HER; ++h) {
      if (before.find(RecordsManager::storeName(k, h) + "tabulka") != std::string::npos) continue;
      auto rows = RecordsManager::getInstance().getRecordTable(k, h);
      EXPECT_EQ(rows[0].score, 10 * k + h + 1) << k << " " << h;
      EXPECT_EQ(rows[0].jmeno, "Name" + std::to_string((k + h) % 9));
      ++tables;
    }
  // At least 33 of the 45 entries must have been checked, so the skips above cannot quietly empty
  // the test.
  EXPECT_GE(players + tables, 9 + 36 - 12) << "only the rows of one page are lost";
  ProjectVars::aktProfile = 0;
  pm().nactiProfil();
  pm().jmeno = "Again";
  pm().ulozProfil();
  // 99 beats the 56 seeded for this table, so it has to come out in the first row.
  RecordsManager::getInstance().tryNewRecord(5, 5, 99);
  // Cleared so that only a second repair, which must not happen, could leave the message.
  traces.clear();
  restart();
  EXPECT_FALSE(traced("kept as"));
  EXPECT_EQ(pm().testExistingProfile(0)->jmeno, "Again");
  EXPECT_EQ(RecordsManager::getInstance().getRecordTable(5, 5)[0].score, 99);
}

TEST_F(StoredDamageTest, AnEmptyTypedNameIsNeverStored) {
  loadFixtureWords();
  storePlayer(2);
  struct Case {
    int slot;
    const char* expect;
  };
  // A stored player keeps the name it had; a slot whose name is not readable, and the guest, take the
  // default.
  for (Case c : {Case{2, "Mia"}, Case{3, "Player"}, Case{-1, "Guest"}}) {
    SCOPED_TRACE(c.slot);
    // The "Mia" saved here is overwritten by unreadable text, so there is no earlier name to fall
    // back on. rawValue restarts, hence the words are loaded again.
    if (c.slot == 3) {
      storePlayer(3);
      rawValue(ProfileManager::storeName(3), "jmeno", "{");
      loadFixtureWords();
    }
    ProjectVars::aktProfile = c.slot;
    pm().nactiProfil();
    pm().jmeno = "";
    pm().avatar = {7, 7, 7};
    pm().ulozProfil();
    // The replacement is checked in memory right after saving and in the store after a restart;
    // the avatar shows that the rest of the profile was still saved.
    EXPECT_EQ(pm().jmeno, c.expect);
    restart();
    loadFixtureWords();
    auto s = plat::Store::open(ProfileManager::storeName(c.slot));
    EXPECT_EQ(s->get("jmeno"), Json(c.expect));
    EXPECT_EQ(s->get("avatar"), Json({7, 7, 7}));
  }
}

}  // namespace
