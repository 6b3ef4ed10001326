#include "platform/store/Store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cstdio>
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

struct Db {
  sqlite3* db = nullptr;
  std::uint64_t generation = 0;
  std::map<std::string, std::weak_ptr<Store>> open;
};

Db& state() {
  static Db d;
  return d;
}

void logDb(const std::string& what) {
  const char* msg = state().db ? sqlite3_errmsg(state().db) : "no database";
  trace("store: " + what + ": " + msg);
}

// A prepared statement that finalises itself.
class Stmt {
 public:
  explicit Stmt(const char* sql) {
    if (sqlite3_prepare_v2(state().db, sql, -1, &s_, nullptr) != SQLITE_OK) s_ = nullptr;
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
  std::string column(int i) {
    auto p = reinterpret_cast<const char*>(sqlite3_column_text(s_, i));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s_, i))) : std::string();
  }

 private:
  sqlite3_stmt* s_ = nullptr;
};

bool exec(const char* sql) {
  return sqlite3_exec(state().db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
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

// Steps through every row of q; false when a read error (logged as `what`) stopped it.
bool stepAll(Stmt& q, const std::string& what, const std::function<void(Stmt&)>& row) {
  int rc = 0;
  while ((rc = q.step()) == SQLITE_ROW) row(q);
  if (rc == SQLITE_DONE) return true;
  logDb(what);
  return false;
}

// Reads rows in key order; after a read error, reads on from the far end backwards down to the last
// row read, so that only the damaged stretch between is lost. `back` takes the last row read as its
// bound (?2, ?3 and, for one store, ?1); without one, every row.
void readRows(const char* forward, const char* backAfter, const char* backAll, const std::string* store,
              const std::string& what, const std::function<void(StoredRow&&)>& take) {
  Stmt q(forward);
  if (!q) {
    logDb("cannot read " + what);
    return;
  }
  if (store) q.bind(1, *store);
  std::optional<StoredRow> last;
  auto read = [&](Stmt& r) {
    StoredRow row{r.column(0), r.column(1), r.column(2)};
    last = row;
    take(std::move(row));
  };
  if (stepAll(q, "reading " + what + " stopped at an error", read)) return;
  const std::optional<StoredRow> bound = last;
  Stmt b(bound ? backAfter : backAll);
  if (!b) {
    logDb("cannot read " + what + " from its end");
    return;
  }
  if (store) b.bind(1, *store);
  if (bound) b.bind(2, bound->store).bind(3, bound->key);
  stepAll(b, "reading " + what + " from its end stopped at an error", [&](Stmt& r) {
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

std::string fileName(const std::string& path) {
  auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool present(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Why the file cannot be opened as a database at all, before SQLite touches it; "" when it can.
std::string unusableFile(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return {};
  if (S_ISLNK(st.st_mode) && ::stat(path.c_str(), &st) != 0) return "is a link to a file that does not exist";
  if (S_ISREG(st.st_mode) && st.st_size == 0) return "is empty (0 bytes)";
  return {};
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
  if (result != "ok") return "failed its check: " + result;
  // The table must have the columns this layer reads and writes, keyed by store and key.
  Stmt cols("PRAGMA table_info(kv)");
  std::string have, want = "store 1, key 2, value 0";
  while (cols && cols.step() == SQLITE_ROW)
    have += (have.empty() ? "" : ", ") + cols.column(1) + " " + cols.column(5);
  if (have != want) return "has a table kv with the columns (" + have + "), not (" + want + ")";
  return {};
}

// "<path>.damaged", or the first of "<path>.damaged.2", ".3", ... that is free with its companions.
std::string asideName(const std::string& path) {
  for (int n = 1;; ++n) {
    std::string aside = path + ".damaged" + (n == 1 ? "" : "." + std::to_string(n));
    if (!present(aside) && !present(aside + "-wal") && !present(aside + "-shm")) return aside;
  }
}

// Every row that can still be read from the open database and from the pages of its file.
std::vector<StoredRow> salvage(const std::string& path) {
  std::map<std::pair<std::string, std::string>, std::string> rows;
  if (state().db) {
    readRows("SELECT store, key, value FROM kv ORDER BY store, key",
             "SELECT store, key, value FROM kv WHERE store > ?2 OR (store = ?2 AND key > ?3) "
             "ORDER BY store DESC, key DESC",
             "SELECT store, key, value FROM kv ORDER BY store DESC, key DESC", nullptr, fileName(path),
             [&](StoredRow&& r) { rows.emplace(std::make_pair(r.store, r.key), std::move(r.value)); });
  }
  // Rows the database could not give are taken from intact pages of the file, read directly.
  if (auto bytes = Files::read(path))
    for (StoredRow& r : scanLeafPages(*bytes)) rows.emplace(std::make_pair(r.store, r.key), std::move(r.value));
  std::vector<StoredRow> out;
  for (auto& [k, v] : rows) out.push_back({k.first, k.second, std::move(v)});
  return out;
}

// Keeps the damaged file (and its journal) aside, makes a new database and writes the rows into it.
bool replace(const std::string& path, const std::string& why, const std::vector<StoredRow>& rows) {
  closeHandle();
  const std::string aside = asideName(path);
  for (const char* suffix : {"", "-wal", "-shm"})
    if (present(path + suffix)) std::rename((path + suffix).c_str(), (aside + suffix).c_str());
  if (present(path)) {
    trace("store: " + fileName(path) + " " + why + "; it cannot be set aside, stores are kept in memory only");
    return false;
  }
  if (!openHandle(path)) return false;
  if (!setUp()) {
    logDb("cannot set up " + path);
    closeHandle();
    return false;
  }
  bool ok = exec("BEGIN IMMEDIATE");
  for (const StoredRow& r : rows)
    ok = ok && run("INSERT OR REPLACE INTO kv (store, key, value) VALUES (?1, ?2, ?3)", r.store, &r.key, &r.value);
  ok = ok && exec("COMMIT");
  if (!ok) {
    logDb("cannot write the rows kept from " + aside);
    exec("ROLLBACK");
  }
  std::set<std::string> stores;
  for (const StoredRow& r : rows) stores.insert(r.store);
  std::string names;
  for (const std::string& s : stores) names += (names.empty() ? " (" : ", ") + s;
  if (!names.empty()) names += ")";
  trace("store: " + fileName(path) + " " + why + "; kept as " + fileName(aside) + ", a new database holds the " +
        std::to_string(ok ? rows.size() : 0) + " rows still readable of " + std::to_string(ok ? stores.size() : 0) +
        " stores" + (ok ? names : ""));
  return true;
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
// flush fails, logged. False when the file is not a sound stores database.
bool openReadOnly(const std::string& path) {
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
  if (!check(locked).empty() || locked) {
    closeHandle();
    return false;
  }
  trace("store: " + fileName(path) + " cannot be written (" + why + "); its stores are read, changes are not saved");
  return true;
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
  if (std::string why = unusableFile(path); !why.empty()) return replace(path, why, {});
  if (!openHandle(path)) return false;
  bool locked = false;
  std::string why;
  if (!setUp()) {
    if (lockedOut()) {
      locked = true;
    } else {
      why = std::string("cannot be read as a stores database: ") + sqlite3_errmsg(state().db);
      if (cannotWrite() && openReadOnly(path)) return true;
    }
  } else {
    why = check(locked);
  }
  if (locked) {
    logDb(fileName(path) + " is locked by another program; stores are kept in memory only");
    closeHandle();
    return false;
  }
  if (why.empty()) return true;
  return replace(path, why, salvage(path));
}

void StoreDatabase::close() {
  Db& d = state();
  closeHandle();
  d.open.clear();
  ++d.generation;
}

bool StoreDatabase::isOpen() {
  return state().db != nullptr;
}

Store::Store(std::string name) : name_(std::move(name)) {}

std::shared_ptr<Store> Store::open(const std::string& name) {
  Db& d = state();
  if (auto live = d.open[name].lock()) return live;
  auto s = std::make_shared<Store>(name);
  s->db_ = d.generation;
  d.open[name] = s;
  if (!d.db) return s;
  readRows("SELECT store, key, value FROM kv WHERE store = ?1 ORDER BY key",
           "SELECT store, key, value FROM kv WHERE store = ?1 AND key > ?3 ORDER BY key DESC",
           "SELECT store, key, value FROM kv WHERE store = ?1 ORDER BY key DESC", &name, name,
           [&](StoredRow&& r) {
             if (std::string why = overLimit(r.value); !why.empty()) {
               trace("store: " + name + "/" + r.key + " holds a value of " + why + "; read as absent");
               s->unreadable_.insert(r.key);
               return;
             }
             Json v = Json::parse(r.value, nullptr, false);
             if (v.is_discarded()) {
               trace("store: " + name + "/" + r.key + " holds a value that does not parse; read as absent");
               s->unreadable_.insert(r.key);
               return;
             }
             s->data_[r.key] = std::move(v);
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
  if (!d.db || db_ != d.generation) {
    trace("store: cannot flush " + name_ + ": its database is not open");
    return false;
  }
  if (pending_.empty() && !cleared_) return true;
  if (!exec("BEGIN IMMEDIATE")) {
    logDb("cannot flush " + name_);
    return false;
  }
  bool ok = !cleared_ || run("DELETE FROM kv WHERE store = ?1", name_);
  for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
    if (!it->second) {
      ok = run("DELETE FROM kv WHERE store = ?1 AND key = ?2", name_, &it->first);
    } else {
      // Texts that are not valid UTF-8 are stored with replacement characters rather than failing.
      std::string text = it->second->dump(-1, ' ', false, Json::error_handler_t::replace);
      ok = run("INSERT OR REPLACE INTO kv (store, key, value) VALUES (?1, ?2, ?3)", name_, &it->first, &text);
    }
  }
  if (ok) ok = exec("COMMIT");
  if (!ok) {
    logDb("cannot flush " + name_);
    exec("ROLLBACK");
    return false;
  }
  pending_.clear();
  cleared_ = false;
  return true;
}

}  // namespace plat
