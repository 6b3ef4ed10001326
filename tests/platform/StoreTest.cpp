#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "FullDisk.h"
#include "TempDir.h"
#include "TraceCapture.h"
#include "platform/store/Store.h"

using namespace plat;

namespace {

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(StoreDatabase::open(db())); }
  // Runs before the fixture's members are destroyed, so the database is closed before dir deletes
  // its folder. It also runs after tests that closed the database themselves, so close() has to
  // accept a second call.
  void TearDown() override { StoreDatabase::close(); }
  std::string db() const { return dir / "stores.db"; }
  // Makes later Store::open calls read the file again, even where a test still holds stores from
  // before.
  void reopen() {
    StoreDatabase::close();
    ASSERT_TRUE(StoreDatabase::open(db()));
  }
  // Runs SQL straight on the file, beside the store layer.
  void raw(const std::string& sql) {
    sqlite3* h = nullptr;
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_EQ(sqlite3_open(db().c_str(), &h), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
    sqlite3_close(h);
  }
  TempDir dir;
};

// Joins the first column of the result rows without a separator. If the open or the query fails
// the result is empty, which then fails the caller's comparison. Read-only mode also keeps a
// missing file from being created.
std::string pragma(const std::string& path, const char* sql) {
  sqlite3* h = nullptr;
  std::string out;
  if (sqlite3_open_v2(path.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_exec(
        h, sql,
        [](void* o, int, char** v, char**) {
          *static_cast<std::string*>(o) += v[0] ? v[0] : "";
          // A non-zero return would make sqlite3_exec stop with an error.
          return 0;
        },
        &out, nullptr);
  }
  // SQLite usually hands out a handle even when opening fails, so it is closed on both paths;
  // closing null does nothing.
  sqlite3_close(h);
  return out;
}

}  // namespace

TEST_F(StoreTest, ValuesOfEveryJsonKindSurviveReopen) {
  // 0.25 has an exact binary form, so plain equality works. The text with quotes and SQL would
  // break a statement built by joining strings.
  Json values = {{"n", 3},
                 {"f", 0.25},
                 {"b", true},
                 {"t", "Dazu ' \"; DROP TABLE kv; --"},
                 {"list", {19, 19, 19}},
                 {"rows", Json::array({{{"jmeno", "---"}, {"avatar", {-1, -1, -1}}, {"score", 0}}})}};
  {
    // The block ends this store's life before the reopen, so the values below come from the file.
    auto s = Store::open("LumekoLite_settings");
    for (auto& [k, v] : values.items()) s->set(k, v);
    s->set("key's \"odd\" name", 1);
    ASSERT_TRUE(s->flush());
  }
  reopen();
  auto s = Store::open("LumekoLite_settings");
  for (auto& [k, v] : values.items()) EXPECT_EQ(s->get(k), v) << k;
  EXPECT_EQ(s->get("key's \"odd\" name"), Json(1));
  EXPECT_EQ(s->keys().size(), values.size() + 1);
  EXPECT_EQ(pragma(db(), "PRAGMA journal_mode"), "wal");
}

TEST_F(StoreTest, StoresAreSeparateAndTheSameObjectWhileAlive) {
  // One name is a prefix of the other, so clearing player1 would also hit player10 if names were
  // matched by prefix.
  auto a = Store::open("p_profile_player1");
  auto b = Store::open("p_profile_player10");
  EXPECT_EQ(Store::open("p_profile_player1"), a);
  a->set("jmeno", "A");
  b->set("jmeno", "B");
  // Flushed first, so that the clear has a stored row to delete.
  ASSERT_TRUE(a->flush());
  ASSERT_TRUE(b->flush());
  a->clear();
  ASSERT_TRUE(a->flush());
  reopen();
  EXPECT_FALSE(Store::open("p_profile_player1")->has("jmeno"));
  EXPECT_EQ(Store::open("p_profile_player10")->get("jmeno"), Json("B"));
}

TEST_F(StoreTest, OnlyFlushedChangesPersist) {
  {
    auto s = Store::open("s");
    s->set("a", 1);
    s->set("b", 2);
    ASSERT_TRUE(s->flush());
    s->set("a", 10);  // never flushed
    s->remove("b");
    // Unflushed changes are visible to the store that holds them, though the file still has 1 and
    // 2.
    EXPECT_EQ(s->get("a"), Json(10));
    EXPECT_FALSE(s->has("b"));
  }
  reopen();
  {
    auto s = Store::open("s");
    EXPECT_EQ(s->get("a"), Json(1));
    EXPECT_EQ(s->get("b"), Json(2));
    s->remove("b");
    s->clear();
    s->set("c", 3);  // a set after clear survives the clear in the same flush
    ASSERT_TRUE(s->flush());
  }
  reopen();
  auto s = Store::open("s");
  EXPECT_EQ(s->keys(), std::vector<std::string>{"c"});
}

TEST_F(StoreTest, ValueThatDoesNotParseReadsAsAbsentAndIsLogged) {
  {
    auto s = Store::open("s");
    s->set("good", 1);
    s->set("bad", 2);
    ASSERT_TRUE(s->flush());
  }
  StoreDatabase::close();
  raw("UPDATE kv SET value = '{not json' WHERE key = 'bad'");
  std::vector<std::string> lines;
  TraceCapture capture(lines);
  ASSERT_TRUE(StoreDatabase::open(db()));
  auto s = Store::open("s");
  capture.end();
  EXPECT_FALSE(s->has("bad"));
  EXPECT_EQ(s->get("good"), Json(1));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("s/bad"), std::string::npos);
}

TEST_F(StoreTest, InvalidUtf8TextIsStoredNotThrown) {
  auto s = Store::open("s");
  // The literal is split because b is a hex digit: written together, the escape would run on and
  // take it in. The byte 0xff never occurs in valid UTF-8.
  s->set("t", std::string("a\xff"
                          "b"));
  ASSERT_TRUE(s->flush());
  reopen();
  // Checks just the type, since the invalid byte need not come back unchanged.
  EXPECT_TRUE(Store::open("s")->get("t")->is_string());
}

TEST_F(StoreTest, FailedFlushKeepsChangesPending) {
  auto s = Store::open("s");
  s->set("a", 1);
  StoreDatabase::close();
  {
    TraceCapture quiet;
    EXPECT_FALSE(s->flush());  // its database is closed
  }
  ASSERT_TRUE(StoreDatabase::open(db()));
  EXPECT_FALSE(Store::open("s")->has("a"));
  EXPECT_NE(Store::open("s"), s);  // a store of the closed database is not handed out again
  // A write lock held elsewhere makes the flush fail; the change is written once it is released.
  auto t = Store::open("t");
  t->set("k", 1);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    TraceCapture quiet;
    EXPECT_FALSE(t->flush());
  }
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(t->flush());
  reopen();
  EXPECT_EQ(Store::open("t")->get("k"), Json(1));
}

// On a disk that fills and frees: a change whose flush failed stays pending though its caller let go
// of the store (opening it again gives the same object, with the change), and is written by the next
// flush that can write: its own, another store's, or the last try when the database closes.
TEST(StoreFullDiskTest, AChangeThatFailedIsWrittenByTheNextFlushThatCan) {
  struct Case {
    const char* what;
    std::function<bool()> later;  // with room again
  };
  const std::vector<Case> cases = {
      {"the same store", [] { return Store::open("a")->flush(); }},
      {"another store with a change of its own",
       [] {
         auto b = Store::open("b");
         b->set("own", 1);
         return b->flush();
       }},
      {"another store with nothing to write", [] { return Store::open("c")->flush(); }},
      {"the database closing",
       [] {
         StoreDatabase::close();
         return true;
       }},
  };
  FullDisk disk;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string db = dir / "stores.db";
    ASSERT_TRUE(StoreDatabase::open(db));
    std::vector<std::string> lines;
    TraceCapture capture(lines);
    disk.fill();
    {
      auto a = Store::open("a");
      a->set("k", "v");
      a->set("gone", 1);
      a->remove("gone");
      EXPECT_FALSE(a->flush());
      auto b = Store::open("b");
      b->set("k", 2);
      EXPECT_FALSE(b->flush());
    }
    EXPECT_EQ(Store::open("a")->get("k"), Json("v"));
    disk.free();
    EXPECT_TRUE(c.later());
    capture.end();
    EXPECT_NE(lines.size(), 0u);
    StoreDatabase::close();
    ASSERT_TRUE(StoreDatabase::open(db));
    EXPECT_EQ(Store::open("a")->get("k"), Json("v"));
    EXPECT_FALSE(Store::open("a")->has("gone"));
    EXPECT_EQ(Store::open("b")->get("k"), Json(2));
    StoreDatabase::close();
  }
}

// A process that flushes in a loop is killed at random moments; every reopen finds the last completed
// flush whole (all keys of one flush agree) and the database intact.
TEST_F(StoreTest, KilledWriterLosesNothingCompleted) {
  // An SQLite connection must not be carried across a fork, so each process opens its own.
  StoreDatabase::close();
  std::mt19937 rng(12345);
  long last = -1;
  for (int round = 0; round < 20; ++round) {
    int pipefd[2];
    ASSERT_EQ(::pipe(pipefd), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(pipefd[0]);
      // _exit skips the exit handlers and test teardown copied from the parent. Codes 2, 3 and 4
      // tell a failed open, flush and report apart.
      if (!StoreDatabase::open(db())) ::_exit(2);
      auto s = Store::open("rec");
      long i = s->get("n").value_or(Json(0)).get<long>();
      for (;;) {
        // The other keys derive from i, so a mix of two flushes shows up. For 507, text is seven
        // x's and "507", and sometimes is 507; for 511, a multiple of 7, sometimes is removed.
        ++i;
        s->set("n", i);
        s->set("list", Json::array({i, i, i}));
        s->set("text", std::string(static_cast<std::size_t>(i % 500), 'x') + std::to_string(i));
        if (i % 7 == 0)
          s->remove("sometimes");
        else
          s->set("sometimes", i);
        if (!s->flush()) ::_exit(3);
        // Reported after the flush, so a number in the pipe stands for a completed one.
        if (::write(pipefd[1], &i, sizeof i) != sizeof i) ::_exit(4);
      }
    }
    ::close(pipefd[1]);
    // Kill it at a random moment once it is flushing (after its first report of this round).
    long got = 0;
    // Blocks until the first report. The parent has closed its write end, so a child that exits
    // early gives end of file instead of a hang.
    bool flushing = ::read(pipefd[0], &got, sizeof got) == sizeof got;
    if (flushing) last = got;
    ::usleep(std::uniform_int_distribution<int>(0, 60000)(rng));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(flushing && WIFSIGNALED(status)) << "writer stopped by itself, status " << status;
    while (::read(pipefd[0], &got, sizeof got) == sizeof got) last = got;
    ::close(pipefd[0]);

    ASSERT_EQ(pragma(db(), "PRAGMA integrity_check"), "ok") << "round " << round;
    ASSERT_TRUE(StoreDatabase::open(db()));
    auto s = Store::open("rec");
    long n = s->get("n").value_or(Json(-1)).get<long>();
    // The last reported flush is there; at most one more completed before its report got out.
    EXPECT_TRUE(n == last || n == last + 1) << "round " << round << ": n " << n << ", last " << last;
    EXPECT_EQ(s->get("list"), Json::array({n, n, n}));
    EXPECT_EQ(s->get("text"), Json(std::string(static_cast<std::size_t>(n % 500), 'x') + std::to_string(n)));
    EXPECT_EQ(s->has("sometimes"), n % 7 != 0);
    last = n;
    StoreDatabase::close();
  }
  // Each of the 20 rounds completes at least one flush and counts on from the last.
  EXPECT_GE(last, 20);
}
