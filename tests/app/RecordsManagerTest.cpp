/*
 * Tests how score tables are kept in the store: scores are offered, tables are read and reset, and
 * the result is mostly compared after a restart(), so that it comes from what was saved. The
 * player is shared state: ProjectVars::aktProfile tells a guest (-1) from a profile, and
 * ProfileManager supplies the name and avatar of a new row. Both therefore have to be set before
 * tryNewRecord is called. A table is found by a category and a game number and is read back as
 * three rows, free ones included.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "AppTestEnv.h"
#include "utils/ProfileManager.h"
#include "utils/RecordsManager.h"

namespace {

using plat::Json;
using Row = RecordsManager::Zaznam;

class RecordsManagerTest : public AppStoreTest {
 protected:
  RecordsManager& rm() { return RecordsManager::getInstance(); }
  static std::string tableStore(int k, int hra) { return RecordsManager::storeName(k, hra); }
};

// A compact form of a table for comparing: "name score" per row.
std::vector<std::string> shape(const std::vector<Row>& rows) {
  // Avatars are left out here, so tests that care about them compare them on their own.
  std::vector<std::string> out;
  for (const Row& r : rows) out.push_back(r.jmeno + " " + std::to_string(r.score));
  return out;
}

Json row(const std::string& j, int score, int avatar = 2) {
  return {{"jmeno", j}, {"avatar", {avatar, avatar, avatar}}, {"score", score}};
}
// The filler for a free place; its score of 0 lets even an offered 0 take the place.
const Json kEmptyRow = row("---", 0, -1);

TEST_F(RecordsManagerTest, OfferingAScore) {
  struct Case {
    const char* what;
    std::optional<Json> stored;  // nothing: no table stored yet
    int skore;
    bool guest;
    std::vector<std::string> expect;
    // Whether the offer changes the stored value; if not, it must stay exactly as it was, even
    // absent.
    bool written;
  };
  const Json full = Json::array({row("A", 30), row("B", 20), row("C", 10)});
  // A new score goes above the first row that is not greater, and the table is cut to three.
  // Offering 20 to 30, 20, 10 passes 30, stops at the old 20 and pushes out 10; offering 5 finds
  // no such row and stores nothing.
  const std::vector<Case> cases = {
      {"equal score goes above", full, 20, false, {"A 30", "P 20", "B 20"}, true},
      {"below every row", full, 5, false, {"A 30", "B 20", "C 10"}, false},
      {"equal to the last", full, 10, false, {"A 30", "B 20", "P 10"}, true},
      {"new best", full, 31, false, {"P 31", "A 30", "B 20"}, true},
      {"empty table and 0", std::nullopt, 0, false, {"P 0", "--- 0", "--- 0"}, true},
      {"stored empty rows",
       Json::array({kEmptyRow, kEmptyRow, kEmptyRow}),
       7,
       false,
       {"P 7", "--- 0", "--- 0"},
       true},
      {"guest", full, 50, true, {"A 30", "B 20", "C 10"}, false},
      {"guest and no table", std::nullopt, 50, true, {"--- 0", "--- 0", "--- 0"}, false},
      {"two rows are padded", Json::array({row("A", 30), row("B", 20)}), 5, false, {"A 30", "B 20", "P 5"}, true},
      {"four rows keep the first three",
       Json::array({row("A", 30), row("B", 20), row("C", 10), row("D", 8)}),
       15,
       false,
       {"A 30", "B 20", "P 15"},
       true},
      {"a row of the wrong shape is left out",
       Json::array({row("A", 30), Json{{"jmeno", "B"}}, row("C", 10)}),
       1,
       false,
       {"A 30", "C 10", "P 1"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    const std::string name = tableStore(1, 4);
    auto s = plat::Store::open(name);
    s->clear();
    if (c.stored) s->set("tabulka", *c.stored);
    ASSERT_TRUE(s->flush());
    ProfileManager& pm = ProfileManager::getInstance();
    pm.jmeno = "P";
    pm.avatar = {9, 9, 9};
    ProjectVars::aktProfile = c.guest ? -1 : 3;
    rm().tryNewRecord(1, 4, c.skore);
    pm.avatar[0] = 11;  // the stored row keeps its own copy
    // Fetched before getRecordTable, since reading a missing table stores an empty one and would
    // hide that a guest's score wrote nothing.
    auto now = s->get("tabulka");
    if (c.written) {
      ASSERT_TRUE(now);
      EXPECT_NE(now, c.stored);
    } else {
      EXPECT_EQ(now, c.stored);
    }
    restart();
    auto rows = RecordsManager::getInstance().getRecordTable(1, 4);
    EXPECT_EQ(shape(rows), c.expect);
    for (const Row& r : rows)
      if (r.jmeno == "P") {
        EXPECT_EQ(r.avatar, (std::vector<int>{9, 9, 9}));
      }
  }
}

// One bad row in each position of a full table: the other rows stay, in order, and the bad one is
// logged; the next score lands among them instead of overwriting them.
TEST_F(RecordsManagerTest, OneBadRowInEachPositionKeepsTheOthers) {
  // The first five differ from a proper row in a single value: score as text, name as number, an
  // avatar of two entries, a fraction, and a score beyond the 32-bit int range. The last two are
  // no objects at all.
  const std::vector<Json> bad = {Json{{"jmeno", "B"}, {"avatar", {2, 2, 2}}, {"score", "0"}},
                                 Json{{"jmeno", 7}, {"avatar", {2, 2, 2}}, {"score", 3}},
                                 Json{{"jmeno", "B"}, {"avatar", {2, 2}}, {"score", 3}},
                                 Json{{"jmeno", "B"}, {"avatar", {2, 2, 2}}, {"score", 3.5}},
                                 Json{{"jmeno", "B"}, {"avatar", {2, 2, 2}}, {"score", 1e12}},
                                 Json("row"),
                                 Json(nullptr)};
  const std::vector<Json> good = {row("A", 52), row("C", 20), row("D", 10)};
  for (const Json& b : bad) {
    for (std::size_t pos = 0; pos < 3; ++pos) {
      SCOPED_TRACE(b.dump() + " at " + std::to_string(pos));
      restart();
      Json table = Json::array();
      std::vector<std::string> expect;
      // Two counters run here: i walks the places of the table, g the good rows used so far. With
      // the bad row at 1 the table is A, bad, C and the expected rows are A 52 and C 20.
      for (std::size_t i = 0, g = 0; i < 3; ++i) {
        if (i == pos) {
          table.push_back(b);
          continue;
        }
        table.push_back(good[g]);
        expect.push_back(good[g]["jmeno"].get<std::string>() + " " + std::to_string(good[g]["score"].get<int>()));
        ++g;
      }
      expect.push_back("--- 0");
      auto s = plat::Store::open(tableStore(2, 2));
      s->set("tabulka", table);
      ASSERT_TRUE(s->flush());
      traces.clear();
      EXPECT_EQ(shape(rm().getRecordTable(2, 2)), expect);
      // The logged number is the place in the stored array, not in the shortened result.
      EXPECT_TRUE(traced("row " + std::to_string(pos) + " is not a record row"));
      ProjectVars::aktProfile = 1;
      ProfileManager::getInstance().jmeno = "P";
      ProfileManager::getInstance().avatar = {3, 3, 3};
      // The good rows used are A with 52 and C with 20 in each pass, so 15 lands in the free third
      // place.
      rm().tryNewRecord(2, 2, 15);
      restart();
      auto after = shape(RecordsManager::getInstance().getRecordTable(2, 2));
      EXPECT_EQ(after[0], expect[0]);
      EXPECT_NE(std::find(after.begin(), after.end(), "P 15"), after.end());
    }
  }
  restart();
  auto s = plat::Store::open(tableStore(2, 2));
  s->set("tabulka", Json{{"jmeno", "A"}});
  ASSERT_TRUE(s->flush());
  EXPECT_EQ(shape(rm().getRecordTable(2, 2)), (std::vector<std::string>{"--- 0", "--- 0", "--- 0"}));
  EXPECT_TRUE(traced("is not a list of rows"));
}

TEST_F(RecordsManagerTest, FirstReadingStoresAnEmptyTable) {
  EXPECT_EQ(tableStore(0, 2), "LumekoLite_tabulka_0_wordMachine");
  auto rows = rm().getRecordTable(0, 2);
  ASSERT_EQ(rows.size(), 3u);
  for (const Row& r : rows) {
    EXPECT_EQ(r.jmeno, "---");
    EXPECT_EQ(r.avatar, (std::vector<int>{-1, -1, -1}));
    EXPECT_EQ(r.score, 0);
  }
  // Shows that the reading alone saved the table, as no score was offered.
  restart();
  EXPECT_EQ(stored(tableStore(0, 2), "tabulka"), Json::array({kEmptyRow, kEmptyRow, kEmptyRow}));
}

TEST_F(RecordsManagerTest, ResetEmptiesATable) {
  ProjectVars::aktProfile = 0;
  ProfileManager::getInstance().jmeno = "P";
  ProfileManager::getInstance().avatar = {4, 4, 4};
  rm().tryNewRecord(5, 0, 40);
  // A second game of the same category is the control: resetting game 0 must leave its 40 alone.
  rm().tryNewRecord(5, 1, 40);
  rm().resetScores(5, 0);
  restart();
  EXPECT_EQ(shape(RecordsManager::getInstance().getRecordTable(5, 0)),
            (std::vector<std::string>{"--- 0", "--- 0", "--- 0"}));
  EXPECT_EQ(RecordsManager::getInstance().getRecordTable(5, 1).at(0).score, 40);
}

TEST_F(RecordsManagerTest, TablesOutsideTheRangesAreRefused) {
  ProjectVars::aktProfile = 0;
  // Categories and games both run from 0 to 5; each pair steps over one bound.
  for (auto [k, hra] : {std::pair{6, 0}, {-1, 2}, {0, 6}, {0, -1}}) {
    traces.clear();
    EXPECT_EQ(rm().getRecordTable(k, hra).size(), 3u);
    rm().tryNewRecord(k, hra, 10);
    rm().resetScores(k, hra);
    EXPECT_EQ(traces.size(), 3u) << k << " " << hra;
    EXPECT_EQ(tableStore(k, hra), "") << k << " " << hra;  // no such table, no store name
  }
  EXPECT_EQ(shape(rm().getRecordTable(5, 5)), (std::vector<std::string>{"--- 0", "--- 0", "--- 0"}));
}

TEST_F(RecordsManagerTest, AScoreOfAPlayerWithoutAProperAvatarKeepsTheTableReadable) {
  ProjectVars::aktProfile = 2;
  ProfileManager::getInstance().jmeno = "P";
  ProfileManager::getInstance().avatar = {};  // no profile loaded
  rm().tryNewRecord(0, 4, 15);
  // A row needs three avatar entries to be read back, so an empty avatar is stored as three times
  // -1. Otherwise this second offer would find the first row unreadable and P 15 would be lost.
  rm().tryNewRecord(0, 4, 25);
  restart();
  auto rows = RecordsManager::getInstance().getRecordTable(0, 4);
  EXPECT_EQ(shape(rows), (std::vector<std::string>{"P 25", "P 15", "--- 0"}));
  EXPECT_EQ(rows[0].avatar, (std::vector<int>{-1, -1, -1}));
}

}  // namespace
