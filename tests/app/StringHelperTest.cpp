/*
 * Checks the letter-case helpers: a table of word, case label and expected text for
 * applyLetterCase, then the first-letter and whole-string functions, including empty input.
 */
#include <gtest/gtest.h>

#include "helpers/StringHelper.h"

namespace {

TEST(StringHelperTest, LetterCaseRule) {
  struct Case {
    const char* word;
    const char* label;
    const char* shown;
  };
  // "I" stays a capital under every label, but "Is" does not, so the exception is for the whole
  // word. "Christmas" keeps its capital in lowercase, yet "christmas" is not given one. An empty
  // or unknown label works like "lowercase".
  const Case cases[] = {
      {"Red", "lowercase", "red"},
      {"Red", "capitalized", "Red"},
      {"Red", "uppercase", "RED"},
      {"I", "lowercase", "I"},
      {"I", "capitalized", "I"},
      {"I", "uppercase", "I"},
      {"Christmas", "lowercase", "Christmas"},
      {"Christmas", "capitalized", "Christmas"},
      {"Christmas", "uppercase", "CHRISTMAS"},
      {"christmas", "lowercase", "christmas"},
      {"Is", "lowercase", "is"},
      {"Red", "", "red"},
      {"Red", "anything", "red"},
      {"?", "lowercase", "?"},
      {"?", "capitalized", "?"},
      {"?", "uppercase", "?"},
      {"", "uppercase", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StringHelper::applyLetterCase(c.word, c.label), c.shown) << c.word << " / " << c.label;
}

TEST(StringHelperTest, FirstLetterAndWholeText) {
  EXPECT_EQ(StringHelper::firstUpperCase("wordMachine"), "WordMachine");
  EXPECT_EQ(StringHelper::firstLowerCase("GameSelect"), "gameSelect");
  EXPECT_EQ(StringHelper::firstUpperCase(""), "");
  EXPECT_EQ(StringHelper::firstLowerCase(""), "");
  EXPECT_EQ(StringHelper::upperAll("Menu_tv"), "MENU_TV");
  EXPECT_EQ(StringHelper::lowerAll("MENU_TV"), "menu_tv");
  // Bytes of multi-byte characters pass through unchanged.
  EXPECT_EQ(StringHelper::upperAll("caf\xC3\xA9"), "CAF\xC3\xA9");
}

}  // namespace
