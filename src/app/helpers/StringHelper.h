#pragma once
#include <string>

// Letter case of texts, and the letter-case rule by which word objects show a word of the word list.
class StringHelper {
 public:
  StringHelper() = delete;

  static std::string firstUpperCase(const std::string& str);
  static std::string firstLowerCase(const std::string& str);
  static std::string upperAll(const std::string& str);
  static std::string lowerAll(const std::string& str);
  // The text a word object shows for a stored (capitalised) word under a label of GlobalSettings.letters:
  // "uppercase" all upper case; "capitalized" as stored; otherwise lower case, except "I" and "Christmas".
  static std::string applyLetterCase(const std::string& word, const std::string& lettersLabel);
  // Whether part stands anywhere in s (layout children are found by a part of their instance name).
  static bool hasPart(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }
};
