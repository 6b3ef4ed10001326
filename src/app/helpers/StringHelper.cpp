/*
 * Changes letter case on copies of the text, byte by byte. Only ASCII letters are mapped, so the
 * bytes of accented UTF-8 letters pass through unchanged and the length stays the same.
 */
#include "helpers/StringHelper.h"

#include "utils/GlobalSettings.h"

namespace {

// ASCII case mapping, whatever the process locale; other bytes stay as they are.
char up(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
char down(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string StringHelper::firstUpperCase(const std::string& str) {
  std::string s = str;
  if (!s.empty()) s[0] = up(s[0]);
  return s;
}

std::string StringHelper::firstLowerCase(const std::string& str) {
  std::string s = str;
  if (!s.empty()) s[0] = down(s[0]);
  return s;
}

std::string StringHelper::upperAll(const std::string& str) {
  std::string s = str;
  for (char& c : s) c = up(c);
  return s;
}

std::string StringHelper::lowerAll(const std::string& str) {
  std::string s = str;
  for (char& c : s) c = down(c);
  return s;
}

std::string StringHelper::applyLetterCase(const std::string& word, const std::string& lettersLabel) {
  if (lettersLabel == GlobalSettings::UPPERCASE) return upperAll(word);
  if (lettersLabel == GlobalSettings::CAPITALIZED) return word;
  // These two words keep their capital under any label not handled above. The match is exact, so
  // "CHRISTMAS" still becomes "christmas".
  if (word == "I" || word == "Christmas") return word;
  return lowerAll(word);
}
