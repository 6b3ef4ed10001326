/*
 * Keeps each top-three table as a list of rows under one key, in a store whose name carries the
 * category and the game. Reading checks the stored rows one by one with row(); writing goes
 * through zapis(), which replaces the whole list and flushes. tryNewRecord() joins the two: read,
 * insert, cut to three, write back. It tests for the guest by ProjectVars::aktProfile but takes
 * the name and avatar from ProfileManager's memory, so that profile must be loaded before a score
 * is offered.
 */
#include "utils/RecordsManager.h"

#include <climits>

#include "platform/store/Store.h"
#include "platform/core/Trace.h"
#include "utils/ProfileManager.h"
#include "utils/ProjectVars.h"
#include "utils/SOManager.h"

namespace {

const char* kKey = "tabulka";

bool inRange(int kategorie, int hra) {
  return kategorie >= 0 && kategorie < RecordsManager::POCET_KATEGORII && hra >= 0 &&
         hra < RecordsManager::POCET_HER;
}

// Indexes poleHer unchecked, so callers test the range first. Category 2 and game 0 give
// "_tabulka_2_bingo".
std::string suffix(int kategorie, int hra) {
  return "_tabulka_" + std::to_string(kategorie) + "_" + ProjectVars::poleHer[static_cast<std::size_t>(hra)];
}

bool isInt(const plat::Json& v) {
  // Large unsigned values are ruled out before the signed conversion, which would wrap them:
  // 18446744073709551615 would turn into -1 and pass the range test.
  return v.is_number_integer() && !(v.is_number_unsigned() && v.get<unsigned long long>() > INT_MAX) &&
         v.get<long long>() >= INT_MIN && v.get<long long>() <= INT_MAX;
}

// A stored row, or nothing when it is not a record of a name, three avatar indexes and an integer score.
std::optional<RecordsManager::Zaznam> row(const plat::Json& v) {
  if (!v.is_object()) return std::nullopt;
  auto j = v.find("jmeno");
  auto a = v.find("avatar");
  auto s = v.find("score");
  if (j == v.end() || a == v.end() || s == v.end()) return std::nullopt;
  if (!j->is_string() || !a->is_array() || a->size() != 3 || !isInt(*s)) return std::nullopt;
  RecordsManager::Zaznam z;
  z.jmeno = j->get<std::string>();
  z.score = s->get<int>();
  // A new Zaznam already holds three -1 entries; without the clear, the pushes would make six.
  z.avatar.clear();
  for (const plat::Json& e : *a) {
    if (!isInt(e)) return std::nullopt;
    z.avatar.push_back(e.get<int>());
  }
  return z;
}

plat::Json toJson(const std::vector<RecordsManager::Zaznam>& rows) {
  plat::Json out = plat::Json::array();
  for (const auto& z : rows) out.push_back({{"jmeno", z.jmeno}, {"avatar", z.avatar}, {"score", z.score}});
  return out;
}

}  // namespace

RecordsManager::RecordsManager() = default;

std::string RecordsManager::storeName(int kategorie, int hra) {
  if (!inRange(kategorie, hra)) return {};
  return SOManager::getProjectName() + suffix(kategorie, hra);
}

bool RecordsManager::validTable(int kategorie, int hra, const char* what) {
  if (inRange(kategorie, hra)) return true;
  plat::trace(std::string("RecordsManager: ") + what + ": no table for category " +
              std::to_string(kategorie) + " and game " + std::to_string(hra));
  return false;
}

void RecordsManager::zapis(int kategorie, int hra, const std::vector<Zaznam>& rows) {
  auto s = SOManager::openStore(suffix(kategorie, hra));
  s->set(kKey, toJson(rows));
  s->flush();
}

std::vector<RecordsManager::Zaznam> RecordsManager::getRecordTable(int kategorie, int hra) {
  if (!validTable(kategorie, hra, "getRecordTable")) return emptyTable();
  auto s = SOManager::openStore(suffix(kategorie, hra));
  auto v = s->get(kKey);
  // Only a missing table is written during a read. A damaged one stays as stored until
  // tryNewRecord() or resetScores() overwrites it.
  if (!v) {
    std::vector<Zaznam> rows = emptyTable();
    zapis(kategorie, hra, rows);
    return rows;
  }
  // Every well-formed row counts, up to three; a bad row is logged and left out, never the whole table.
  std::vector<Zaznam> rows;
  if (!v->is_array()) {
    plat::trace("RecordsManager: " + s->name() + "/" + kKey + " is not a list of rows; it reads as an empty table");
  } else {
    // The limit counts accepted rows, not visited ones: if row 0 of four is bad, rows 1 to 3 still
    // fill the table.
    for (std::size_t i = 0; i < v->size() && rows.size() < MAX_ZAZNAM; ++i) {
      if (auto z = row((*v)[i]))
        rows.push_back(std::move(*z));
      else
        plat::trace("RecordsManager: " + s->name() + "/" + kKey + " row " + std::to_string(i) +
                    " is not a record row; it counts as empty");
    }
  }
  // Pads with default rows ("---", score 0), which gives tryNewRecord() a place to insert even in
  // an empty table.
  rows.resize(MAX_ZAZNAM);
  return rows;
}

void RecordsManager::tryNewRecord(int kategorie, int hra, int skore) {
  if (ProjectVars::aktProfile == ProfileManager::GUEST) return;
  if (!validTable(kategorie, hra, "tryNewRecord")) return;
  std::vector<Zaznam> rows = getRecordTable(kategorie, hra);
  const ProfileManager& pm = ProfileManager::getInstance();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Stops at the first row that does not beat the new score, so a tie goes above the older
    // record. With 50, 30, 10 and a new 30, the insert happens at index 1 and the 10 drops off. A
    // score of 0 still enters above an empty row; one below all three rows ends the loop with
    // nothing written.
    if (rows[i].score > skore) continue;
    Zaznam z;
    z.jmeno = pm.jmeno;
    // A row holds three avatar indexes, or none.
    z.avatar = pm.avatar.size() == 3 ? pm.avatar : std::vector<int>{-1, -1, -1};
    z.score = skore;
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(i), std::move(z));
    rows.resize(MAX_ZAZNAM);
    zapis(kategorie, hra, rows);
    return;
  }
}

void RecordsManager::resetScores(int kategorie, int hra) {
  if (!validTable(kategorie, hra, "resetScores")) return;
  zapis(kategorie, hra, emptyTable());
}
