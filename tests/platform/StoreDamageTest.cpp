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

#include "FullDisk.h"
#include "KillAtCall.h"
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

using Rows = std::map<std::pair<std::string, std::string>, std::string>;

// Every row of the kv table of a database file, read straight from it.
Rows rowsOf(const std::string& path) {
  Rows out;
  sqlite3* h = nullptr;
  sqlite3_stmt* q = nullptr;
  if (sqlite3_open_v2(path.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(h, "SELECT store, key, value FROM kv", -1, &q, nullptr) == SQLITE_OK) {
    auto text = [&](int i) {
      auto p = reinterpret_cast<const char*>(sqlite3_column_text(q, i));
      return std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(q, i)));
    };
    while (sqlite3_step(q) == SQLITE_ROW) out[{text(0), text(1)}] = text(2);
  }
  sqlite3_finalize(q);
  sqlite3_close(h);
  return out;
}

// A file and its journal as they lie, to put back in a fresh folder.
struct Files2 {
  std::string main, wal;
  void putAt(const std::string& path) const {
    ASSERT_TRUE(Files::write(path, main));
    if (!wal.empty()) {
      ASSERT_TRUE(Files::write(path + "-wal", wal));
    }
  }
};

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
  // Runs `child` in a child process whose disk is full: no file can grow (a file size limit of 0
  // bytes, which the child may lift again up to `room`). `child` ends the process; 10 means no such
  // limit can be set here. Returns the child's wait status.
  int onFullDisk(const std::function<void(const rlimit& room)>& child) {
    pid_t pid = ::fork();
    if (pid == 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      rlimit room{};
      if (::getrlimit(RLIMIT_FSIZE, &room) != 0) ::_exit(10);
      rlimit none{0, room.rlim_max};
      if (::setrlimit(RLIMIT_FSIZE, &none) != 0) ::_exit(10);
      child(room);
      ::_exit(0);
    }
    int status = -1;
    if (pid > 0) ::waitpid(pid, &status, 0);
    return status;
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
  // A fresh, empty folder of the test.
  void emptyFolder() {
    fs::remove_all(dir.path());
    fs::create_directories(dir.path());
  }
  // The stores of fill() with a leaf page in the middle of the file damaged and two rows of a later
  // writer still in the journal (it ended without a checkpoint). The folder is left empty.
  Files2 damagedWithJournal() {
    emptyFolder();
    EXPECT_TRUE(StoreDatabase::open(db()));
    fill();
    StoreDatabase::close();
    sqlite3* h = nullptr;
    EXPECT_EQ(sqlite3_open(db().c_str(), &h), SQLITE_OK);
    sqlite3_db_config(h, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    EXPECT_EQ(sqlite3_exec(h, "INSERT INTO kv VALUES ('zlate', 'a', '1'), ('zlate', 'b', '[2]')", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(h);
    Files2 f{*Files::read(db()), Files::read(db() + "-wal").value_or("")};
    EXPECT_FALSE(f.wal.empty());
    auto leaves = pagesOfType(f.main, 0x0A);
    std::size_t page = leaves.at(leaves.size() / 2);
    for (std::size_t i = 0; i < kPage; ++i) f.main[(page - 1) * kPage + i] = static_cast<char>((i * 7919 + 13) % 251);
    emptyFolder();
    return f;
  }
  // The rows that a repair of those files, left to finish, keeps.
  Rows keptByARepair(const Files2& damaged) {
    damaged.putAt(db());
    EXPECT_TRUE(StoreDatabase::open(db()));
    StoreDatabase::close();
    Rows kept = rowsOf(db());
    emptyFolder();
    return kept;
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
      {"a folder", [](const std::string& p) { fs::create_directories(p + "/inside"); }, "is a folder", 0},
      {"a named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "is not a regular file",
       0},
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
  int status = onFullDisk([&](const rlimit&) { readWithoutWritingAndExit(rows, false); });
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

// A disk full at start-up that has room again later in the run: the change that failed to save is
// written by the next flush. (The child's file size limit stands for the disk, as above.)
TEST_F(StoreDamageTest, AFullDiskAtStartUpSavesOnceThereIsRoom) {
  ASSERT_TRUE(StoreDatabase::open(db()));
  auto rows = fill();
  StoreDatabase::close();
  int status = onFullDisk([&](const rlimit& room) {
    if (!StoreDatabase::open(db())) ::_exit(1);
    auto s = Store::open("store100");
    s->set("key100", "changed");
    if (s->flush()) ::_exit(3);
    if (::setrlimit(RLIMIT_FSIZE, &room) != 0) ::_exit(10);
    if (!s->flush()) ::_exit(4);
    StoreDatabase::close();
  });
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 10) GTEST_SKIP() << "no file size limit here";
  // 1: not opened, 3: a save claimed on the full disk, 4: not saved once there was room.
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ASSERT_TRUE(StoreDatabase::open(db()));
  EXPECT_EQ(Store::open("store100")->get("key100"), Json("changed"));
  EXPECT_EQ(Store::open("store101")->get("key101"), rows.at({"store101", "key101"}));
  EXPECT_FALSE(fs::exists(db() + ".damaged"));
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

// A kill at any file-changing call of a repair (writing the new database, syncing it, setting the
// damaged file and its journal aside, putting the new one in place) loses nothing: the next start
// holds every row that a repair left alone keeps, and the damaged file is kept whole, once. Where a
// kill left the repair to be finished by the next start, that one is killed at each of its calls too.
TEST_F(StoreDamageTest, AKillAtAnyStepOfTheRepairLosesNoRow) {
  const Files2 damaged = damagedWithJournal();
  const Rows kept = keptByARepair(damaged);
  ASSERT_TRUE(kept.count({"zlate", "b"})) << "the rows in the journal are kept";
  ASSERT_GT(kept.size(), 200u);
  auto start = [&] { return StoreDatabase::open(db()) ? 0 : 1; };
  // Starts killed at those calls, one after another, then a start left to finish.
  auto killedStarts = [&](std::initializer_list<int> at) {
    emptyFolder();
    damaged.putAt(db());
    KillAtCall last{};
    for (int n : at) {
      last = runKilledAtCall(n, start);
      if (last.outcome != KillAtCall::Killed) break;
    }
    return last;
  };
  auto nothingLost = [&] {
    lines.clear();
    ASSERT_TRUE(StoreDatabase::open(db()));
    StoreDatabase::close();
    EXPECT_EQ(rowsOf(db()), kept);
    EXPECT_EQ(Files::read(db() + ".damaged"), damaged.main);
    EXPECT_EQ(Files::read(db() + ".damaged-wal"), damaged.wal);
    for (const char* left : {".damaged.2", ".new", ".repaired"}) EXPECT_FALSE(fs::exists(db() + left)) << left;
  };
  KillAtCall run{};
  int toFinish = 0;
  for (int n = 1; run.outcome != KillAtCall::Finished; ++n) {
    SCOPED_TRACE("killed at call " + std::to_string(n));
    run = killedStarts({n});
    if (run.outcome == KillAtCall::Unsupported) GTEST_SKIP() << "a child cannot be traced here";
    ASSERT_NE(run.outcome, KillAtCall::Failed);
    const bool leftToFinish = fs::exists(db() + ".repaired");
    nothingLost();
    if (run.outcome != KillAtCall::Killed || !leftToFinish) continue;
    ++toFinish;
    KillAtCall next{};
    for (int m = 1; next.outcome != KillAtCall::Finished; ++m) {
      SCOPED_TRACE("the next start killed at call " + std::to_string(m));
      next = killedStarts({n, m});
      ASSERT_NE(next.outcome, KillAtCall::Failed);
      nothingLost();
    }
  }
  EXPECT_GT(run.calls, 5);
  EXPECT_GE(toFinish, 2) << "kills while the damaged file is set aside and the new one put in place";
}

// A disk that fills while a damaged file is repaired, whatever it lets through: the rows are read
// from memory meanwhile and nothing is set aside; once there is room, the next flush puts the new
// database in place and writes the change, and the next start has every row.
TEST_F(StoreDamageTest, AFullDiskDuringTheRepairLosesNothing) {
  const Files2 damaged = damagedWithJournal();
  const Rows kept = keptByARepair(damaged);
  FullDisk disk;
  for (std::int64_t room : {0, 1, 4096, 3 * 4096, 20 * 4096, 60 * 4096}) {
    SCOPED_TRACE("room for " + std::to_string(room) + " bytes");
    emptyFolder();
    damaged.putAt(db());
    disk.room(room);
    lines.clear();
    ASSERT_TRUE(StoreDatabase::open(db()));
    for (auto& [k, v] : kept) EXPECT_EQ(Store::open(k.first)->get(k.second), Json::parse(v)) << k.first << "/" << k.second;
    auto s = Store::open("after");
    s->set("k", "saved");
    const bool placed = fs::exists(db() + ".damaged");
    if (!placed) {
      EXPECT_TRUE(logged("a new database cannot be written (database or disk is full)")) << lines.back();
      EXPECT_EQ(Files::read(db()), damaged.main) << "the damaged file stays in place";
      EXPECT_FALSE(s->flush());
    }
    disk.free();
    EXPECT_TRUE(s->flush());
    EXPECT_TRUE(logged("kept as stores.db.damaged, a new database holds the "));
    StoreDatabase::close();
    lines.clear();
    ASSERT_TRUE(StoreDatabase::open(db()));
    EXPECT_FALSE(logged("kept as"));
    StoreDatabase::close();
    Rows want = kept;
    want[{"after", "k"}] = "\"saved\"";
    EXPECT_EQ(rowsOf(db()), want);
    EXPECT_EQ(Files::read(db() + ".damaged"), damaged.main);
    if (placed) break;
  }
  EXPECT_TRUE(fs::exists(db() + ".damaged")) << "the largest room lets the repair through";
}

// A start that finds no stores file, killed at any file-changing call, leaves nothing the next start
// takes for damage: no empty or half-written stores file.
TEST_F(StoreDamageTest, AKillWhileTheFirstDatabaseIsCreatedLeavesNoDamage) {
  KillAtCall run{};
  for (int n = 1; run.outcome != KillAtCall::Finished; ++n) {
    SCOPED_TRACE("killed at call " + std::to_string(n));
    emptyFolder();
    run = runKilledAtCall(n, [&] { return StoreDatabase::open(db()) ? 0 : 1; });
    if (run.outcome == KillAtCall::Unsupported) GTEST_SKIP() << "a child cannot be traced here";
    ASSERT_NE(run.outcome, KillAtCall::Failed);
    lines.clear();
    ASSERT_TRUE(StoreDatabase::open(db()));
    EXPECT_TRUE(lines.empty()) << lines.front();
    newSaveSurvivesARestart();
    StoreDatabase::close();
    EXPECT_FALSE(fs::exists(db() + ".damaged"));
  }
  EXPECT_GT(run.calls, 1);
}

// A stores file left empty or without rows beside a damaged file set aside, as a repair that was
// stopped (or could not write) left it: the next start takes the rows of the newest file set aside
// that holds any. A stores file that holds rows is never replaced so.
TEST_F(StoreDamageTest, ARepairThatDidNotFinishGoesOnFromTheFileSetAside) {
  struct Case {
    const char* what;
    std::function<void()> make;  // beside stores.db.damaged, a copy of the stores
    bool resumed;
  };
  const std::vector<Case> cases = {
      {"an empty stores file", [&] { ASSERT_TRUE(Files::write(db(), "")); }, true},
      {"a stores file with its table and no rows",
       [&] {
         ASSERT_TRUE(StoreDatabase::open(db()));
         StoreDatabase::close();
       },
       true},
      {"an empty stores file and an empty file set aside later",
       [&] {
         ASSERT_TRUE(Files::write(db(), ""));
         ASSERT_TRUE(Files::write(db() + ".damaged.2", ""));
       },
       true},
      {"a stores file that holds a row",
       [&] {
         ASSERT_TRUE(StoreDatabase::open(db()));
         auto s = Store::open("other");
         s->set("k", 1);
         ASSERT_TRUE(s->flush());
         StoreDatabase::close();
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    emptyFolder();
    ASSERT_TRUE(StoreDatabase::open(db()));
    auto rows = fill();
    StoreDatabase::close();
    fs::rename(db(), db() + ".damaged");
    c.make();
    lines.clear();
    ASSERT_TRUE(StoreDatabase::open(db()));
    if (c.resumed) {
      for (auto& [k, v] : rows) EXPECT_EQ(Store::open(k.first)->get(k.second), v) << k.first << "/" << k.second;
      EXPECT_TRUE(logged(", read from stores.db.damaged")) << (lines.empty() ? "" : lines.back());
      newSaveSurvivesARestart();
    } else {
      EXPECT_TRUE(lines.empty()) << lines.front();
      StoreDatabase::close();
      EXPECT_EQ(rowsOf(db()), (Rows{{{"other", "k"}, "1"}}));
    }
    StoreDatabase::close();
  }
}

// Rows read from a file cut mid-page or with damaged bytes in names or values: only rows whose store
// name and key are texts without control characters and whose value reads are kept; how many were
// left out is logged on the repair's line, which is one line whose list of stores names no empty one.
TEST_F(StoreDamageTest, TheRepairKeepsOnlyWellFormedRows) {
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
    std::size_t leftOut;  // at least
  };
  auto flip = [](std::string& f, const std::string& row, std::size_t at, char to) {
    auto pos = f.find(row);
    ASSERT_NE(pos, std::string::npos) << row;
    f[pos + at] = to;
  };
  auto breakRoot = [](std::string& f) {
    std::size_t root = pagesOfType(f, 0x02).at(0);
    for (std::size_t i = 0; i < kPage; ++i) f[(root - 1) * kPage + i] = static_cast<char>((i * 31 + 7) % 256);
  };
  const std::vector<Case> cases = {
      {"cut in the middle of its last page", [](std::string& f) { f.resize(f.size() - kPage / 2); }, 0},
      {"cut in the middle of a page in the middle",
       [](std::string& f) { f.resize((f.size() / kPage / 2) * kPage + kPage / 3); }, 0},
      {"bytes changed in store names, a key and a value, and the root broken",
       [&](std::string& f) {
         flip(f, "store103key105", 7, '\x01');   // a control character in the store name
         flip(f, "store104key101", 5, '\xff');   // not UTF-8
         flip(f, "store105key102", 13, '\0');    // a NUL byte ending the key
         flip(f, "store106key103{", 14, '\x02');  // the value no longer parses
         breakRoot(f);
       },
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    emptyFolder();
    ASSERT_TRUE(StoreDatabase::open(db()));
    fill();
    StoreDatabase::close();
    std::string file = *Files::read(db());
    c.damage(file);
    ASSERT_TRUE(Files::write(db(), file));
    lines.clear();
    ASSERT_TRUE(StoreDatabase::open(db()));
    StoreDatabase::close();
    ASSERT_TRUE(logged("kept as stores.db.damaged")) << (lines.empty() ? "" : lines.back());
    const Rows rows = rowsOf(db());
    EXPECT_GT(rows.size(), 80u);
    for (auto& [k, v] : rows) {
      EXPECT_TRUE(k.first.rfind("store1", 0) == 0 && k.first.size() == 8) << "store " << k.first;
      EXPECT_TRUE(k.second.rfind("key1", 0) == 0 && k.second.size() == 6) << "key " << k.second;
      EXPECT_FALSE(Json::parse(v, nullptr, false).is_discarded()) << v;
    }
    for (const std::string& l : lines) {
      EXPECT_EQ(l.find('\n'), std::string::npos) << l;
      EXPECT_EQ(l.find("***"), std::string::npos) << l;
      for (const char* empty : {"(, ", ", , ", ", )", "()"}) EXPECT_EQ(l.find(empty), std::string::npos) << l;
    }
    if (c.leftOut) {
      std::size_t at = lines.back().find(" rows with a damaged store name, key or value are left out");
      ASSERT_NE(at, std::string::npos) << lines.back();
      EXPECT_GE(std::stoul(lines.back().substr(lines.back().rfind("; ", at) + 2)), c.leftOut) << lines.back();
    }
  }
}

}  // namespace
