// The settings screen on its real layouts, with a word list made for the minimum rules: players
// and the active player, the word toggles within the minimums and their warnings, the word grids,
// the sliders, the music and effects toggles, back and clean-up.
#include <gtest/gtest.h>

#include "LayoutChecks.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "LayoutChecks.h"
#include "PlayerScreensEnv.h"
#include "objects/sett/Slovo.h"
#include "platform/display/Clip.h"
#include "scenes/Sett.h"
#include "utils/GlobalSettings.h"
#include "utils/ProfileManager.h"
#include "utils/ProjectVars.h"
#include "utils/WordsManager.h"

namespace {

// Category 0: 8 two-letter words (ids 0..7) then 12 longer ones (ids 8..19). Category 1: 46 words,
// 2: 56 words, 3: 16 words, 4: "I", "Christmas", "Apple", "Go".
constexpr int kShort = 8, kLong = 12;

// Ids run in the order the words are added, so firstOfCategory ends as 0, 20, 66, 122, 138: 8 + 12
// words, then 46, 56 and 16 more. Whatever the vector held before is overwritten.
std::string wordList(std::vector<int>& firstOfCategory) {
  std::string x = "<databaze>";
  int id = 0;
  // The counter only follows the ids; the list itself holds none. A word added in the middle
  // shifts every later id, which is why tests reach later categories through firstOfCategory.
  auto add = [&](const std::string& w, int k) {
    x += "<polozka><slovo>" + w + "</slovo><kategorie>" + std::to_string(k) + "</kategorie></polozka>";
    ++id;
  };
  firstOfCategory = {0};
  // Two-letter words; the first takes three bytes, and still counts as short.
  for (int i = 0; i < kShort; ++i) add(i == 0 ? std::string("A\u00e9") : std::string("A") + char('b' + i), 0);
  for (int i = 0; i < kLong; ++i) add("Word" + std::to_string(i), 0);
  for (auto [k, n] : std::vector<std::pair<int, int>>{{1, 46}, {2, 56}, {3, 16}}) {
    firstOfCategory.push_back(id);
    for (int i = 0; i < n; ++i) add("Cat" + std::to_string(k) + "w" + std::to_string(i), k);
  }
  firstOfCategory.push_back(id);
  for (const char* w : {"I", "Christmas", "Apple", "Go"}) add(w, 4);
  return x + "</databaze>";
}

// Fixture that opens a real Sett scene over stored players. Tests write players and word flags to
// the store first, open the screen, act through taps and drags, then check both the scene and what
// was stored.
class SettTest : public PlayerScreensTest {
 protected:
  // Kept after close(), so a test can still ask a removed screen about its state.
  std::shared_ptr<Sett> scene;
  std::vector<int> first;  // the first word id of each category

  void SetUp() override {
    PlayerScreensTest::SetUp();
    ASSERT_TRUE(WordsManager::getInstance().nactiXML(wordList(first)));
    auto& pm = ProfileManager::getInstance();
    pm.vymazProfil(4);  // the fixture's sample player
    ASSERT_FALSE(pm.testExistingProfile(4));
    MyContainer::predchoziScena = "Menu";
    setEffects(true);
    // State 1 is music off, so no music starts unless a test sets 0 itself.
    GlobalSettings::getInstance().music.currentState = 1;
  }
  void TearDown() override {
    // The screen goes before the base fixture takes down the stage it stands on.
    close();
    PlayerScreensTest::TearDown();
  }

  // A stored player in the slot, with these fields.
  static void player(int slot, const std::string& name, int speed = 0, int letters = 0) {
    // The slot is made current before loading and saving, as the manager works on the current
    // profile. It also stays current afterwards: the last player made is the active one unless the
    // test sets aktProfile.
    auto& pm = ProfileManager::getInstance();
    ProjectVars::aktProfile = slot;
    pm.nactiProfil();
    pm.jmeno = name;
    pm.speed = speed;
    pm.letters = letters;
    pm.ulozProfil();
    pm.ulozNastaveni();
  }
  // Sets the stored word states of the current profile: the given ids on, the rest of category 0 off.
  static void category0On(int shortOn, int longOn) {
    auto& pm = ProfileManager::getInstance();
    // Both groups are filled from their first id. With (6, 11), ids 0..5 and 8..18 are on, 17
    // words in all, while 6, 7 and 19 are off.
    for (int i = 0; i < kShort + kLong; ++i)
      pm.setSlovoIndex(i, (i < kShort ? i < shortOn : i - kShort < longOn) ? 1 : 0);
    pm.ulozNastaveni();
  }

  // Only switches to 4:3 and has no call that goes back, so tests covering both layouts open the
  // wide one first.
  void openSett(bool tv = false) {
    if (tv) useLayout(true, 1, 1);
    scene = open<Sett>("Sett");
    ASSERT_TRUE(scene);
    requested();
    // Sounds from opening are forgotten, so every count in a test starts at the first tap.
    sounds.clear();
  }
  void close() {
    // Covers a test that never opened the screen and one that has already closed it, so TearDown
    // can call this in any case.
    if (scene && scene->parent()) root->removeChild(scene);
  }
  // Looks only in the grid now shown and gives null for a word of another category. Look the
  // toggle up again after a tab or player change, since the grid is rebuilt then.
  std::shared_ptr<sett::Slovo> toggle(int id) const {
    for (auto& s : scene->slova())
      if (s->id() == id) return s;
    return nullptr;
  }
  void tapToggle(int id) {
    auto s = toggle(id);
    ASSERT_TRUE(s) << id;
    // Bounds are taken in root coordinates because tapAt works on the whole stage, not inside the
    // toggle.
    plat::Rect r = s->getBounds(root.get());
    tapAt(r.x + r.width - 4, r.y + r.height / 2);  // off the glyphs: the whole rectangle counts
  }
  bool shown(const std::string& name) const { return scene->getChildByName(name)->visible(); }
  // Empty when the slot has no word array or the array ends before this id. An empty result equals
  // no Json value, so comparing it with an expected flag fails instead of reading past the end.
  std::optional<plat::Json> storedWord(int slot, int id) const {
    auto w = stored(ProfileManager::storeName(slot), "slova");
    if (!w || !w->is_array() || id >= static_cast<int>(w->size())) return std::nullopt;
    return (*w)[static_cast<std::size_t>(id)];
  }
  double knobX(const char* name) const { return scene->getChildByName(name)->x(); }
  double knobY(const char* name) const { return scene->getChildByName(name)->y(); }
};

TEST_F(SettTest, EnteringAsTheGuestShowsTheFirstPlayerWhoStaysActive) {
  player(3, "Ann");
  player(7, "Bob");
  ProjectVars::aktProfile = ProfileManager::GUEST;
  openSett();
  // Slots come in ascending order, gaps left out, and this order is the one the arrows follow.
  EXPECT_EQ(scene->poleProfilu(), (std::vector<int>{3, 7}));
  EXPECT_EQ(ProjectVars::aktProfile, 3);
  EXPECT_EQ(scene->child<plat::TextField>("jmeno_txt")->text(), "Ann");
  // Opening the screen must leave the scene to return to alone.
  EXPECT_EQ(*MyContainer::predchoziScena, "Menu");
  EXPECT_TRUE(shown("playerZpet"));
  EXPECT_TRUE(shown("playerDale"));
  // Next, next (wraps), previous (wraps), a tap on the name goes next.
  const std::vector<std::pair<std::string, int>> steps = {
      {"playerDale", 7}, {"playerDale", 3}, {"playerZpet", 7}, {"jmeno_txt", 3}};
  for (auto& [button, slot] : steps) {
    tapChild(*scene, button);
    EXPECT_EQ(ProjectVars::aktProfile, slot) << button;
    EXPECT_EQ(ProfileManager::getInstance().aktualniSlot(), slot) << button;
  }
  EXPECT_EQ(count(ProjectVars::BUTTON_SOUND), 4);
  // Leaves Bob active before closing, so the checks below can tell a kept choice from a return to
  // the first player.
  tapChild(*scene, "playerDale");
  close();
  EXPECT_EQ(ProjectVars::aktProfile, 7);
  EXPECT_EQ(ProfileManager::getInstance().jmeno, "Bob");
}

TEST_F(SettTest, TheActivePlayerIsShownAndAMissingOneFallsBackToTheFirst) {
  player(2, "Ann");
  player(5, "Bob");
  // Slot 8 holds nobody, so the first stored player, slot 2, is shown instead.
  for (auto [active, shownSlot] : std::vector<std::pair<int, int>>{{5, 5}, {2, 2}, {8, 2}}) {
    ProjectVars::aktProfile = active;
    openSett();
    EXPECT_EQ(ProjectVars::aktProfile, shownSlot) << active;
    close();
  }
}

TEST_F(SettTest, OnePlayerHidesTheArrowsAndTheNameShowsThatPlayerAgain) {
  player(6, "Solo");
  openSett();
  EXPECT_FALSE(shown("playerZpet"));
  EXPECT_FALSE(shown("playerDale"));
  // Next wraps round a list of one, so the same player is loaded again and the tap still clicks.
  tapChild(*scene, "jmeno_txt");
  EXPECT_EQ(ProjectVars::aktProfile, 6);
  EXPECT_EQ(count(ProjectVars::BUTTON_SOUND), 1);
}

TEST_F(SettTest, NoPlayerAtAllCreatesOneInSlotZeroAndTheArrowsRepeatIt) {
  ProjectVars::aktProfile = ProfileManager::GUEST;
  openSett();
  // The list holds the players found on entry, so it stays empty even though slot 0 has just been
  // created.
  EXPECT_TRUE(scene->poleProfilu().empty());
  EXPECT_EQ(ProjectVars::aktProfile, 0);
  EXPECT_EQ(scene->child<plat::TextField>("jmeno_txt")->text(), "Player");
  EXPECT_TRUE(ProfileManager::getInstance().testExistingProfile(0));
  EXPECT_TRUE(shown("playerDale"));
  // With an empty list there is nothing to step through, so both arrows end at slot 0 again.
  tapChild(*scene, "playerDale");
  tapChild(*scene, "playerZpet");
  EXPECT_EQ(ProjectVars::aktProfile, 0);
  EXPECT_EQ(count(ProjectVars::BUTTON_SOUND), 2);
}

// The minimum rules in category 0 (8 two-letter and 12 longer words): which words are on before
// the tap, which word is tapped, and what follows.
TEST_F(SettTest, SwitchingOffKeepsTheMinimums) {
  // One tap on a prepared category. The two limits are 16 words on in the category and, among
  // them, 10 longer than two letters.
  struct Case {
    int shortOn, longOn;
    bool tapLong;
    int after;    // the tapped word's state afterwards
    int warning;  // -1 none, else the "lowWords" value
  };
  // The count is tested first. With 7 + 10 on, 17 passes it, but losing a long word would leave 9,
  // so warning 3 appears; with 6 + 10 on, 16 already fails it and warning 0 appears for either
  // kind of word.
  const std::vector<Case> cases = {
      {6, 11, false, 0, -1},  // 17 on: a short word goes (16 stay)
      {6, 11, true, 0, -1},   // 17 on, 11 long: a long word goes (10 long stay)
      {7, 10, true, 1, 3},    // 17 on, only 10 long: a long word stays
      {7, 10, false, 0, -1},  //   ... while a short word goes
      {8, 12, true, 0, -1},   // 20 on
      {6, 10, false, 1, 0},   // 16 on: nothing goes
      {6, 10, true, 1, 0},    //   (the count comes before the length)
      {0, 16 - 4, true, 1, 0},
  };
  player(1, "Ann");
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.shortOn << " short, " << c.longOn << " long, tap "
                                    << (c.tapLong ? "long" : "short"));
    // Each case starts from the stored player again, and category0On rewrites all 20 flags, so
    // nothing from the previous tap carries over.
    ProjectVars::aktProfile = 1;
    ProfileManager::getInstance().nactiProfil();
    category0On(c.shortOn, c.longOn);
    openSett();
    // Ids 0 and 8 are the first of their groups, so they are on whenever their group has a word
    // on.
    const int id = c.tapLong ? kShort : 0;
    ASSERT_EQ(toggle(id)->zapnuto(), 1);
    tapToggle(id);
    EXPECT_EQ(toggle(id)->zapnuto(), c.after);
    // The indicator's frame 1 means on and frame 2 off.
    EXPECT_EQ(toggle(id)->child<plat::Clip>("indikator")->currentFrame(), c.after == 1 ? 1 : 2);
    // The store is checked while the screen is still open: a change is saved with the tap, and a
    // refused tap leaves 1 there.
    EXPECT_EQ(storedWord(1, id), plat::Json(c.after));
    // Both panels are checked in every case, so that one warning never brings up the other.
    EXPECT_EQ(shown("lowWords"), c.warning == 0);
    EXPECT_EQ(shown("lowWords_spell"), c.warning == 3);
    // A refused tap clicks as well; the warning sound comes on top of it.
    EXPECT_EQ(count(ProjectVars::BUTTON_SOUND), 1);
    EXPECT_EQ(count(Sett::WARNING_SOUND), c.warning >= 0 ? 1 : 0);
    close();
    sounds.clear();
  }
}

TEST_F(SettTest, SeventeenWordsLetOneGoThenRefuse) {
  player(1, "Ann");
  // Ids 0..5 and 8..18 are on. The first tap brings 17 down to 16, so the second has nothing left
  // to give.
  category0On(6, 11);
  openSett();
  tapToggle(0);
  EXPECT_EQ(toggle(0)->zapnuto(), 0);
  tapToggle(1);
  EXPECT_EQ(toggle(1)->zapnuto(), 1);
  EXPECT_TRUE(shown("lowWords"));
  auto& lw = *scene->getChildByName("lowWords");
  EXPECT_EQ(scene->getChildIndex(&lw), scene->numChildren() - 1);  // above the word grid
  // The panel takes the next tap and hides; then an off word always comes back on.
  tapToggle(7);
  EXPECT_FALSE(shown("lowWords"));
  // Word 7 was off from the start, and the tap that closed the panel did not reach it.
  EXPECT_EQ(toggle(7)->zapnuto(), 0);
  tapToggle(7);
  EXPECT_EQ(toggle(7)->zapnuto(), 1);
  // Five short words left of the six, eleven long ones, and word 7.
  EXPECT_EQ(ProfileManager::getInstance().testPocetSlovKategorie(0), 17);
}

TEST_F(SettTest, ACategoryOfSixteenWordsKeepsThemAll) {
  player(1, "Ann");
  openSett();
  tapChild(*scene, "kat3");
  // All 16 words of a new player are on, which is exactly the minimum, so each one is refused in
  // turn.
  for (int i = 0; i < 16; ++i) {
    tapToggle(first[3] + i);
    EXPECT_EQ(toggle(first[3] + i)->zapnuto(), 1);
    // Hidden by hand, as an open panel would swallow the next tap and the next word would pass
    // untested.
    scene->getChildByName("lowWords")->setVisible(false);
  }
}

TEST_F(SettTest, AWordWithNoStoredFlagShowsOffAndIsStoredWhenSwitchedOn) {
  player(1, "Ann");
  auto store = plat::Store::open(ProfileManager::storeName(1));
  // Written after player(), which saves the settings itself. Only ids 0..2 have a flag now, and
  // "Apple" is id 140, far past the end of the array.
  store->set("slova", plat::Json::array({1, 1, 1}));
  store->flush();
  openSett();
  tapChild(*scene, "kat4");
  const int id = first[4] + 2;
  EXPECT_EQ(toggle(id)->slovo(), "Apple");
  EXPECT_EQ(toggle(id)->zapnuto(), 0);
  // Switching on has no minimum to meet, so it works even in a category of four words. The array
  // must grow to reach id 140.
  tapToggle(id);
  EXPECT_EQ(toggle(id)->zapnuto(), 1);
  EXPECT_EQ(storedWord(1, id), plat::Json(1));
}

TEST_F(SettTest, WordsShowInLowerCaseWhateverTheSetting) {
  player(1, "Ann", 0, 2);  // the player writes upper case
  openSett();
  EXPECT_EQ(GlobalSettings::getInstance().letters.currentStateLabel(), GlobalSettings::UPPERCASE);
  tapChild(*scene, "kat4");
  std::vector<std::string> texts;
  for (auto& s : scene->slova()) texts.push_back(s->child<plat::TextField>("slovo_txt")->text());
  // "I" and "Christmas" keep their capital, while "Apple" and "Go" lose theirs.
  EXPECT_EQ(texts, (std::vector<std::string>{"I", "Christmas", "apple", "go"}));
}

// Grids by word count: the place of a word and the rows it takes, in both layouts.
TEST_F(SettTest, TheWordCountChoosesTheGrid) {
  player(1, "Ann");
  struct Case {
    bool tv;
    int kat;
    int rows;
    double x0, y0, colPitch, rowPitch, scale;
  };
  const std::vector<Case> cases = {
      {false, 0, 9, 165, 190, 199, 45, 1},    {false, 1, 11, 165, 186, 199, 40, 1},
      {false, 2, 12, 106, 187, 138, 36, 0.7}, {true, 0, 9, 30, 175, 195, 52, 1},
      {true, 1, 11, 30, 175, 195, 41, 1},     {true, 2, 14, 31, 172, 138, 33, 0.7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.tv ? "4:3" : "wide") << " category " << c.kat);
    openSett(c.tv);
    if (c.kat) tapChild(*scene, "kat" + std::to_string(c.kat));
    auto words = scene->slova();
    const int n = static_cast<int>(WordsManager::getInstance().getWordsAtLevel(c.kat).size());
    ASSERT_EQ(static_cast<int>(words.size()), n);
    for (int i : {0, c.rows - 1, c.rows, n - 1}) {
      EXPECT_EQ(words[i]->id(), first[c.kat] + i);
      EXPECT_DOUBLE_EQ(words[i]->x(), c.x0 + (i / c.rows) * c.colPitch) << i;
      EXPECT_DOUBLE_EQ(words[i]->y(), c.y0 + (i % c.rows) * c.rowPitch) << i;
      EXPECT_DOUBLE_EQ(words[i]->scaleX(), c.scale);
      EXPECT_DOUBLE_EQ(words[i]->scaleY(), c.scale);
    }
    close();
  }
}

TEST_F(SettTest, TabsChooseTheCategoryAndTheChosenTabDoesNothing) {
  player(1, "Ann");
  player(2, "Bob");
  openSett();
  EXPECT_EQ(scene->child<plat::Clip>("kat0")->currentFrame(), 2);
  // Holds shared pointers, so comparing the vectors compares the toggle objects themselves: equal
  // means the grid was not rebuilt.
  auto before = scene->slova();
  tapChild(*scene, "kat0");
  EXPECT_EQ(scene->slova(), before);
  EXPECT_EQ(count(ProjectVars::BUTTON_SOUND), 0);
  tapChild(*scene, "kat1");
  EXPECT_EQ(scene->aktKat(), 1);
  EXPECT_EQ(scene->child<plat::Clip>("kat0")->currentFrame(), 1);
  EXPECT_EQ(scene->child<plat::Clip>("kat1")->currentFrame(), 2);
  EXPECT_EQ(count(ProjectVars::BUTTON_SOUND), 1);
  // Another player keeps the tab, with a new grid.
  before = scene->slova();
  tapChild(*scene, "playerDale");
  EXPECT_EQ(scene->aktKat(), 1);
  ASSERT_EQ(scene->slova().size(), before.size());
  // before still owns the old toggles, so a new one cannot be given the same address and pass for
  // an old one.
  EXPECT_NE(scene->slova()[0], before[0]);
}

TEST_F(SettTest, ASwitchedPlayerBringsItsSpeedAndLetterCaseAtOnce) {
  player(1, "Ann", 2, 1);
  player(2, "Bob", 0, 2);
  // player(2) left Bob active, so Ann is chosen again before the screen opens.
  ProjectVars::aktProfile = 1;
  openSett();
  EXPECT_DOUBLE_EQ(knobX("speed"), 270);
  EXPECT_DOUBLE_EQ(knobX("letters"), 977);
  tapChild(*scene, "playerDale");
  // A player change puts the knobs in place directly; only a released knob glides.
  EXPECT_FALSE(scene->gliding());
  EXPECT_DOUBLE_EQ(knobX("speed"), 80);
  EXPECT_DOUBLE_EQ(knobX("letters"), 1057);
  auto& gs = GlobalSettings::getInstance();
  EXPECT_EQ(gs.speed.currentState, 0);
  EXPECT_EQ(gs.letters.currentState, 2);
  // In memory only: the settings store keeps what a slider last stored.
  EXPECT_NE(stored("LumekoLite_settings", "letters"), plat::Json(2));
}

// A release where the knob stands: halfway between stops takes the higher one.
TEST_F(SettTest, AReleasedKnobSnapsToTheNearestStop) {
  player(1, "Ann");
  struct Case {
    const char* knob;
    double x;
    int state;
  };
  // The wide speed stops are 80, 180 and 270, so their midpoints are 130 and 225; the letters
  // stops 897, 977 and 1057 give 937 and 1017. A tenth of a pixel below a midpoint falls to the
  // lower stop.
  const std::vector<Case> cases = {{"speed", 130, 1},    {"speed", 129.9, 0}, {"speed", 225, 2},
                                   {"speed", 224.9, 1},  {"letters", 937, 1}, {"letters", 936.9, 0},
                                   {"letters", 1017, 2}, {"letters", 1000, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.knob << " at " << c.x);
    openSett();
    const bool speed = std::string(c.knob) == "speed";
    // Read from the knob each time, because the state stored by the case before decides where it
    // stands on opening.
    const double x0 = knobX(c.knob);
    const double y = scene->getChildByName(c.knob)->y();
    press(x0, y);
    move(c.x, y);
    release(c.x, y);
    EXPECT_TRUE(scene->gliding());
    // Long enough for the glide to end, so the knob can be compared with its stop exactly.
    ms(400);
    const auto& stops =
        speed ? Sett::TABLE.wide.values.poleSourSpeed : Sett::TABLE.wide.values.poleSourLetters;
    EXPECT_DOUBLE_EQ(knobX(c.knob), stops[c.state]);
    auto& gs = GlobalSettings::getInstance();
    EXPECT_EQ((speed ? gs.speed : gs.letters).currentState, c.state);
    // A released slider is stored twice, in the common settings and in the active player's own
    // store.
    EXPECT_EQ(stored("LumekoLite_settings", c.knob), plat::Json(c.state));
    EXPECT_EQ(stored(ProfileManager::storeName(1), c.knob), plat::Json(c.state));
    EXPECT_EQ(count(Sett::SLIDER_SOUND), 1);
    close();
    sounds.clear();
  }
}

TEST_F(SettTest, AKnobDraggedPastItsLastStopEndsTheDragThere) {
  player(1, "Ann");
  openSett(true);  // 4:3 stops 60, 150, 240
  const double y = knobY("speed");
  press(60, y);
  move(400, y);
  EXPECT_FALSE(scene->dragging());
  EXPECT_DOUBLE_EQ(knobX("speed"), 240);
  EXPECT_EQ(stored(ProfileManager::storeName(1), "speed"), plat::Json(2));
  move(100, y);
  release(100, y);
  ms(400);
  EXPECT_DOUBLE_EQ(knobX("speed"), 240);
  EXPECT_EQ(count(Sett::SLIDER_SOUND), 1);
}

TEST_F(SettTest, APressWithoutAMoveStoresTheStateAgain) {
  player(1, "Ann", 1);
  openSett();
  // State 1 puts the knob at 180, so the press lands on it.
  press(180, scene->getChildByName("speed")->y());
  release(180, scene->getChildByName("speed")->y());
  EXPECT_EQ(stored("LumekoLite_settings", "speed"), plat::Json(1));
  EXPECT_EQ(count(Sett::SLIDER_SOUND), 1);
}

TEST_F(SettTest, TheEffectsToggleIsSilentWhenItSwitchesOff) {
  player(1, "Ann");
  openSett();
  auto& sm = SoundManager::getInstance();
  // Gives the volume of the click just requested, or -2, which no sound can have, if none plays.
  // Stopping everything afterwards keeps this click from being found by the next call.
  auto clickVolume = [&] {
    requested();
    double v = -2;
    for (auto& p : sm.playingSounds())
      if (p.path.find(ProjectVars::BUTTON_SOUND) != std::string::npos) v = p.volume;
    sm.stopAll(false);
    return v;
  };
  tapChild(*scene, "sounds");
  // The two values run differently: efekty is 0 for off and -1 for on, while the stored state is 1
  // for off and 0 for on.
  EXPECT_EQ(ProjectVars::efekty, 0);
  EXPECT_EQ(scene->child<plat::Clip>("sounds")->currentFrame(), 2);
  EXPECT_EQ(stored("LumekoLite_settings", "effects"), plat::Json(1));
  // The click is still requested after switching off, but at volume 0, since the setting changes
  // before the sound is played.
  EXPECT_EQ(clickVolume(), 0);
  tapChild(*scene, "sounds");
  EXPECT_EQ(ProjectVars::efekty, -1);
  EXPECT_EQ(scene->child<plat::Clip>("sounds")->currentFrame(), 1);
  EXPECT_EQ(stored("LumekoLite_settings", "effects"), plat::Json(0));
  EXPECT_EQ(clickVolume(), 1);
}

TEST_F(SettTest, MusicFollowsItsSetting) {
  player(1, "Ann");
  player(2, "Bob");
  auto& sm = SoundManager::getInstance();
  auto& gs = GlobalSettings::getInstance();
  gs.music.currentState = 0;  // on, nothing playing: it starts
  openSett();
  EXPECT_TRUE(sm.musicPlaying());
  EXPECT_EQ(sm.lastMusicName(), Sett::MUSIC);
  tapChild(*scene, "music");
  EXPECT_FALSE(sm.musicPlaying());
  EXPECT_EQ(scene->child<plat::Clip>("music")->currentFrame(), 2);
  EXPECT_EQ(stored("LumekoLite_settings", "music"), plat::Json(1));
  // Off: stopped again on every player shown.
  sm.playMusic(Sett::MUSIC, 1, true);
  tapChild(*scene, "playerDale");
  EXPECT_FALSE(sm.musicPlaying());
  tapChild(*scene, "music");
  EXPECT_TRUE(sm.musicPlaying());
  EXPECT_EQ(stored("LumekoLite_settings", "music"), plat::Json(0));
  close();
  EXPECT_TRUE(sm.musicPlaying());  // the music plays on after the screen
}

TEST_F(SettTest, BackAndTheBackKeyGoToTheMenu) {
  player(1, "Ann");
  for (bool key : {false, true}) {
    // Emptied for each way out, so that exactly one load of the menu is expected from each.
    loads.clear();
    openSett();
    if (key)
      scene->keyBackClick();
    else
      tapChild(*scene, "back");
    EXPECT_EQ(loads, std::vector<std::string>{"Menu"});
    close();
  }
}

TEST_F(SettTest, LeavingDuringADragEndsItAndStoresNothing) {
  player(1, "Ann");
  openSett();
  const double y = scene->getChildByName("letters")->y();
  // Held by the test, as the wheel is inspected after the screen is gone.
  auto wheel = scene->child<plat::Clip>("kolo0");
  ASSERT_TRUE(wheel);
  frames(5);
  // The wheel must be seen turning first, or the checks that it stops and rewinds would prove
  // nothing.
  EXPECT_TRUE(wheel->isPlaying());
  EXPECT_GT(wheel->currentFrame(), 1);
  press(897, y);
  // 990 is nearest to the stop at 977, so a release handled by mistake would store 1, which the
  // checks below would notice.
  move(990, y);
  EXPECT_TRUE(scene->dragging());
  close();
  EXPECT_FALSE(scene->dragging());
  EXPECT_FALSE(scene->inputOn());
  EXPECT_FALSE(wheel->isPlaying());
  EXPECT_EQ(wheel->currentFrame(), 1);
  release(990, y);
  EXPECT_FALSE(stored("LumekoLite_settings", "letters") == plat::Json(1));
  // Still the 0 that player() wrote.
  EXPECT_EQ(stored(ProfileManager::storeName(1), "letters"), plat::Json(0));
  EXPECT_EQ(count(Sett::SLIDER_SOUND), 0);
}

}  // namespace

namespace {

// A press on one knob while the other still glides leaves that glide to reach its stop.
TEST_F(SettTest, EachKnobFinishesItsGlideWhileTheOtherIsPressed) {
  player(1, "Ann");
  openSett();
  const double y = knobY("speed");
  // 150 lies past the midpoint of 130, so the speed knob heads for 180.
  press(80, y);
  move(150, y);
  release(150, y);  // glides on to "medium"
  // Short enough that the speed knob is still on its way when the other one is pressed.
  ms(100);
  press(897, knobY("letters"));
  release(897, knobY("letters"));
  ms(400);
  EXPECT_DOUBLE_EQ(knobX("speed"), 180);
  EXPECT_DOUBLE_EQ(knobX("letters"), 897);
}

// The bench under the word panel, in both layouts: the turning gears, the sliders and their labels
// keep a few pixels from every outline of the background (the panel's border, the bench's edge)
// and from each other (a knob lies on its own slider).
TEST_F(SettTest, TheBenchPiecesStandClearOfThePanelAndOfEachOther) {
  player(1, "Ann");
  for (bool tv : {false, true}) {
    SCOPED_TRACE(tv ? "4:3" : "wide");
    openSett(tv);
    const int w = tv ? 1024 : 1280, h = tv ? 768 : 800;
    const Ink bg(*scene->getChildByName("bg"), *scene, w, h);
    std::vector<std::pair<std::string, Ink>> bench;
    for (auto& c : scene->children())
      if (c->getBounds(scene.get()).y > h * 0.6) {
        auto label = std::dynamic_pointer_cast<plat::TextField>(c);
        bench.emplace_back(label ? label->text() : c->name().empty() ? "a slider" : c->name(), Ink(*c, *scene, w, h));
      }
    ASSERT_GE(bench.size(), 13u);  // four gears, two sliders and their knobs, five labels
    const int gap = 4;
    for (std::size_t i = 0; i < bench.size(); ++i) {
      EXPECT_EQ(bench[i].second.near(bg, gap, Ink::dark), 0) << bench[i].first << " at an outline of the background";
      for (std::size_t j = 0; j < i; ++j) {
        const bool knobOnItsSlider = bench[j].first == "a slider" && (bench[i].first == "speed" || bench[i].first == "letters");
        if (!knobOnItsSlider) {
          EXPECT_EQ(bench[i].second.near(bench[j].second, gap), 0) << bench[i].first << " at " << bench[j].first;
        }
      }
    }
    close();
  }
}

// With the shipped word list, every category's toggles lie inside the word panel, and the sliders'
// knobs at every stop and their labels lie on the screen, in both layouts.
TEST_F(SettTest, EveryCategoryFitsThePanelAndTheSlidersStayOnTheScreen) {
  auto text = plat::Files::read(std::string(LUMEKO_ASSETS_DIR) + "/xml/words.xml");
  ASSERT_TRUE(text);
  ASSERT_TRUE(WordsManager::getInstance().nactiXML(*text));
  player(1, "Ann");
  struct Case {
    bool tv;
    plat::Rect panel;  // the word panel of the background
  } cases[] = {{false, {90, 172, 1120, 462}}, {true, {18, 160, 988, 480}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tv ? "4:3" : "wide");
    openSett(c.tv);
    for (int k = 0; k < 6; ++k) {
      if (k) tapChild(*scene, "kat" + std::to_string(k));
      ASSERT_EQ(scene->aktKat(), k);
      for (auto& t : scene->slova()) {
        const plat::Rect r = t->getBounds(scene.get());
        EXPECT_TRUE(r.x >= c.panel.x && r.right() <= c.panel.right() && r.y >= c.panel.y &&
                    r.bottom() <= c.panel.bottom())
            << "category " << k << ": word " << t->id() << " at " << r.x << "," << r.y << " " << r.width << "x"
            << r.height;
      }
    }
    const double w = GlobalConsts::STAGE_WIDTH;
    for (const char* knob : {"speed", "letters"}) {
      auto o = scene->getChildByName(knob);
      const auto& stops = std::string(knob) == "speed" ? scene->layoutValues().poleSourSpeed
                                                        : scene->layoutValues().poleSourLetters;
      for (double x : stops) {
        o->setX(x);
        const plat::Rect r = o->getBounds(scene.get());
        EXPECT_TRUE(r.x >= 4 && r.right() <= w - 4) << knob << " at " << x;
      }
    }
    for (int i = 0; i < scene->numChildren(); ++i)
      if (auto t = std::dynamic_pointer_cast<plat::TextField>(scene->getChildAt(i))) {
        const plat::Rect ink = t->glyphBounds();
        EXPECT_TRUE(t->x() + ink.x >= 4 && t->x() + ink.right() <= w - 4) << "label " << t->text();
      }
    close();
  }
}

}  // namespace
