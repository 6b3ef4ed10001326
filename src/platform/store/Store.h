#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace plat {

using Json = nlohmann::json;

// A named key-value store (the app's settings, profiles, record tables). Values are JSON: numbers,
// Booleans, texts, lists and records. Changes stay in memory until flush(), which writes all of them
// in one transaction. All stores live in one SQLite database in the private folder.
class Store {
 public:
  // Opens (creating when absent) the store of that name in the current database. While a store object
  // lives, opening the same name again gives the same object. Without an open database the store
  // lives in memory only and flush() fails.
  static std::shared_ptr<Store> open(const std::string& name);

  // Limits of a stored value: its JSON text and how deep its lists and records nest.
  static constexpr std::size_t kMaxValueBytes = 1u << 20;
  static constexpr int kMaxDepth = 32;

  const std::string& name() const { return name_; }
  // The value, or nothing when absent. A stored value that does not parse or is over the limits reads
  // as absent (logged); its key is then unreadable().
  std::optional<Json> get(const std::string& key) const;
  bool has(const std::string& key) const { return data_.count(key) != 0; }
  // Whether the key has a stored row that could not be read (set, remove and clear forget it).
  bool unreadable(const std::string& key) const { return unreadable_.count(key) != 0; }
  // Whether any row is stored, readable or not.
  bool holdsRows() const { return !data_.empty() || !unreadable_.empty(); }
  // A value over the limits is refused (logged) and the stored one stays.
  void set(const std::string& key, Json value);
  void remove(const std::string& key);
  void clear();
  std::vector<std::string> keys() const;
  // Writes pending changes durably, with those of every store whose flush failed before, in one
  // transaction. False (logged) when the write failed: the changes stay pending, and the store is kept
  // (open() gives it again) until a flush writes them, at the latest the one StoreDatabase::close tries.
  bool flush();

  explicit Store(std::string name);
  struct Impl;  // the flush's access to pending changes

 private:
  std::string name_;
  std::map<std::string, Json> data_;
  std::set<std::string> unreadable_;
  std::map<std::string, std::optional<Json>> pending_;  // nullopt: removal
  bool cleared_ = false;
  std::uint64_t db_ = 0;  // the database generation it was read from; a store of a closed one cannot flush
};

// The database that holds every store. Opened once at start-up (and by tests on a folder of their own).
class StoreDatabase {
 public:
  // Opens or creates the database file (":memory:" for a private in-memory one); false (logged) on
  // failure. Closes any open one first; store objects of the closed one no longer flush.
  // A new database is written whole under a temporary name beside the file and then put in place, so
  // that a kill leaves either the old file or the complete new one; the next open finishes what a
  // killed run left. A file that is not a sound stores database (it fails its check, cannot be read,
  // is empty, is a folder or no regular file, is a link to nothing or has a table of other columns)
  // is replaced by a new one holding every row that could still be read whose store name and key are
  // texts without control characters and whose value reads; the old file is kept beside it as
  // "<file>.damaged" (".damaged.2", ... when that is taken), logged. An empty file, or a sound one that
  // holds no rows, beside a file set aside is a repair that did not finish: the rows of the newest one
  // set aside that holds any are taken. When the new database cannot be written (a full disk), the
  // rows are read from memory and every flush tries to write it again. A file locked by another
  // program is left alone: false, logged. A sound file that cannot be written (it or its folder
  // read-only, a full disk) is read as it is; every flush fails until it can be written again.
  static bool open(const std::string& path);
  // Tries once more to write the stores whose flush failed, then closes.
  static void close();
  static bool isOpen();
};

}  // namespace plat
