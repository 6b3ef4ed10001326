#pragma once
#include <memory>
#include <string>
#include <vector>

#include "helpers/XmlListFile.h"
#include "utils/Singleton.h"

// The word catalogue: the word list "xml/words.xml", read once at start-up, by word index.
class WordsManager : public Singleton<WordsManager> {
 public:
  struct Slovo {
    std::string slovo;   // the word, capitalised
    int kategorie = -1;  // its category; -1 when the entry's category was not a valid number
  };

  WordsManager();

  // Empties the list and starts reading the word list; when it has been read, starts the profiles.
  void init();
  // Fills the list from the text of a word list. False (logged, the list left empty) when it does not
  // parse or holds no word.
  bool nactiXML(const std::string& text);

  // Whether a word list has been read.
  bool nacteno() const { return _nacteno; }
  // The word's text; "" for an index outside the list.
  std::string getWordAtIndex(int index) const;
  // The indexes of the words of that category, in list order.
  std::vector<int> getWordsAtLevel(int level) const;
  // The same, only words longer than two characters.
  std::vector<int> getWords3LettersAtLevel(int level) const;
  int pocetSlov() const { return static_cast<int>(_slova.size()); }
  // The number of distinct categories.
  int pocetKategorii() const { return _pocetKategorii; }
  // The highest category number + 1: how many category flags a profile keeps (0 for an empty list).
  int rozsahKategorii() const { return _rozsahKategorii; }

  static inline const std::string WORDS_FILE = "words.xml";
  // Category numbers a list may use: 0 .. MAX_KATEGORIE - 1 (every profile keeps a flag for each).
  static constexpr int MAX_KATEGORIE = 100;

 private:
  std::vector<Slovo> _slova;
  int _pocetKategorii = 0;
  int _rozsahKategorii = 0;
  bool _nacteno = false;
  XmlListFile _file{WORDS_FILE};
};
