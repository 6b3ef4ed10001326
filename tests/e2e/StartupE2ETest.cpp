/*
 * Starts the app with short scripts and checks what start-up leaves behind: dumped object trees,
 * the order of output lines and the stores database. The first three tests judge a single run
 * each. The last two start the app repeatedly on one folder through runAppIn, so each start meets
 * what the one before it left on disk. The folder is removed as a test's last step, so a failed
 * ASSERT, which returns early, leaves it in place.
 */
#include <cairo.h>
#include <sqlite3.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "LumekoRun.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using e2e::Run;
using e2e::runApp;
using e2e::runAppIn;
using e2e::slurp;

const json* find(const json& node, const std::string& cls) {
  return e2e::find(node, "class", cls);
}

// The stored name of the sample player's slot, read straight from the stores file ("" when none).
std::string samplePlayerName(const fs::path& db) {
  sqlite3* h = nullptr;
  std::string name;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    sqlite3_exec(
        h, "SELECT value FROM kv WHERE store = 'LumekoLite_profile_player5' AND key = 'jmeno'",
        [](void* o, int, char** v, char**) {
          *static_cast<std::string*>(o) = v[0] ? v[0] : "";
          // Zero lets sqlite3_exec carry on; a nonzero result would abort the query.
          return 0;
        },
        &name, nullptr);
  // Also reached when the open failed: SQLite normally hands back a handle even then, and closing
  // a null one does nothing.
  sqlite3_close(h);
  return name;
}

// Compares whole lines, not parts of them, and gives the first match, or -1 when there is none.
int indexOf(const std::vector<std::string>& lines, const std::string& line) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == line) return static_cast<int>(i);
  return -1;
}

TEST(StartupE2E, SplashThenStartAfterOneSecondThenTheLogoIntro) {
  // The two dumps sit on either side of the one-second mark: the first after 999 ms, the second
  // after 999 + 1 = 1000 ms.
  auto r = runApp("start_wide",
                  "wait 999\n"
                  "tree splash.json\n"
                  "shot splash.png\n"
                  "wait 1\n"
                  "tree started.json\n",
                  "1280x800");
  ASSERT_EQ(r.code, 0) << r.err;

  auto splash = json::parse(slurp(r.dir / "splash.json"));
  const json* zip = find(splash, "ZipManager");
  ASSERT_TRUE(zip) << splash.dump(1);
  const json* picture = find(*zip, "Bitmap");
  ASSERT_TRUE(picture) << "the splash picture is shown";
  EXPECT_DOUBLE_EQ(picture->at("bounds").at("width").get<double>(), 1280);
  EXPECT_DOUBLE_EQ(picture->at("bounds").at("height").get<double>(), 800);
  EXPECT_EQ(find(splash, "MyContainer"), nullptr) << "start-up waits one second";

  int add = indexOf(r.lines, "add app"), start = indexOf(r.lines, "start app");
  // Must come before the order check: with "add app" missing, add is -1 and any found "start app"
  // would pass as later.
  ASSERT_GE(add, 0) << r.out;
  ASSERT_GT(start, add) << r.out;

  auto started = json::parse(slurp(r.dir / "started.json"));
  const json* box = find(started, "MyContainer");
  ASSERT_TRUE(box) << "the container is added by the start step";
  // at() throws on a missing key and [0] needs a non-empty array, so both are asserted before the
  // first child is read.
  ASSERT_TRUE(box->contains("children"));
  ASSERT_FALSE(box->at("children").empty());
  EXPECT_EQ(box->at("children")[0].value("class", ""), "Default")
      << "the container's first scene is the logo intro";
  fs::remove_all(r.dir);
}

TEST(StartupE2E, FourByThreeScreenStartsTheFourByThreeIntro) {
  auto r = runApp("start_tv", "wait 1000\ntree t.json\n", "1024x768");
  ASSERT_EQ(r.code, 0) << r.err;
  auto tree = json::parse(slurp(r.dir / "t.json"));
  const json* box = find(tree, "MyContainer");
  ASSERT_TRUE(box && !box->at("children").empty()) << tree.dump(1);
  EXPECT_EQ(box->at("children")[0].value("class", ""), "Default_TV");
  fs::remove_all(r.dir);
}

TEST(StartupE2E, BackKeyOnTheLogoIntroQuits) {
  auto r = runApp("start_back", "wait 1000\nkey back\nwait 100\ntree never.json\n", "1280x800");
  EXPECT_EQ(r.code, 0) << r.err;
  // A missing "end" gives -1, which is greater than no index, so this checks its presence as well
  // as its place.
  EXPECT_GT(indexOf(r.lines, "end"), indexOf(r.lines, "start app")) << r.out;
  EXPECT_EQ(indexOf(r.lines, "zpet"), -1) << r.out;
  // The script asks for this tree after the back key, so the file would exist only if the script
  // had kept running.
  EXPECT_FALSE(fs::exists(r.dir / "never.json")) << "the run ends on the quit request";
  fs::remove_all(r.dir);
}

// A stores file with random bytes over its first page (header and schema): the game starts, keeps
// the file aside, still has its sample player, and the next start finds a sound database.
TEST(StartupE2E, ADamagedStoresFileIsSetAsideAndItsPlayersKept) {
  fs::path dir = e2e::freshDir("start_damaged");
  // This run only creates the healthy database that is damaged next.
  auto first = runAppIn(dir, "wait 1500\nquit\n", "1280x800");
  ASSERT_EQ(first.code, 0) << first.err;
  const fs::path db = dir / "data/stores.db";
  std::string bytes = slurp(db);
  // Keeps the loop below inside the string and leaves some of the file intact after the
  // overwritten part.
  ASSERT_GT(bytes.size(), 4096u);
  // A fixed formula, so each run damages the file identically: i = 0 gives 7, i = 1 gives 138, i =
  // 2 gives 269 % 256 = 13.
  for (std::size_t i = 0; i < 4096; ++i) bytes[i] = static_cast<char>((i * 131 + 7) % 256);
  // The temporary stream is closed at the end of this statement, so the damaged bytes are written
  // out before the next start.
  std::ofstream(db, std::ios::binary | std::ios::trunc) << bytes;

  auto second = runAppIn(dir, "wait 1500\nquit\n", "1280x800");
  ASSERT_EQ(second.code, 0) << second.err;
  EXPECT_NE(second.out.find("kept as stores.db.damaged, a new database holds the "), std::string::npos)
      << second.out;
  EXPECT_EQ(slurp(dir / "data/stores.db.damaged"), bytes);
  // Values are stored as JSON text, so the quotes belong to the expected string.
  EXPECT_EQ(samplePlayerName(db), "\"Dazu\"");

  auto third = runAppIn(dir, "wait 1500\nquit\n", "1280x800");
  ASSERT_EQ(third.code, 0) << third.err;
  // The second start must have left a database that opens normally, so nothing is set aside again.
  EXPECT_EQ(third.out.find("kept as"), std::string::npos) << third.out;
  EXPECT_FALSE(fs::exists(dir / "data/stores.db.damaged.2"));
  fs::remove_all(dir);
}

// A folder where the stores file belongs is set aside like a damaged file: the game saves again,
// and the next start finds its players.
TEST(StartupE2E, AFolderInPlaceOfTheStoresFileIsSetAsideAndSavingWorks) {
  fs::path dir = e2e::freshDir("start_folder");
  // The inner folder makes the obstacle non-empty and shows later that it was moved with its
  // contents.
  fs::create_directories(dir / "data/stores.db/inside");
  auto first = runAppIn(dir, "wait 1500\nquit\n", "1280x800");
  ASSERT_EQ(first.code, 0) << first.err;
  EXPECT_NE(first.out.find("store: stores.db is a folder; kept as stores.db.damaged"), std::string::npos)
      << first.out;
  EXPECT_EQ(first.out.find("cannot flush"), std::string::npos) << first.out;
  EXPECT_TRUE(fs::is_directory(dir / "data/stores.db.damaged/inside"));
  ASSERT_TRUE(fs::is_regular_file(dir / "data/stores.db"));

  auto second = runAppIn(dir, "wait 1500\nquit\n", "1280x800");
  ASSERT_EQ(second.code, 0) << second.err;
  EXPECT_EQ(second.out.find("kept as"), std::string::npos) << second.out;
  EXPECT_EQ(samplePlayerName(dir / "data/stores.db"), "\"Dazu\"");
  fs::remove_all(dir);
}

}  // namespace
