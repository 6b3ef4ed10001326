#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// One row of the stores table: (store, key, value as JSON text).
struct StoredRow {
  std::string store, key, value;
};

// The rows found on the leaf pages of the stores table in the bytes of a database file, read page by
// page without the tree above them, so that rows on intact pages are found whatever else is damaged.
// Pages on the file's free list are skipped; cells that do not decode are skipped.
std::vector<StoredRow> scanLeafPages(std::string_view file);

}  // namespace plat
