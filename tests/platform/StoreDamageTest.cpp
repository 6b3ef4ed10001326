#include <gtest/gtest.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>

#include "TempDir.h"
#include "TraceCapture.h"
#include "platform/store/Files.h"
#include "platform/store/Store.h"

using namespace plat;
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kPage = 4096;

// Twelve stores of twenty keys, values big enough to spread the table over many pages.
std::map<std::pair<std::string, std::string>, Json> fill() {
  std::map<std::pair<std::string, std::string>, Json> rows;
  for (int s = 0; s < 12; ++s) {
    auto st = Store::open("store" + std::to_string(100 + s));
    for (int k = 0; k < 20; ++k) {
      Json v = {{"n", s * 100 + k}, {"t", std::string(120, static_cast<char>('a' + k))}};
      st->set("key" + std::to_string(100 + k), v);
      rows[{st->name(), "key" + std::to_string(100 + k)}] = v;
    }
    EXPECT_TRUE(st->flush());
  }
  return rows;
}

// The page numbers (from 1) of the file whose b-tree page type is that byte.
std::vector<std::size_t> pagesOfType(const std::string& file, unsigned char type) {
  std::vector<std::size_t> out;
  for (std::size_t n = 2; n * kPage <= file.size(); ++n)
    if (static_cast<unsigned char>(file[(n - 1) * kPage]) == type) out.push_back(n);
  return out;
}

class StoreDamageTest : public ::testing::Test {
 protected:
  void SetUp() override { capture_.emplace(lines); }
  void TearDown() override {
    StoreDatabase::close();
    capture_.reset();
  }
  std::string db() const { return dir / "stores.db"; }
  bool logged(const std::string& part) const {
    for (auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  // A new value lands and is there after another start, which finds nothing to mend.
  void newSaveSurvivesARestart() {
    auto s = Store::open("after");
    s->set("k", "saved");
    ASSERT_TRUE(s->flush());
    StoreDatabase::close();
    lines.clear();
    ASSERT_TRUE(StoreDatabase::open(db()));
    EXPECT_EQ(Store::open("after")->get("k"), Json("saved"));
    EXPECT_FALSE(logged("kept as")) << lines.front();
  }
  // In a child that cannot write: the stores open with every row of `rows`, a save is refused
  // (logged, if `logs`) and nothing is set aside. Ends the child: 0, or 1 not opened, 2 a row
  // missing, 3 a save claimed, 4 not logged, 5 set aside.
  [[noreturn]] void readWithoutWritingAndExit(const std::map<std::pair<std::string, std::string>, Json>& rows,
                                              bool logs) {
    if (!StoreDatabase::open(db())) ::_exit(1);
    for (auto& [k, v] : rows)
      if (Store::open(k.first)->get(k.second) != v) ::_exit(2);
    auto s = Store::open("store100");
    s->set("key100", "changed");
    if (s->flush()) ::_exit(3);
    if (logs && !logged("cannot flush store100")) ::_exit(4);
    if (fs::exists(db() + ".damaged")) ::_exit(5);
    StoreDatabase::close();
    ::_exit(0);
  }
  TempDir dir;
  std::vector<std::string> lines;

 private:
  std::optional<TraceCapture> capture_;
};

// Damage to pages of the file: the database is set aside and every row on an undamaged page is kept.
TEST_F(StoreDamageTest, DamagedPagesKeepEveryReadableRow) {
  struct Case {
    const char* what;
    // Picks the page to damage (from 1) and damages it in the file's bytes.
    std::function<std::size_t(std::string&)> damage;
  };
  std::mt19937 rng(7);
  auto randomBytes = [&](std::string& f, std::size_t page, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) f[(page - 1) * kPage + i] = static_cast<char>(rng());
  };
  const std::vector<Case> cases = {
      {"random bytes over a leaf page",
       [&](std::string& f) {
         auto leaves = pagesOfType(f, 0x0A);
         std::size_t p = leaves.at(leaves.size() / 2);
         randomBytes(f, p, 0, kPage);
         return p;
       }},
      {"a torn leaf page (its second half zero)",
       [&](std::string& f) {
         std::size_t p = pagesOfType(f, 0x0A).at(1);
         std::fill(f.begin() + static_cast<long>((p - 1) * kPage + kPage / 2),
                   f.begin() + static_cast<long>(p * kPage), '\0');
         return p;
       }},
      {"random bytes over the root of the table",
       [&](std::string& f) {
         std::size_t p = pagesOfType(f, 0x02).at(0);
         randomBytes(f, p, 0, kPage);
         return p;
       }},
      {"random bytes over the first page (header and schema)",
       [&](std::string& f) {
         randomBytes(f, 1, 0, kPage);
         return std::size_t{1};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir.path());
    fs::create_directories(dir.path());
    ASSERT_TRUE(StoreDatabase::open(db()));
    auto rows = fill();
    StoreDatabase::close();
    std::string file = *Files::read(db());
    ASSERT_GE(file.size(), 10 * kPage);
    std::string original = file;
    std::size_t page = c.damage(file);
    const std::string before = original.substr((page - 1) * kPage, kPage);
    ASSERT_TRUE(Files::write(db(), file));

    lines.clear();
    ASSERT_TRUE(StoreDatabase::open(db()));
    EXPECT_TRUE(logged("store: stores.db ")) << lines.size();
    EXPECT_TRUE(logged("kept as stores.db.damaged")) << (lines.empty() ? "" : lines.back());
    EXPECT_EQ(Files::read(db() + ".damaged"), file) << "the damaged file is kept as it was";
    std::size_t kept = 0, onPage = 0;
    for (auto& [k, v] : rows) {
      const bool there = before.find(k.first + k.second) != std::string::npos;
      onPage += there;
      auto got = Store::open(k.first)->get(k.second);
      if (got) {
        EXPECT_EQ(*got, v) << k.first << "/" << k.second;
        ++kept;
      } else {
        EXPECT_TRUE(there) << k.first << "/" << k.second << " was on an undamaged page";
      }
    }
    EXPECT_GE(kept, rows.size() - onPage);
    EXPECT_LT(onPage, rows.size() / 4);
    newSaveSurvivesARestart();
    StoreDatabase::close();
  }
}

// Files that are no database at all, or one of another shape: set aside with a line that says why.
TEST_F(StoreDamageTest, UnusableFilesAreSetAsideWithAClearLine) {
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> make;
    const char* line;
    std::size_t keptRows;
  };
  auto sql = [](const std::string& path, const char* text) {
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &h), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(h, text, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
    sqlite3_close(h);
  };
  const std::vector<Case> cases = {
      {"zero length", [](const std::string& p) { ASSERT_TRUE(Files::write(p, "")); }, "is empty (0 bytes)", 0},
      {"a dangling link",
       [](const std::string& p) { fs::create_symlink(p + "-gone/none.db", p); },
       "is a link to a file that does not exist", 0},
      {"not a database", [](const std::string& p) { ASSERT_TRUE(Files::write(p, std::string(8192, 'x'))); },
       "cannot be read as a stores database", 0},
      {"a table of other columns",
       [&](const std::string& p) { sql(p, "CREATE TABLE kv (a TEXT, b TEXT); INSERT INTO kv VALUES ('x', 'y')"); },
       "has a table kv with the columns (a 0, b 0)", 0},
      {"the right columns and one more",
       [&](const std::string& p) {
         sql(p,
             "CREATE TABLE kv (store TEXT, key TEXT, value TEXT, extra); "
             "INSERT INTO kv VALUES ('s', 'a', '1', 0), ('s', 'b', '[2]', 0)");
       },
       "has a table kv with the columns", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir.path());
    fs::create_directories(dir.path());
    c.make(db());
    lines.clear();
    ASSERT_TRUE(StoreDatabase::open(db()));
    EXPECT_TRUE(logged(std::string("store: stores.db ") + c.line)) << (lines.empty() ? "" : lines.back());
    EXPECT_TRUE(logged("kept as stores.db.damaged"));
    EXPECT_TRUE(fs::is_symlink(db() + ".damaged") || fs::exists(db() + ".damaged"));
    if (c.keptRows) {
      EXPECT_EQ(Store::open("s")->get("a"), Json(1));
      EXPECT_EQ(Store::open("s")->get("b"), Json::array({2}));
    }
    newSaveSurvivesARestart();
    StoreDatabase::close();
  }
}

TEST_F(StoreDamageTest, AnEarlierDamagedFileIsNeverOverwritten) {
  for (int n = 1; n <= 3; ++n) {
    ASSERT_TRUE(Files::write(db(), std::string(4096, static_cast<char>('0' + n))));
    ASSERT_TRUE(StoreDatabase::open(db()));
    StoreDatabase::close();
  }
  EXPECT_EQ(Files::read(db() + ".damaged"), std::string(4096, '1'));
  EXPECT_EQ(Files::read(db() + ".damaged.2"), std::string(4096, '2'));
  EXPECT_EQ(Files::read(db() + ".damaged.3"), std::string(4096, '3'));
}

// A file locked by another program is not damaged: it is never set aside, and nothing is lost.
TEST_F(StoreDamageTest, ALockedFileIsLeftAlone) {
  ASSERT_TRUE(StoreDatabase::open(db()));
  auto rows = fill();
  StoreDatabase::close();
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db().c_str(), &other), SQLITE_OK);
  // A writer elsewhere: reading goes on, saving waits for it.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  ASSERT_TRUE(StoreDatabase::open(db()));
  EXPECT_EQ(Store::open("store105")->get("key107"), rows.at({"store105", "key107"}));
  auto s = Store::open("after");
  s->set("k", "saved");
  EXPECT_FALSE(s->flush());
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  EXPECT_TRUE(s->flush());
  StoreDatabase::close();
  // A holder of the whole file: the stores live in memory for this run.
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
            SQLITE_OK);
  lines.clear();
  EXPECT_FALSE(StoreDatabase::open(db()));
  EXPECT_TRUE(logged("stores.db is locked by another program")) << (lines.empty() ? "" : lines.back());
  EXPECT_FALSE(fs::exists(db() + ".damaged"));
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  ASSERT_TRUE(StoreDatabase::open(db()));
  for (auto& [k, v] : rows) EXPECT_EQ(Store::open(k.first)->get(k.second), v) << k.first << "/" << k.second;
  EXPECT_EQ(Store::open("after")->get("k"), Json("saved"));
  newSaveSurvivesARestart();
}

// A folder that cannot be written (the stores file read-only in it, its journal not creatable) is
// no damage: every row is read, nothing is set aside, and saving fails, logged. Root may write
// anywhere, so the reading runs in a child that has given up root.
TEST_F(StoreDamageTest, AReadOnlyFolderIsReadAsItIs) {
  ASSERT_TRUE(StoreDatabase::open(db()));
  auto rows = fill();
  StoreDatabase::close();
  ::chmod(dir.path().c_str(), 0555);
  ::chmod(db().c_str(), 0444);
  pid_t pid = ::fork();
  if (pid == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
    if (::access(dir.path().c_str(), W_OK) == 0) ::_exit(11);  // still writable: nothing to test
    readWithoutWritingAndExit(rows, true);
  }
  ASSERT_GT(pid, 0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::chmod(dir.path().c_str(), 0700);
  ::chmod(db().c_str(), 0644);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 10 || WEXITSTATUS(status) == 11) GTEST_SKIP() << "cannot make a folder read-only here";
  // 1: not opened, 2: a row missing, 3: a save claimed, 4: not logged, 5: set aside.
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ASSERT_TRUE(StoreDatabase::open(db()));
  EXPECT_EQ(Store::open("store100")->get("key100"), rows.at({"store100", "key100"}));
  EXPECT_FALSE(fs::exists(db() + ".damaged"));
}

// A full disk is no damage either: the stores are read, nothing is set aside, saving fails (logged)
// and, once there is room again, the next start finds every row where it was. The child's file size
// limit of 0 bytes stands for the full disk: no file can grow, the database's journal included.
TEST_F(StoreDamageTest, AFullDiskLeavesTheStoresWhereTheyAre) {
  ASSERT_TRUE(StoreDatabase::open(db()));
  auto rows = fill();
  StoreDatabase::close();
  pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit none{0, 0};
    if (::setrlimit(RLIMIT_FSIZE, &none) != 0) ::_exit(10);
    readWithoutWritingAndExit(rows, false);
  }
  ASSERT_GT(pid, 0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 10) GTEST_SKIP() << "no file size limit here";
  // 1: not opened, 2: a row missing, 3: a save claimed, 5: set aside.
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(fs::exists(db() + ".damaged"));
  lines.clear();
  ASSERT_TRUE(StoreDatabase::open(db()));
  EXPECT_FALSE(logged("kept as"));
  for (auto& [k, v] : rows) EXPECT_EQ(Store::open(k.first)->get(k.second), v) << k.first << "/" << k.second;
  newSaveSurvivesARestart();
}

// Values nested 50,000 deep or of megabytes read as absent, logged, and are never copied.
TEST_F(StoreDamageTest, DeepAndHugeValuesReadAsAbsent) {
  ASSERT_TRUE(StoreDatabase::open(db()));
  {
    auto s = Store::open("s");
    s->set("good", 1);
    ASSERT_TRUE(s->flush());
  }
  StoreDatabase::close();
  const std::string deep = std::string(50000, '[') + std::string(50000, ']');
  const std::string deepRecord = [] {
    std::string t;
    for (int i = 0; i < 20000; ++i) t += "{\"a\":";
    return t + "1" + std::string(20000, '}');
  }();
  const std::string huge = "\"" + std::string(Store::kMaxValueBytes + 10, 'x') + "\"";
  const std::string justDeepEnough = std::string(Store::kMaxDepth, '[') + std::string(Store::kMaxDepth, ']');
  const std::string bracketsInText = "[\"" + std::string(100, '[') + "\"]";
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(db().c_str(), &h), SQLITE_OK);
  sqlite3_stmt* q = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(h, "INSERT INTO kv VALUES ('s', ?1, ?2)", -1, &q, nullptr), SQLITE_OK);
  for (auto [k, v] : std::vector<std::pair<const char*, const std::string*>>{
           {"deep", &deep}, {"deepRecord", &deepRecord}, {"huge", &huge}, {"limit", &justDeepEnough},
           {"text", &bracketsInText}}) {
    sqlite3_bind_text(q, 1, k, -1, SQLITE_STATIC);
    sqlite3_bind_text(q, 2, v->data(), static_cast<int>(v->size()), SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(q), SQLITE_DONE);
    sqlite3_reset(q);
  }
  sqlite3_finalize(q);
  sqlite3_close(h);

  lines.clear();
  ASSERT_TRUE(StoreDatabase::open(db()));
  auto s = Store::open("s");
  for (const char* k : {"deep", "deepRecord", "huge"}) {
    EXPECT_FALSE(s->has(k)) << k;
    EXPECT_FALSE(s->get(k)) << k;
    EXPECT_TRUE(s->unreadable(k)) << k;
    EXPECT_TRUE(logged(std::string("store: s/") + k + " holds a value of")) << k;
  }
  EXPECT_TRUE(s->get("limit")) << "a value at the limit is read";
  EXPECT_EQ(s->get("text"), Json::array({std::string(100, '[')}));
  EXPECT_EQ(s->get("good"), Json(1));

  // Values over the limits are not stored either; the stored value stays.
  Json tooDeep = 1;
  for (int i = 0; i <= Store::kMaxDepth; ++i) tooDeep = Json::array({std::move(tooDeep)});
  s->set("good", tooDeep);
  s->set("good", std::string(Store::kMaxValueBytes, 'y'));
  EXPECT_EQ(s->get("good"), Json(1));
  EXPECT_TRUE(logged("store: s/good: a value nested deeper than"));
  s->set("deep", 2);
  EXPECT_FALSE(s->unreadable("deep"));
  ASSERT_TRUE(s->flush());
}

}  // namespace
