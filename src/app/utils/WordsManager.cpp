/*
 * Reads the word list into a vector whose positions serve as word indexes, and answers queries by
 * scanning it. init() resets everything and starts the read; the profiles are initialised from its
 * callback, and only after nactiXML() succeeds, because they store flags by word index and
 * category.
 */
#include "utils/WordsManager.h"

#include "helpers/ArrayHelper.h"
#include "helpers/TextValue.h"
#include "platform/core/Trace.h"
#include "utils/ProfileManager.h"
#include "utils/ProjectVars.h"

WordsManager::WordsManager() = default;

void WordsManager::init() {
  _slova.clear();
  _pocetKategorii = 0;
  _rozsahKategorii = 0;
  _nacteno = false;
  _file.start([this](const std::string& text) {
    if (nactiXML(text)) ProfileManager::getInstance().init();
  });
}

bool WordsManager::nactiXML(const std::string& text) {
  _slova.clear();
  _pocetKategorii = 0;
  _rozsahKategorii = 0;
  _nacteno = false;
  pugi::xml_document doc;
  if (!_file.parse(text, doc)) return false;
  // Entries are gathered in a local list, so _slova stays empty unless the whole read succeeds.
  std::vector<Slovo> slova;
  std::vector<int> kategorie;
  for (pugi::xml_node p : doc.child("databaze").children("polozka")) {
    Slovo s;
    s.slovo = TextValue::trim(p.child("slovo").text().get());
    std::string k = p.child("kategorie").text().get();
    std::optional<int> n = TextValue::toIndex(k);
    // With the limit at 100, category 99 is accepted and 100 is not; a refused entry keeps -1.
    if (n && *n < MAX_KATEGORIE) {
      s.kategorie = *n;
      if (!ArrayHelper::obsahujePrvek(kategorie, *n)) kategorie.push_back(*n);
      // The range follows the highest number, not the count: categories 0, 2 and 2 give a range of
      // 3 but only two distinct categories.
      _rozsahKategorii = std::max(_rozsahKategorii, *n + 1);
    } else {
      // The entry keeps its index (profiles store flags by index) but belongs to no category.
      plat::trace(WORDS_FILE + ": polozka " + std::to_string(slova.size()) + " (" + s.slovo +
                  ") has no valid kategorie \"" + k + "\"; skipped");
    }
    slova.push_back(std::move(s));
  }
  if (slova.empty()) {
    _rozsahKategorii = 0;
    plat::trace(WORDS_FILE + ": no polozka in databaze; no words");
    return false;
  }
  _slova = std::move(slova);
  _pocetKategorii = static_cast<int>(kategorie.size());
  _nacteno = true;
  return true;
}

std::string WordsManager::getWordAtIndex(int index) const {
  if (index < 0 || index >= pocetSlov()) return {};
  return _slova[static_cast<std::size_t>(index)].slovo;
}

std::vector<int> WordsManager::getWordsAtLevel(int level) const {
  std::vector<int> out;
  // Entries without a valid category carry -1, so without this check a level of -1 would return
  // them.
  if (level < 0) return out;
  for (std::size_t i = 0; i < _slova.size(); ++i)
    if (_slova[i].kategorie == level) out.push_back(static_cast<int>(i));
  return out;
}

std::vector<int> WordsManager::getWords3LettersAtLevel(int level) const {
  std::vector<int> out;
  if (level < 0) return out;
  for (std::size_t i = 0; i < _slova.size(); ++i)
    if (_slova[i].kategorie == level && TextValue::charCount(_slova[i].slovo) > 2)
      out.push_back(static_cast<int>(i));
  return out;
}
