// Every word of the shipped list shows whole wherever a child reads it: the drawn glyphs of the
// field lie inside the field's box (nothing cut at a descender or an edge), in every letter case.
#include <memory>
#include <string>
#include <vector>

#include "WordMachineEnv.h"
#include "objects/gears/Kolo.h"
#include "objects/players/PlayersCard.h"
#include "objects/records/RecordTable.h"
#include "objects/sett/Slovo.h"
#include "objects/wordmachine/Poklop.h"
#include "objects/wordmachine/Slovo.h"
#include "utils/GlobalSettings.h"
#include "utils/ProfileManager.h"
#include "utils/ProjectVars.h"
#include "utils/RecordsManager.h"
#include "utils/WordsManager.h"

namespace {

// The tests collect misfits in a list instead of stopping at the first, so one run can report many
// words. The letter case and the current profile live in shared state that outlives a test, so
// both are put back at the end.
class WordFitTest : public WordMachineEnv {
 protected:
  void SetUp() override {
    WordMachineEnv::SetUp();
    auto text = plat::Files::read(std::string(LUMEKO_ASSETS_DIR) + "/xml/words.xml");
    ASSERT_TRUE(text);
    ASSERT_TRUE(WordsManager::getInstance().nactiXML(*text));
    // The exact count keeps the loops below from passing on an empty or partly read list; it has
    // to change when words are added to or taken from words.xml.
    ASSERT_EQ(WordsManager::getInstance().pocetSlov(), 315);
  }
  void TearDown() override {
    GlobalSettings::getInstance().letters.currentState = 0;
    WordMachineEnv::TearDown();
  }
  // The words that do not show whole in the field, with the case they were shown in.
  static void check(const plat::TextField& t, const std::string& where, std::vector<std::string>& bad) {
    const plat::Rect ink = t.glyphBounds();
    // An empty rectangle could pass the edge test below, so a field with no text or no ink is
    // recorded as a failure first.
    if (t.text().empty() || ink.empty()) {
      bad.push_back(where + ": nothing drawn");
      return;
    }
    const double eps = 1;  // one antialiased edge pixel
    // In a box 100 wide, ink reaching 100.8 passes and ink reaching 101.5 is reported.
    if (ink.x < -eps || ink.y < -eps || ink.right() > t.boxWidth() + eps ||
        ink.bottom() > t.boxHeight() + eps)
      bad.push_back(where + " \"" + t.text() + "\" ink " + std::to_string(ink.x) + "," +
                    std::to_string(ink.y) + " " + std::to_string(ink.width) + "x" +
                    std::to_string(ink.height) + " in box " + std::to_string(t.boxWidth()) + "x" +
                    std::to_string(t.boxHeight()));
  }
  static std::string join(const std::vector<std::string>& v) {
    std::string s;
    // The gear test alone can gather 1890 entries (315 words, 3 cases, 2 labels), so at most 12
    // are printed and the total follows.
    for (std::size_t i = 0; i < v.size() && i < 12; ++i) s += v[i] + "\n";
    if (v.size() > 12) s += "... " + std::to_string(v.size()) + " in all\n";
    return s;
  }
  static constexpr int kCases[] = {0, 1, 2};  // lowercase, capitalized, uppercase
};

TEST_F(WordFitTest, GearLabelsShowEveryWordWhole) {
  const GearEntry gear{300, 200, 100, 650, 4, 1, 1};
  std::vector<std::string> bad;
  const int n = WordsManager::getInstance().pocetSlov();
  for (int state : kCases) {
    // Set before the gears are made, as each gear is built anew for one word in one case.
    GlobalSettings::getInstance().letters.currentState = state;
    for (int i = 0; i < n; ++i) {
      auto k = std::make_shared<Kolo>(WordsManager::getInstance().getWordAtIndex(i), 0, gear);
      runtime->stage().addChild(k);
      // A gear may need some frames to complete. It gets up to 20, and the test stops if it is
      // still unfinished, because its labels could not be judged yet.
      for (int f = 0; f < 20 && !k->complete(); ++f) frames(1);
      ASSERT_TRUE(k->complete());
      check(*k->velkyText(), "large gear", bad);
      check(*k->malyText(), "small gear", bad);
      // Without this the stage would hold 945 gears by the end and carry them through each further
      // frame.
      runtime->stage().removeChild(k);
    }
  }
  EXPECT_TRUE(bad.empty()) << join(bad);
}

TEST_F(WordFitTest, LidsFoundWordCardsAndSettingsTogglesShowEveryWordWhole) {
  auto clip = plat::Layouts::createClip("PoklopAnim2");
  ASSERT_TRUE(clip);
  auto lid = std::make_shared<Poklop>(clip, 2);
  auto card = std::make_shared<wordmachine::Slovo>(0);
  runtime->stage().addChild(lid);
  runtime->stage().addChild(card);
  std::vector<std::string> bad;
  const int n = WordsManager::getInstance().pocetSlov();
  for (int state : kCases) {
    GlobalSettings::getInstance().letters.currentState = state;
    for (int i = 0; i < n; ++i) {
      // One lid and one card are reused for all words; the lid takes the word's index, the card
      // its text.
      lid->setSlovo(i);
      check(*lid->child<plat::TextField>("slovo_txt"), "lid", bad);
      card->setSlovo(WordsManager::getInstance().getWordAtIndex(i));
      check(*card->child<plat::TextField>("slovo_txt"), "card", bad);
    }
  }
  for (int i = 0; i < n; ++i) {  // the settings list shows one case
    // The loop above leaves currentState at 2, and the toggles are measured without joining the
    // stage.
    auto toggle = std::make_shared<sett::Slovo>(i, 0);
    check(*toggle->child<plat::TextField>("slovo_txt"), "toggle", bad);
  }
  EXPECT_TRUE(bad.empty()) << join(bad);
}

// Names with descenders and capitals, short and at the longest a name can be typed.
TEST_F(WordFitTest, PlayerNamesShowWholeOnTheirCardAndInTheRecordTables) {
  ProfileManager::getInstance().init();
  std::vector<std::string> bad;
  for (const std::string name : {"Peggy", "Jay", "gypsy", "Quilljoy", "WWWWWWWWWWWW", "jjjjjjjjjjjj"}) {
    ProjectVars::aktProfile = 0;
    auto& pm = ProfileManager::getInstance();
    pm.nactiProfil();
    pm.jmeno = name;
    // Saved before the card and the table are built, since their constructors receive only numbers
    // and not the name.
    pm.ulozProfil();
    // Clears the 5 points of the previous name, so the new record need not compete with an equal
    // score for row 0, the row checked below.
    RecordsManager::getInstance().resetScores(1, 0);
    RecordsManager::getInstance().tryNewRecord(1, 0, 5);
    auto card = std::make_shared<PlayersCard>(0);
    ASSERT_TRUE(card->nameField());
    check(*card->nameField(), "player card", bad);
    auto table = std::make_shared<RecordTable>(1, 0);
    check(*table->nameField(0), "record table", bad);
  }
  ProjectVars::aktProfile = -1;
  EXPECT_TRUE(bad.empty()) << join(bad);
}

}  // namespace
