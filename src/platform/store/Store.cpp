#include "platform/store/Store.h"

#include <fcntl.h>
#include <glib.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <utility>

#include "platform/core/Trace.h"
#include "platform/store/Files.h"
#include "platform/store/PageScan.h"

namespace plat {

namespace {

// One row per key: (store, key, value as JSON text).
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv (store TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, "
    "PRIMARY KEY (store, key)) WITHOUT ROWID";
constexpr const char* kInsert = "INSERT OR REPLACE INTO kv (store, key, value) VALUES (?1, ?2, ?3)";

// A new database file (the first one, or the one a repair writes) that could not be written yet.
// Its rows are held in a private in-memory database meanwhile, and every flush tries again.
struct Repair {
  std::string path;
  std::string why;   // what was wrong with the file there; "" for a first database
  std::string from;  // the file set aside that the rows were read from, when not the file itself
  std::size_t leftOut = 0;  // rows not kept: a damaged store name, key or value
};

struct Db {
  sqlite3* db = nullptr;
  std::uint64_t generation = 0;
  std::map<std::string, std::weak_ptr<Store>> open;
  // Stores whose changes could not be written: kept, and written with the next flush that can write.
  std::map<std::string, std::shared_ptr<Store>> unsaved;
  std::optional<Repair> unplaced;
  // A database opened for reading only because it could not be written: every flush first tries to
  // open it for writing again.
  std::string readOnly;
};

Db& state() {
  static Db d;
  return d;
}

void logDb(const std::string& what, sqlite3* h = state().db) {
  const char* msg = h ? sqlite3_errmsg(h) : "no database";
  trace("store: " + what + ": " + msg);
}

// A prepared statement that finalises itself.
class Stmt {
 public:
  explicit Stmt(const char* sql, sqlite3* h = state().db) {
    if (sqlite3_prepare_v2(h, sql, -1, &s_, nullptr) != SQLITE_OK) s_ = nullptr;
  }
  ~Stmt() { sqlite3_finalize(s_); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  explicit operator bool() const { return s_ != nullptr; }
  Stmt& bind(int i, const std::string& text) {
    sqlite3_bind_text(s_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  int step() { return sqlite3_step(s_); }
  void reset() { sqlite3_reset(s_); }
  std::string column(int i) {
    auto p = reinterpret_cast<const char*>(sqlite3_column_text(s_, i));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s_, i))) : std::string();
  }

 private:
  sqlite3_stmt* s_ = nullptr;
};

bool exec(const char* sql, sqlite3* h = state().db) {
  return sqlite3_exec(h, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool run(const char* sql, const std::string& a, const std::string* b = nullptr,
         const std::string* c = nullptr) {
  Stmt s(sql);
  if (!s) return false;
  s.bind(1, a);
  if (b) s.bind(2, *b);
  if (c) s.bind(3, *c);
  return s.step() == SQLITE_DONE;
}

// Writes the rows into the kv table of h, inside a transaction the caller holds.
bool insertRows(sqlite3* h, const std::vector<StoredRow>& rows) {
  Stmt ins(kInsert, h);
  if (!ins) return false;
  for (const StoredRow& r : rows) {
    ins.bind(1, r.store).bind(2, r.key).bind(3, r.value);
    if (ins.step() != SQLITE_DONE) return false;
    ins.reset();
  }
  return true;
}

// Steps through every row of q; false when a read error (logged as `what`) stopped it.
bool stepAll(sqlite3* h, Stmt& q, const std::string& what, const std::function<void(Stmt&)>& row) {
  int rc = 0;
  while ((rc = q.step()) == SQLITE_ROW) row(q);
  if (rc == SQLITE_DONE) return true;
  logDb(what, h);
  return false;
}

// Reads rows of h in key order; after a read error, reads on from the far end backwards down to the
// last row read, so that only the damaged stretch between is lost. `back` takes the last row read as
// its bound (?2, ?3 and, for one store, ?1); without one, every row.
void readRows(sqlite3* h, const char* forward, const char* backAfter, const char* backAll, const std::string* store,
              const std::string& what, const std::function<void(StoredRow&&)>& take) {
  Stmt q(forward, h);
  if (!q) {
    logDb("cannot read " + what, h);
    return;
  }
  if (store) q.bind(1, *store);
  std::optional<StoredRow> last;
  auto read = [&](Stmt& r) {
    StoredRow row{r.column(0), r.column(1), r.column(2)};
    last = row;
    take(std::move(row));
  };
  if (stepAll(h, q, "reading " + what + " stopped at an error", read)) return;
  const std::optional<StoredRow> bound = last;
  Stmt b(bound ? backAfter : backAll, h);
  if (!b) {
    logDb("cannot read " + what + " from its end", h);
    return;
  }
  if (store) b.bind(1, *store);
  if (bound) b.bind(2, bound->store).bind(3, bound->key);
  stepAll(h, b, "reading " + what + " from its end stopped at an error", [&](Stmt& r) {
    take(StoredRow{r.column(0), r.column(1), r.column(2)});
  });
}

// Why the text of a stored value is refused before it is parsed, or "".
std::string overLimit(const std::string& text) {
  if (text.size() > Store::kMaxValueBytes)
    return std::to_string(text.size()) + " bytes, over the limit of " + std::to_string(Store::kMaxValueBytes);
  int depth = 0;
  bool inText = false, escaped = false;
  for (char c : text) {
    if (inText) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inText = false;
    } else if (c == '"') {
      inText = true;
    } else if (c == '[' || c == '{') {
      if (++depth > Store::kMaxDepth)
        return "lists or records nested deeper than " + std::to_string(Store::kMaxDepth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return {};
}

// How deep a value's lists and records nest, counted without recursion; stops past the limit.
int depthOf(const Json& v) {
  std::vector<std::pair<const Json*, int>> todo{{&v, 1}};
  int deepest = 0;
  while (!todo.empty()) {
    auto [j, d] = todo.back();
    todo.pop_back();
    if (!j->is_structured()) continue;
    deepest = std::max(deepest, d);
    if (deepest > Store::kMaxDepth) break;
    for (const Json& e : *j) todo.emplace_back(&e, d + 1);
  }
  return deepest;
}

// The value stored as that text, or nothing (why in `why`) when it is over the limits or does not parse.
std::optional<Json> parseStored(const std::string& text, std::string& why) {
  if (std::string over = overLimit(text); !over.empty()) {
    why = "a value of " + over;
    return std::nullopt;
  }
  Json v = Json::parse(text, nullptr, false);
  if (v.is_discarded()) {
    why = "a value that does not parse";
    return std::nullopt;
  }
  return v;
}

// Whether a store name or key read back from a damaged file is a text as this layer writes them:
// valid UTF-8 without control characters.
bool wellFormed(const std::string& name) {
  if (!g_utf8_validate(name.data(), static_cast<gssize>(name.size()), nullptr)) return false;
  for (const char* p = name.data(); p < name.data() + name.size(); p = g_utf8_next_char(p))
    if (g_unichar_iscntrl(g_utf8_get_char(p))) return false;
  return true;
}

// Files ---------------------------------------------------------------------------------------------

std::string fileName(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool present(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

bool sync(const std::string& path, bool folder) {
  int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

std::string lastError() {
  return std::strerror(errno);
}

// A new database is written under this name beside the stores file; a file left there by a run that
// was killed is incomplete.
std::string newName(const std::string& path) {
  return path + ".new";
}
// The name a repair's new database takes once it is complete, until the damaged file is set aside.
std::string repairedName(const std::string& path) {
  return path + ".repaired";
}

void removeWithJournals(const std::string& file) {
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) ::unlink((file + suffix).c_str());
}

// "<path>.damaged" (n 1), "<path>.damaged.2", ...
std::string asideAt(const std::string& path, std::size_t n) {
  return path + ".damaged" + (n == 1 ? "" : "." + std::to_string(n));
}

// The names already taken by files set aside (each with its companions), oldest first.
std::vector<std::string> asides(const std::string& path) {
  std::vector<std::string> out;
  for (std::size_t n = 1;; ++n) {
    std::string aside = asideAt(path, n);
    if (!present(aside) && !present(aside + "-wal") && !present(aside + "-shm")) return out;
    out.push_back(std::move(aside));
  }
}

// Writes a complete stores database holding the rows to `file` and syncs it; "" on success, else why
// not (the file is then removed). It needs no journal: a file left incomplete is never put in place.
std::string build(const std::string& file, const std::vector<StoredRow>& rows) {
  removeWithJournals(file);
  sqlite3* h = nullptr;
  std::string err;
  if (sqlite3_open_v2(file.c_str(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK ||
      !exec("PRAGMA journal_mode=OFF", h) || !exec("PRAGMA synchronous=OFF", h) || !exec("BEGIN", h) ||
      !exec(kSchema, h) || !insertRows(h, rows) || !exec("COMMIT", h))
    err = h ? sqlite3_errmsg(h) : "out of memory";
  if (sqlite3_close(h) != SQLITE_OK && err.empty()) err = "it cannot be closed";
  if (err.empty() && !sync(file, false)) err = lastError();
  if (!err.empty()) removeWithJournals(file);
  return err;
}

// Puts the complete repaired database in place of `path`, setting aside the file there, if any, with
// its journal: first as a hard link, so that `path` names either that file or the repaired one at
// every instant (moved where it cannot be linked). A run killed midway leaves the repaired file, and
// the next open finishes from where it stopped. `aside` gets the name the old file is kept as ("" when
// none). "" on success, else why not.
std::string putInPlace(const std::string& path, std::string& aside) {
  std::vector<std::string> taken = asides(path);
  struct stat here {};
  aside.clear();
  if (::lstat(path.c_str(), &here) == 0) {
    // Linked aside already by a run that was killed?
    for (const std::string& a : taken) {
      struct stat st {};
      if (::lstat(a.c_str(), &st) == 0 && st.st_dev == here.st_dev && st.st_ino == here.st_ino) aside = a;
    }
    if (aside.empty()) {
      aside = asideAt(path, taken.size() + 1);
      if ((S_ISDIR(here.st_mode) || ::link(path.c_str(), aside.c_str()) != 0) &&
          ::rename(path.c_str(), aside.c_str()) != 0)
        return "it cannot be set aside: " + lastError();
    }
  } else if (!taken.empty()) {
    aside = taken.back();  // moved aside by a run that was killed
  }
  // The journal of the old file goes with it: read with the new file, it would damage that.
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::string journal = path + suffix;
    if (!present(journal)) continue;
    if (aside.empty() || present(aside + suffix)) aside = asideAt(path, asides(path).size() + 1);
    if (::rename(journal.c_str(), (aside + suffix).c_str()) != 0) return "its journal cannot be set aside: " + lastError();
  }
  sync(folderOf(path), true);
  if (::rename(repairedName(path).c_str(), path.c_str()) != 0)
    return "the new database cannot be put in place: " + lastError();
  sync(folderOf(path), true);
  return {};
}

// Writes the rows as a new database beside `path` and puts it in place (see putInPlace); "" or why not.
std::string writeInPlace(const std::string& path, const std::vector<StoredRow>& rows, std::string& aside) {
  const std::string fresh = newName(path);
  if (std::string err = build(fresh, rows); !err.empty()) return err;
  if (::rename(fresh.c_str(), repairedName(path).c_str()) != 0) {
    std::string err = lastError();
    removeWithJournals(fresh);
    return err;
  }
  sync(folderOf(path), true);
  return putInPlace(path, aside);
}

// Opening ------------------------------------------------------------------------------------------

bool setUp() {
  return exec("PRAGMA journal_mode=WAL") && exec("PRAGMA synchronous=FULL") && exec(kSchema);
}

bool lockedOut() {
  int rc = sqlite3_errcode(state().db) & 0xFF;
  return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

void closeHandle() {
  Db& d = state();
  if (d.db) sqlite3_close_v2(d.db);
  d.db = nullptr;
}

bool openHandle(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &state().db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(state().db, 500);
    return true;
  }
  logDb("cannot open " + path);
  closeHandle();
  return false;
}

// Why the file cannot be opened as a database at all, before SQLite touches it; "" when it can.
std::string unusableFile(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return {};
  if (S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) != 0) return "is a link to a file that does not exist";
  if (S_ISDIR(st.st_mode)) return "is a folder";
  if (!S_ISREG(st.st_mode)) return "is not a regular file";
  if (st.st_size == 0) return "is empty (0 bytes)";
  return {};
}

// SQLite's report of a failed check, on one line: "*** in database main ***" and line breaks go.
std::string oneLine(std::string text) {
  const std::string header = "*** in database main ***";
  if (text.rfind(header, 0) == 0) text.erase(0, header.size());
  std::string out;
  for (char c : text) {
    if (c == '\n' || c == '\r') {
      if (!out.empty() && out.back() != ' ') out += out.back() == ';' ? " " : "; ";
    } else {
      out += c;
    }
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == ';')) out.pop_back();
  return out;
}

// Why an open database is not a sound stores database; "" when it is, or when it is locked (`locked`).
std::string check(bool& locked) {
  std::string result;
  Stmt q("PRAGMA quick_check");
  int rc = q ? SQLITE_ROW : sqlite3_errcode(state().db);
  while (q && (rc = q.step()) == SQLITE_ROW)
    if (result.empty()) result = q.column(0);
  if (rc != SQLITE_DONE) {
    if (lockedOut()) {
      locked = true;
      return {};
    }
    return std::string("cannot be checked: ") + sqlite3_errmsg(state().db);
  }
  if (result != "ok") return "failed its check: " + oneLine(result);
  // The table must have the columns this layer reads and writes, keyed by store and key.
  Stmt cols("PRAGMA table_info(kv)");
  std::string have, want = "store 1, key 2, value 0";
  while (cols && cols.step() == SQLITE_ROW)
    have += (have.empty() ? "" : ", ") + cols.column(1) + " " + cols.column(5);
  if (have != want) return "has a table kv with the columns (" + have + "), not (" + want + ")";
  return {};
}

struct Salvaged {
  std::vector<StoredRow> rows;
  std::size_t leftOut = 0;  // distinct keys whose rows were all damaged
};

// Every well-formed row that can still be read through h (a database open on `file`, or none) and from
// the pages of the file, read directly. A row whose store name or key is damaged, or whose value does
// not read as a stored value, is left out.
Salvaged salvage(const std::string& file, sqlite3* h) {
  std::map<std::pair<std::string, std::string>, std::string> rows;
  std::set<std::pair<std::string, std::string>> bad;
  auto take = [&](StoredRow&& r) {
    std::string why;
    auto k = std::make_pair(std::move(r.store), std::move(r.key));
    if (!k.first.empty() && wellFormed(k.first) && wellFormed(k.second) && parseStored(r.value, why))
      rows.emplace(std::move(k), std::move(r.value));
    else
      bad.insert(std::move(k));
  };
  if (h) {
    readRows(h, "SELECT store, key, value FROM kv ORDER BY store, key",
             "SELECT store, key, value FROM kv WHERE store > ?2 OR (store = ?2 AND key > ?3) "
             "ORDER BY store DESC, key DESC",
             "SELECT store, key, value FROM kv ORDER BY store DESC, key DESC", nullptr, fileName(file), take);
  }
  // Rows the database could not give are taken from intact pages of the file.
  if (auto bytes = Files::read(file))
    for (StoredRow& r : scanLeafPages(*bytes)) take(std::move(r));
  Salvaged out;
  for (auto& [k, v] : rows) out.rows.push_back({k.first, k.second, std::move(v)});
  for (auto& k : bad) out.leftOut += rows.count(k) == 0;
  return out;
}

// What salvage() finds in a file beside the stores file (one set aside, or a repair's new database).
Salvaged salvageFile(const std::string& file) {
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(file.c_str(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    sqlite3_close(h);
    h = nullptr;
  }
  Salvaged s = salvage(file, h);
  sqlite3_close(h);
  return s;
}

// The rows of the newest file set aside beside `path` that holds any, and its name in `from`.
Salvaged salvageSetAside(const std::string& path, std::string& from) {
  std::vector<std::string> taken = asides(path);
  for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
    struct stat st {};
    if (::stat(it->c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) continue;
    Salvaged s = salvageFile(*it);
    if (!s.rows.empty()) {
      from = *it;
      return s;
    }
  }
  return {};
}

void logRepair(const Repair& r, const std::string& aside, const std::vector<StoredRow>& rows) {
  if (r.why.empty()) return;  // a first database
  std::set<std::string> stores;
  for (const StoredRow& row : rows) stores.insert(row.store);
  std::string names;
  for (const std::string& s : stores) names += (names.empty() ? " (" : ", ") + s;
  if (!names.empty()) names += ")";
  trace("store: " + fileName(r.path) + " " + r.why + "; kept as " + fileName(aside) + ", a new database holds the " +
        std::to_string(rows.size()) + " rows still readable of " + std::to_string(stores.size()) + " stores" +
        names + (r.from.empty() ? "" : ", read from " + fileName(r.from)) +
        (r.leftOut ? "; " + std::to_string(r.leftOut) + " rows with a damaged store name, key or value are left out"
                   : ""));
}

// Keeps the rows in a private in-memory database, for a new database that cannot be written yet.
bool holdInMemory(const Repair& r, const std::vector<StoredRow>& rows, const std::string& err) {
  closeHandle();
  if (!openHandle(":memory:") || !exec(kSchema) || !exec("BEGIN") || !insertRows(state().db, rows) ||
      !exec("COMMIT")) {
    logDb("cannot keep the stores in memory");
    closeHandle();
    return false;
  }
  state().unplaced = r;
  const std::string name = fileName(r.path);
  if (r.why.empty())
    trace("store: " + name + " cannot be created (" + err + "); changes are saved once it can be");
  else
    trace("store: " + name + " " + r.why + "; a new database cannot be written (" + err + "): the " +
          std::to_string(rows.size()) + " rows still readable are read, changes are saved once it can be");
  return true;
}

// Opens the database just put in place of r.path, and logs the repair.
bool openPlaced(const Repair& r, const std::string& aside, const std::vector<StoredRow>& rows) {
  closeHandle();
  if (!openHandle(r.path)) return false;
  if (!setUp()) {
    logDb("cannot set up " + r.path);
    closeHandle();
    return false;
  }
  logRepair(r, aside, rows);
  return true;
}

// Writes the rows as the database of r.path (a repair, or the first one) and opens it; when that
// cannot be written yet, they are held in memory (see Repair).
bool place(const Repair& r, const std::vector<StoredRow>& rows) {
  closeHandle();
  std::string aside;
  if (std::string err = writeInPlace(r.path, rows, aside); !err.empty()) return holdInMemory(r, rows, err);
  return openPlaced(r, aside, rows);
}

// Tries again to write the database whose rows are held in memory; on success it is the one open.
bool placeHeld() {
  Db& d = state();
  std::vector<StoredRow> rows;
  {
    Stmt q("SELECT store, key, value FROM kv ORDER BY store, key");
    while (q && q.step() == SQLITE_ROW) rows.push_back({q.column(0), q.column(1), q.column(2)});
  }
  const Repair r = *d.unplaced;
  std::string aside;
  if (std::string err = writeInPlace(r.path, rows, aside); !err.empty()) {
    trace("store: " + fileName(r.path) + " still cannot be written: " + err);
    return false;
  }
  d.unplaced.reset();
  return openPlaced(r, aside, rows);
}

// Whether the last error came from where the file lies (read-only, full, failing to write), not from
// what it holds.
bool cannotWrite() {
  switch (sqlite3_errcode(state().db) & 0xFF) {
    case SQLITE_READONLY:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
      return true;
    default:
      return false;
  }
}

// A database whose file or folder cannot be written, or whose disk is full: opened for reading only,
// without locks or a journal (nothing else writes to it meanwhile), so that its rows are read; every
// flush fails, logged. False when it cannot be opened so, or when it is not a sound stores database
// (why in `damage`; the handle then stays open for what can still be read).
bool openReadOnly(const std::string& path, std::string& damage) {
  const std::string why = sqlite3_errmsg(state().db);
  closeHandle();
  std::string uri = "file:";
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      static const char* hex = "0123456789abcdef";
      uri += '%';
      uri += hex[static_cast<unsigned char>(c) >> 4];
      uri += hex[c & 15];
    } else {
      uri += c;
    }
  }
  uri += "?immutable=1";
  if (sqlite3_open_v2(uri.c_str(), &state().db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    closeHandle();
    return false;
  }
  bool locked = false;
  damage = check(locked);
  if (locked) {
    damage.clear();
    closeHandle();
    return false;
  }
  if (!damage.empty()) return false;
  trace("store: " + fileName(path) + " cannot be written (" + why +
        "); its stores are read, changes are saved once it can be");
  state().readOnly = path;
  return true;
}

// Opens the database opened for reading only (see openReadOnly) for writing, when it now can be;
// else it stays as it was.
void reopenForWriting() {
  Db& d = state();
  sqlite3* reading = d.db;
  d.db = nullptr;
  if (sqlite3_open_v2(d.readOnly.c_str(), &d.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) ==
          SQLITE_OK &&
      setUp()) {
    sqlite3_busy_timeout(d.db, 500);
    sqlite3_close_v2(reading);
    trace("store: " + fileName(d.readOnly) + " can be written again");
    d.readOnly.clear();
    return;
  }
  closeHandle();
  d.db = reading;
}

bool holdsAnyRow() {
  Stmt q("SELECT 1 FROM kv LIMIT 1");
  return q && q.step() == SQLITE_ROW;
}

}  // namespace

bool StoreDatabase::open(const std::string& path) {
  close();
  if (path.empty() || path == ":memory:" || path.rfind("file:", 0) == 0) {
    if (!openHandle(path)) return false;
    if (setUp()) return true;
    logDb("cannot set up " + path);
    closeHandle();
    return false;
  }
  removeWithJournals(newName(path));  // incomplete: a run was killed while writing it
  if (present(repairedName(path))) {
    // A repair's complete new database, left by a run killed before it was in place.
    std::string aside;
    if (std::string err = putInPlace(path, aside); !err.empty()) {
      Salvaged s = salvageFile(repairedName(path));
      return holdInMemory({path, "was being repaired", repairedName(path), s.leftOut}, s.rows, err);
    }
    if (!aside.empty())
      trace("store: " + fileName(path) + ": the repair that was stopped is completed; the damaged file is kept as " +
            fileName(aside));
  }
  if (!present(path)) return place({path, {}, {}, 0}, {});
  if (std::string why = unusableFile(path); !why.empty()) {
    // An empty file beside one set aside: a repair of an earlier run stopped there; its rows go on.
    Repair r{path, why, {}, 0};
    Salvaged s;
    if (why == "is empty (0 bytes)") s = salvageSetAside(path, r.from);
    r.leftOut = s.leftOut;
    return place(r, s.rows);
  }
  if (!openHandle(path)) return false;
  bool locked = false;
  std::string why;
  if (!setUp()) {
    if (lockedOut()) {
      locked = true;
    } else {
      why = std::string("cannot be read as a stores database: ") + sqlite3_errmsg(state().db);
      std::string damage;
      if (cannotWrite() && openReadOnly(path, damage)) return true;
      if (!damage.empty()) why = damage;
    }
  } else {
    why = check(locked);
  }
  if (locked) {
    logDb(fileName(path) + " is locked by another program; stores are kept in memory only");
    closeHandle();
    return false;
  }
  if (why.empty()) {
    if (holdsAnyRow()) return true;
    // Nothing saved in it yet beside a file set aside: a repair of an earlier run stopped there.
    Repair r{path, "holds no rows", {}, 0};
    Salvaged s = salvageSetAside(path, r.from);
    if (s.rows.empty()) return true;
    r.leftOut = s.leftOut;
    return place(r, s.rows);
  }
  // The damaged file and its journal are kept as they are: no checkpoint when the handle closes.
  if (state().db) sqlite3_db_config(state().db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  Salvaged s = salvage(path, state().db);
  return place({path, why, {}, s.leftOut}, s.rows);
}

void StoreDatabase::close() {
  Db& d = state();
  // A last try to write what could not be written before.
  if (!d.unsaved.empty()) d.unsaved.begin()->second->flush();
  closeHandle();
  d.open.clear();
  d.unsaved.clear();
  d.unplaced.reset();
  d.readOnly.clear();
  ++d.generation;
}

bool StoreDatabase::isOpen() {
  return state().db != nullptr;
}

// Access to a store's pending changes for the flush of several stores at once.
struct Store::Impl {
  // Writes them inside the open transaction.
  static bool write(const Store& s) {
    bool ok = !s.cleared_ || run("DELETE FROM kv WHERE store = ?1", s.name_);
    for (auto it = s.pending_.begin(); ok && it != s.pending_.end(); ++it) {
      if (!it->second) {
        ok = run("DELETE FROM kv WHERE store = ?1 AND key = ?2", s.name_, &it->first);
      } else {
        // Texts that are not valid UTF-8 are stored with replacement characters rather than failing.
        std::string text = it->second->dump(-1, ' ', false, Json::error_handler_t::replace);
        ok = run(kInsert, s.name_, &it->first, &text);
      }
    }
    return ok;
  }
  static bool pending(const Store& s) { return !s.pending_.empty() || s.cleared_; }
  static void written(Store& s) {
    s.pending_.clear();
    s.cleared_ = false;
  }
};

Store::Store(std::string name) : name_(std::move(name)) {}

std::shared_ptr<Store> Store::open(const std::string& name) {
  Db& d = state();
  if (auto live = d.open[name].lock()) return live;
  auto s = std::make_shared<Store>(name);
  s->db_ = d.generation;
  d.open[name] = s;
  if (!d.db) return s;
  readRows(d.db, "SELECT store, key, value FROM kv WHERE store = ?1 ORDER BY key",
           "SELECT store, key, value FROM kv WHERE store = ?1 AND key > ?3 ORDER BY key DESC",
           "SELECT store, key, value FROM kv WHERE store = ?1 ORDER BY key DESC", &name, name,
           [&](StoredRow&& r) {
             std::string why;
             if (auto v = parseStored(r.value, why)) {
               s->data_[r.key] = std::move(*v);
             } else {
               trace("store: " + name + "/" + r.key + " holds " + why + "; read as absent");
               s->unreadable_.insert(r.key);
             }
           });
  return s;
}

std::optional<Json> Store::get(const std::string& key) const {
  auto it = data_.find(key);
  if (it == data_.end()) return std::nullopt;
  return it->second;
}

void Store::set(const std::string& key, Json value) {
  if (depthOf(value) > kMaxDepth) {
    trace("store: " + name_ + "/" + key + ": a value nested deeper than " + std::to_string(kMaxDepth) +
          " is not stored");
    return;
  }
  std::size_t size = value.dump(-1, ' ', false, Json::error_handler_t::replace).size();
  if (size > kMaxValueBytes) {
    trace("store: " + name_ + "/" + key + ": a value of " + std::to_string(size) + " bytes is not stored");
    return;
  }
  unreadable_.erase(key);
  data_[key] = value;
  pending_[key] = std::move(value);
}

void Store::remove(const std::string& key) {
  data_.erase(key);
  unreadable_.erase(key);
  pending_[key] = std::nullopt;
}

void Store::clear() {
  data_.clear();
  unreadable_.clear();
  pending_.clear();
  cleared_ = true;
}

std::vector<std::string> Store::keys() const {
  std::vector<std::string> out;
  for (auto& [k, v] : data_) out.push_back(k);
  return out;
}

bool Store::flush() {
  Db& d = state();
  // A store of the open database is kept while its changes are unwritten, so that Store::open gives
  // it again and the next flush that can write writes them.
  auto keep = [&] {
    if (db_ != d.generation || !Impl::pending(*this)) return false;
    if (auto self = d.open[name_].lock(); self.get() == this) d.unsaved[name_] = self;
    return false;
  };
  if (!d.db || db_ != d.generation) {
    trace("store: cannot flush " + name_ + ": its database is not open");
    return keep();
  }
  if (!Impl::pending(*this) && d.unsaved.empty()) return true;
  if (d.unplaced && !placeHeld()) {
    trace("store: cannot flush " + name_ + ": its database cannot be written yet");
    return keep();
  }
  if (!d.readOnly.empty()) reopenForWriting();
  if (!exec("BEGIN IMMEDIATE")) {
    logDb("cannot flush " + name_);
    return keep();
  }
  bool ok = Impl::write(*this);
  for (auto it = d.unsaved.begin(); ok && it != d.unsaved.end(); ++it)
    if (it->second.get() != this) ok = Impl::write(*it->second);
  if (ok) ok = exec("COMMIT");
  if (!ok) {
    logDb("cannot flush " + name_);
    exec("ROLLBACK");
    return keep();
  }
  Impl::written(*this);
  for (auto& [name, s] : d.unsaved) Impl::written(*s);
  d.unsaved.clear();
  return true;
}

}  // namespace plat
