#pragma once
#include <string>
#include <vector>

#include "utils/Singleton.h"

// The record tables: the best three scores of every category and game, each table in a store of its own.
class RecordsManager : public Singleton<RecordsManager> {
 public:
  struct Zaznam {
    std::string jmeno = "---";
    std::vector<int> avatar = {-1, -1, -1};  // the row's own copy of the player's avatar
    int score = 0;
  };

  static constexpr int MAX_ZAZNAM = 3;
  static constexpr int POCET_KATEGORII = 6;  // category numbers 0..5
  static constexpr int POCET_HER = 6;        // game indexes 0..5

  RecordsManager();

  // The rows of that table, best first: its first three well-formed rows, padded with empty rows (a
  // row that is not one is logged and left out). A table not stored yet is stored empty first. A
  // category or game outside 0..5 is refused (logged) and gives an empty table that is not stored.
  std::vector<Zaznam> getRecordTable(int kategorie, int hra);
  // Offers the current player's score; the guest's scores never enter a table.
  void tryNewRecord(int kategorie, int hra, int skore);
  // Stores an empty table for that category and game.
  void resetScores(int kategorie, int hra);

  static std::vector<Zaznam> emptyTable() { return std::vector<Zaznam>(MAX_ZAZNAM); }
  // "LumekoLite_tabulka_" + category + "_" + game name; "" for a table outside the ranges.
  static std::string storeName(int kategorie, int hra);

 private:
  static bool validTable(int kategorie, int hra, const char* what);
  static void zapis(int kategorie, int hra, const std::vector<Zaznam>& rows);
};
