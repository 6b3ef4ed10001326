#include "platform/store/Store.h"

#include <sqlite3.h>

#include "platform/core/Trace.h"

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

}  // namespace

bool StoreDatabase::open(const std::string& path) {
  close();
  Db& d = state();
  if (sqlite3_open_v2(path.c_str(), &d.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    logDb("cannot open " + path);
    close();
    return false;
  }
  sqlite3_busy_timeout(d.db, 500);
  bool ok = exec("PRAGMA journal_mode=WAL") && exec("PRAGMA synchronous=FULL") && exec(kSchema);
  if (!ok) {
    logDb("cannot set up " + path);
    close();
    return false;
  }
  return true;
}

void StoreDatabase::close() {
  Db& d = state();
  if (d.db) sqlite3_close_v2(d.db);
  d.db = nullptr;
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
  Stmt q("SELECT key, value FROM kv WHERE store = ?1");
  if (!q) {
    logDb("cannot read " + name);
    return s;
  }
  q.bind(1, name);
  while (q.step() == SQLITE_ROW) {
    std::string key = q.column(0);
    Json v = Json::parse(q.column(1), nullptr, false);
    if (v.is_discarded()) {
      trace("store: " + name + "/" + key + " holds a value that does not parse; read as absent");
      continue;
    }
    s->data_[key] = std::move(v);
  }
  return s;
}

std::optional<Json> Store::get(const std::string& key) const {
  auto it = data_.find(key);
  if (it == data_.end()) return std::nullopt;
  return it->second;
}

void Store::set(const std::string& key, Json value) {
  data_[key] = value;
  pending_[key] = std::move(value);
}

void Store::remove(const std::string& key) {
  data_.erase(key);
  pending_[key] = std::nullopt;
}

void Store::clear() {
  data_.clear();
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
