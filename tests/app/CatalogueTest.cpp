/*
 * Checks the word and avatar catalogues, which read XML lists from the install folder and answer
 * queries by index and by category or type. init() just starts a load, and its result is there
 * after the runtime has advanced, while nactiXML() parses a given text at once. A word list that
 * loads through init() also starts the profiles, which on a first run creates a sample player. The
 * catalogues are singletons and the install folder is process-wide, so the fixture restores the
 * folder and tests that load repeatedly call restart() in between.
 */
#include <gtest/gtest.h>

#include "AppEnv.h"
#include "platform/store/Files.h"
#include "utils/AvatarManager.h"
#include "utils/ProfileManager.h"
#include "utils/WordsManager.h"

namespace {

using Ints = std::vector<int>;

class CatalogueTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    oldInstall_ = plat::Files::installDir();
  }
  void TearDown() override {
    plat::Files::setInstallDir(oldInstall_);
    AppTest::TearDown();
  }
  // An install folder of this test with one file under xml/.
  void installXml(const std::string& name, const std::string& text) {
    // A failed assertion here leaves just this helper, and the calling test goes on with the old
    // install folder.
    ASSERT_TRUE(plat::Files::write(dir / ("install/xml/" + name), text));
    plat::Files::setInstallDir(dir / "install/");
  }
  static std::string wordList(const std::string& items) { return "<databaze>" + items + "</databaze>"; }
  // The texts go into the XML unescaped, so an ampersand or an angle bracket in a word would break
  // the list.
  static std::string item(const std::string& w, const std::string& k) {
    return "<polozka><slovo>" + w + "</slovo><kategorie>" + k + "</kategorie></polozka>";
  }
  WordsManager& wm() { return WordsManager::getInstance(); }
  AvatarManager& am() { return AvatarManager::getInstance(); }

 private:
  std::string oldInstall_;
};

TEST_F(CatalogueTest, WordListLoadsLaterAndStartsTheProfiles) {
  plat::Files::setInstallDir(std::string(LUMEKO_FIXTURES_DIR) + "/");
  wm().init();
  EXPECT_EQ(wm().pocetSlov(), 0);  // never inside the call that starts the load
  EXPECT_EQ(ProjectVars::aktProfile, -1);
  runtime->advance(100);
  ASSERT_EQ(wm().pocetSlov(), 8);
  // Three categories occur, but their highest number is 3, so the range is 4. Category 2 has no
  // words and gives an empty list.
  EXPECT_EQ(wm().pocetKategorii(), 3);
  EXPECT_EQ(wm().rozsahKategorii(), 4);
  EXPECT_EQ(wm().getWordAtIndex(5), "Christmas");
  EXPECT_EQ(wm().getWordsAtLevel(0), (Ints{0, 1, 2, 7}));
  EXPECT_EQ(wm().getWordsAtLevel(2), Ints{});
  EXPECT_EQ(wm().getWords3LettersAtLevel(0), (Ints{2, 7}));  // "A" and "I" left out
  EXPECT_EQ(wm().getWords3LettersAtLevel(1), (Ints{3}));     // "Is" left out
  EXPECT_EQ(wm().getWords3LettersAtLevel(3), (Ints{5, 6}));
  // The profiles started: the sample player of a first run.
  EXPECT_EQ(ProjectVars::aktProfile, 4);
  EXPECT_EQ(ProfileManager::getInstance().jmeno, "Dazu");
}

TEST_F(CatalogueTest, IndexesOutsideTheCataloguesGiveEmptyResults) {
  // Queries before a load must give the same empty results as queries with a bad index, since
  // callers can come before the list.
  EXPECT_EQ(wm().getWordAtIndex(0), "");  // nothing read yet
  EXPECT_EQ(wm().pocetKategorii(), 0);
  loadFixtureWords();
  // 8 is the first index past the eight words, and -1 the last one before them.
  for (int i : {-1, 8, 1000000}) EXPECT_EQ(wm().getWordAtIndex(i), "") << i;
  EXPECT_EQ(wm().getWordsAtLevel(-1), Ints{});
  EXPECT_EQ(wm().getWordsAtLevel(99), Ints{});
  auto text = plat::Files::read(std::string(LUMEKO_FIXTURES_DIR) + "/xml/avatars.xml");
  ASSERT_TRUE(text && am().nactiXML(*text));
  for (int i : {-1, 5}) {
    // An index outside the list yields an entry with type -1 and no file name. With five avatars,
    // 5 is the first such index.
    EXPECT_EQ(am().getAvatarByIndex(i).typ, -1) << i;
    EXPECT_EQ(am().getAvatarByIndex(i).soubor, "") << i;
  }
  EXPECT_EQ(am().getAvatarsIndexesByType(-1), Ints{});
  EXPECT_EQ(am().getAvatarsIndexesByType(2), Ints{});
}

TEST_F(CatalogueTest, DistinctCategoriesAndTheirHighestNumber) {
  EXPECT_TRUE(wm().nactiXML(wordList(item("Go", "0") + item("Red", "2") + item("Me", "0"))));
  // The two counts differ when numbers are skipped: 0 and 2 are two categories, while the range is
  // 2 + 1 = 3. Code that loops over category numbers needs the range.
  EXPECT_EQ(wm().pocetKategorii(), 2);
  EXPECT_EQ(wm().rozsahKategorii(), 3);
  EXPECT_EQ(wm().getWordsAtLevel(0), (Ints{0, 2}));
  EXPECT_EQ(wm().getWords3LettersAtLevel(2), (Ints{1}));
}

TEST_F(CatalogueTest, AnEntryWithoutAValidCategoryKeepsItsIndexButJoinsNoCategory) {
  // Four entries are refused: text, a negative number, a fraction and an empty value. Spaces
  // around a number are accepted, so "Big" joins category 1. The load still succeeds, and the
  // refused words keep their places, so "Big" stays at index 5 and does not move up to 1.
  EXPECT_TRUE(wm().nactiXML(wordList(item("Go", "0") + item("Bad", "x") + item("Neg", "-1") +
                                  item("Half", "1.5") + item("None", "") + item("Big", " 1 "))));
  EXPECT_EQ(wm().pocetSlov(), 6);
  EXPECT_EQ(wm().getWordAtIndex(5), "Big");
  EXPECT_EQ(wm().getWordsAtLevel(0), (Ints{0}));
  EXPECT_EQ(wm().getWordsAtLevel(1), (Ints{5}));
  EXPECT_EQ(wm().pocetKategorii(), 2);
  // The log names each refused word, so the bad entry can be found in the list.
  for (const char* w : {"Bad", "Neg", "Half", "None"}) EXPECT_TRUE(traced(w)) << w;
}

// A category number far beyond any list (a typo, a damaged file) must not size every profile's
// category flags by it, nor overflow the highest number + 1.
TEST_F(CatalogueTest, AHugeCategoryNumberJoinsNoCategory) {
  // 100 is the smallest number refused, and the check after the loop shows that 99 is still taken.
  for (const char* k : {"2147483647", "1000000000", "100"}) {
    SCOPED_TRACE(k);
    // "Huge" occurs in each pass, so lines from the previous one would satisfy the check below.
    traces.clear();
    EXPECT_TRUE(wm().nactiXML(wordList(item("Go", "0") + item("Huge", k) + item("Red", "2"))));
    EXPECT_EQ(wm().pocetSlov(), 3);
    EXPECT_EQ(wm().getWordsAtLevel(2), (Ints{2}));
    EXPECT_EQ(wm().pocetKategorii(), 2);
    EXPECT_EQ(wm().rozsahKategorii(), 3);
    EXPECT_TRUE(traced("Huge"));
  }
  EXPECT_TRUE(wm().nactiXML(wordList(item("Go", "0") + item("Top", "99"))));
  EXPECT_EQ(wm().rozsahKategorii(), 100);  // the highest number a list may use
}

TEST_F(CatalogueTest, AWordListThatCannotBeReadOrParsedLeavesTheCatalogueEmpty) {
  struct Case {
    const char* what;
    const char* text;  // nullptr: no file at all
    const char* line;  // the last line logged
  };
  // The position in the third case is that of the name in the wrong end tag. The first two lines
  // take 11 and 10 bytes with their line ends, and 16 bytes of slovo plus "</" come before the
  // name on the third: offset 21 + 18 = 39, column 19.
  const Case cases[] = {
      {"missing", nullptr, "words.xml neexistuje, nemohlo byt stazeno"},
      {"not XML", "<databaze><polozka><slovo>A</slovo>", "words.xml: XML parse error: "},
      {"not XML on its third line", "<databaze>\n<polozka>\n<slovo>A</slovo></databaze>",
       "words.xml: XML parse error: Start-end tags mismatch at line 3, column 19 (offset 39)"},
      {"no words", "<databaze></databaze>", "words.xml: no polozka in databaze; no words"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A catalogue or a profile left from the previous case would hide a failure in this one.
    restart();
    traces.clear();
    if (c.text) {
      installXml("words.xml", c.text);
    } else {
      plat::Files::setInstallDir(dir / "nothing/");
    }
    wm().init();
    runtime->advance(100);
    EXPECT_EQ(wm().pocetSlov(), 0);
    EXPECT_EQ(wm().pocetKategorii(), 0);
    EXPECT_FALSE(wm().nacteno());
    ASSERT_FALSE(traces.empty());
    // rfind from position 0 tests for a prefix, so the cases that end in a colon leave the
    // parser's own wording open.
    EXPECT_EQ(traces.back().rfind(c.line, 0), 0u) << traces.back();
    if (c.text) {
      EXPECT_FALSE(traced("neexistuje")) << "a file that is there is not reported missing";
    }
    // The profiles are not started: no sample player.
    EXPECT_EQ(ProjectVars::aktProfile, -1);
    // 4 is the place where a successful first load puts the sample player.
    EXPECT_FALSE(ProfileManager::getInstance().testExistingProfile(4));
  }
}

TEST_F(CatalogueTest, AvatarGroupsByIndex) {
  plat::Files::setInstallDir(std::string(LUMEKO_FIXTURES_DIR) + "/");
  am().init();
  EXPECT_EQ(am().pocetTypu(), 0);
  runtime->advance(100);
  EXPECT_EQ(am().pocetTypu(), 2);
  // A group lists positions in the whole catalogue in file order, so the types may be mixed in the
  // file.
  EXPECT_EQ(am().getAvatarsIndexesByType(0), (Ints{0, 1, 3}));
  EXPECT_EQ(am().getAvatarsIndexesByType(1), (Ints{2, 4}));
  EXPECT_EQ(am().getAvatarByIndex(3).soubor, "boy_2");
  EXPECT_EQ(am().getAvatarByIndex(4).typ, 1);
}

TEST_F(CatalogueTest, AnAvatarListThatCannotBeReadLeavesTheCatalogueEmpty) {
  // The text stops inside a tag, so a parser that kept what it had read so far would leave an
  // entry behind.
  installXml("avatars.xml", "<databaze><polozka typ=\"0\"");
  am().init();
  runtime->advance(100);
  EXPECT_EQ(am().pocetTypu(), 0);
  EXPECT_EQ(am().getAvatarsIndexesByType(0), Ints{});
  ASSERT_FALSE(traces.empty());
  EXPECT_EQ(traces.back().rfind("avatars.xml: XML parse error: ", 0), 0u) << traces.back();
}

TEST_F(CatalogueTest, ShippedLists) {
  const std::string assets = LUMEKO_ASSETS_DIR;
  // The lists may be absent from a checkout, and then the test is skipped, not failed.
  if (!plat::Files::exists(assets + "/xml/words.xml") || !plat::Files::exists(assets + "/xml/avatars.xml"))
    GTEST_SKIP() << "no shipped lists";
  plat::Files::setInstallDir(assets + "/");
  wm().init();
  am().init();
  runtime->advance(100);

  ASSERT_GT(wm().pocetSlov(), 40);
  EXPECT_EQ(wm().pocetKategorii(), 6);
  EXPECT_EQ(wm().rozsahKategorii(), 6);
  // at() throws if the category is too short, where an index would read past its end. Together
  // with the two checks below this fixes words 0 to 39 as exactly category 0.
  for (int i = 0; i < 40; ++i) EXPECT_EQ(wm().getWordsAtLevel(0).at(static_cast<std::size_t>(i)), i);
  EXPECT_EQ(wm().getWordsAtLevel(0).size(), 40u);
  EXPECT_EQ(wm().getWordsAtLevel(1).front(), 40);
  for (int i = 0; i < wm().pocetSlov(); ++i) EXPECT_FALSE(wm().getWordAtIndex(i).empty()) << i;
  // Enough words for the games in every category: 16 in all, 10 of three or more letters.
  for (int k = 0; k < 6; ++k) {
    EXPECT_GE(wm().getWordsAtLevel(k).size(), 16u) << k;
    EXPECT_GE(wm().getWords3LettersAtLevel(k).size(), 10u) << k;
  }

  EXPECT_EQ(am().pocetAvataru(), 99);
  EXPECT_EQ(am().pocetTypu(), 3);
  Ints girls;
  // The girls are the 17 entries 16 to 32. With the 66 heroes that leaves 16 of the 99 for type 0,
  // so girl_3 is at 16 + 3 = 19 and hero_65 at 33 + 65 = 98. Inserting an avatar before these
  // would shift the indexes and give the sample player another picture.
  for (int i = 16; i <= 32; ++i) girls.push_back(i);
  EXPECT_EQ(am().getAvatarsIndexesByType(1), girls);
  EXPECT_EQ(am().getAvatarByIndex(0).soubor, "boy_0");
  EXPECT_EQ(am().getAvatarByIndex(19).soubor, "girl_3");  // the sample player's avatar
  EXPECT_EQ(am().getAvatarByIndex(98).soubor, "hero_65");
  EXPECT_EQ(am().getAvatarsIndexesByType(2).size(), 66u);
}

}  // namespace
