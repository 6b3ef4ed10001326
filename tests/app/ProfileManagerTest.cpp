/*
 * Exercises how players are loaded, changed, stored and erased, one store per slot, with 0 to 8
 * for players and -1 for the guest. A test usually fills stores first, then loads the fixture word
 * list, chooses a slot and reads results both from the manager and straight from the store. That
 * order matters: loading the list adds a sample player if no slot holds one, and a profile is
 * stored only once the list is there. The manager and ProjectVars::aktProfile are shared state, so
 * a choice sets aktProfile before the manager loads.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "AppTestEnv.h"
#include "utils/ProfileManager.h"
#include "utils/RecordsManager.h"
#include "utils/WordsManager.h"

namespace {

using Ints = std::vector<int>;
using plat::Json;

class ProfileManagerTest : public AppStoreTest {
 protected:
  ProfileManager& pm() { return ProfileManager::getInstance(); }
  // Store names count from one: slot 4 is "LumekoLite_profile_player5", and the refused slot 9
  // would be player10.
  std::string slotStore(int slot) { return ProfileManager::storeName(slot); }
  // A player stored straight into a slot's store.
  void storePlayer(int slot, const Json& keys) {
    // Call this before loadFixtureWords() when the sample player must not appear. A failed ASSERT
    // here ends only this helper, not the calling test.
    auto s = plat::Store::open(slotStore(slot));
    for (auto& [k, v] : keys.items()) s->set(k, v);
    ASSERT_TRUE(s->flush());
  }
  // nactiProfil() takes no argument and reads aktProfile, so the assignment has to come first. A
  // refused slot still stays in aktProfile, while aktualniSlot() keeps the old one.
  void choose(int slot) {
    ProjectVars::aktProfile = slot;
    pm().nactiProfil();
  }
  std::optional<Json> slotValue(int slot, const std::string& key) { return stored(slotStore(slot), key); }
};

// One flag for each of the eight fixture words. Words 0, 1, 2 and 7 are in category 0, words 3 and
// 4 in category 1, words 5 and 6 in category 3; category 2 has none.
const Ints kAllWords(8, 1);

TEST_F(ProfileManagerTest, FirstRunCreatesTheSamplePlayerInSlotFour) {
  loadFixtureWords();
  EXPECT_EQ(ProjectVars::aktProfile, 4);
  EXPECT_EQ(pm().jmeno, "Dazu");
  EXPECT_EQ(pm().getAktivniSlova(), (Ints{0, 1, 2, 7}));
  restart();
  EXPECT_EQ(slotStore(4), "LumekoLite_profile_player5");
  EXPECT_EQ(slotValue(4, "jmeno"), Json("Dazu"));
  EXPECT_EQ(slotValue(4, "avatar"), Json({19, 19, 19}));
  EXPECT_EQ(slotValue(4, "kategorie"), Json({1, 0, 0, 0}));  // categories 0..3 of the list
  EXPECT_EQ(slotValue(4, "slova"), Json(kAllWords));
  EXPECT_EQ(slotValue(4, "letters"), Json(0));
  EXPECT_EQ(slotValue(4, "speed"), Json(0));
  for (int slot = 0; slot < 9; ++slot)
    if (slot != 4) {
      EXPECT_TRUE(plat::Store::open(slotStore(slot))->keys().empty()) << slot;
    }
}

TEST_F(ProfileManagerTest, AStartWithAStoredPlayerLoadsNothing) {
  storePlayer(7, {{"jmeno", "Mia"}, {"avatar", {3, 3, 3}}});
  loadFixtureWords();
  // aktProfile is also -1 for the guest, so it cannot tell "nothing loaded" by itself;
  // aktualniSlot() is checked as well.
  EXPECT_EQ(ProjectVars::aktProfile, -1);
  EXPECT_EQ(pm().aktualniSlot(), ProfileManager::NONE);
  EXPECT_FALSE(pm().testExistingProfile(4));
  // With no profile loaded nothing is written.
  pm().ulozNastaveni();
  EXPECT_TRUE(plat::Store::open(slotStore(-1))->keys().empty());
}

TEST_F(ProfileManagerTest, AnEmptySlotBecomesANewPlayerAtOnce) {
  loadFixtureWords();
  // A leftover value in memory must not leak into a new player: letters goes back to 0 here,
  // whereas the guest keeps it.
  pm().letters = 2;
  choose(0);
  EXPECT_EQ(pm().jmeno, "Player");
  EXPECT_EQ(pm().letters, 0);
  restart();
  auto p = ProfileManager::getInstance().testExistingProfile(0);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->jmeno, "Player");
  EXPECT_EQ(p->avatar, (Ints{1, 1, 1}));
  EXPECT_EQ(slotValue(0, "slova"), Json(kAllWords));
  EXPECT_EQ(slotValue(0, "kategorie"), Json({1, 0, 0, 0}));
}

TEST_F(ProfileManagerTest, TheGuestStartsAfreshOnEveryChoice) {
  loadFixtureWords();
  pm().letters = 2;
  pm().speed = 1;
  choose(-1);
  EXPECT_EQ(pm().jmeno, "Guest");
  EXPECT_EQ(pm().avatar, (Ints{-1, -1, -1}));
  EXPECT_EQ(pm().letters, 2);  // kept from memory
  EXPECT_EQ(pm().speed, 1);
  // These changes are even saved, so the second choose(-1) proves that the guest's stored name,
  // words and categories are replaced rather than read back.
  pm().setSlovoIndex(0, 0);
  pm().setAllLevels(true);
  pm().jmeno = "Changed";
  pm().ulozNastaveni();
  pm().ulozProfil();
  choose(-1);
  EXPECT_EQ(pm().jmeno, "Guest");
  EXPECT_EQ(pm().kategorie, (Ints{1, 0, 0, 0}));
  EXPECT_EQ(pm().getSlovo(0), 1);
  restart();
  EXPECT_EQ(slotValue(-1, "jmeno"), Json("Guest"));
  EXPECT_EQ(slotValue(-1, "slova"), Json(kAllWords));
  EXPECT_EQ(plat::Store::open(slotStore(-1))->keys().size(), 6u);
}

TEST_F(ProfileManagerTest, ShortStoredListsCountTheirMissingFlagsAsOff) {
  storePlayer(1, {{"jmeno", "Ema"},
                  {"avatar", {5, 5, 5}},
                  {"slova", {1, 1, 1}},
                  {"kategorie", {1, 1}},
                  {"speed", 2},
                  {"letters", 1}});
  loadFixtureWords();
  choose(1);
  EXPECT_EQ(pm().jmeno, "Ema");
  EXPECT_EQ(pm().speed, 2);
  EXPECT_EQ(pm().letters, 1);
  // Category 0 also owns word 7, but the stored list ends at index 2, so its flag counts as 0 and
  // only three of the four words remain.
  EXPECT_EQ(pm().getAktivniSlova(), (Ints{0, 1, 2}));  // words 3 and 4 of category 1 are off
  EXPECT_EQ(pm().testPocetSlovKategorie(0), 3);
  EXPECT_EQ(pm().testPocetSlovKategorie(1), 0);
  EXPECT_EQ(pm().testPocetSlovKategorie3Letters(0), 1);
  EXPECT_EQ(pm().getSlovo(7), 0);
  // Category 1 is the highest by its own flag, although none of its words is active.
  EXPECT_EQ(pm().nejvyssiKategorie(), 1);
  pm().setSlovoIndex(7, 1);
  pm().ulozNastaveni();
  restart();
  // The list is stored at full length: the three given flags, zeros for the missing ones and the 1
  // just set for word 7.
  EXPECT_EQ(slotValue(1, "slova"), Json({1, 1, 1, 0, 0, 0, 0, 1}));
  EXPECT_EQ(slotValue(1, "jmeno"), Json("Ema"));
}

TEST_F(ProfileManagerTest, ActiveWordsFollowTheCategoryOrder) {
  loadFixtureWords();
  choose(2);
  // The active words come grouped by category, not sorted by index. With categories 0, 1 and 3 on
  // and word 1 off, the result is 0, 2, 7, then 3, 4, then 5, 6. nejvyssiKategorie() gives 0 both
  // for category 0 alone and for no category, so only the count separates those cases.
  struct Case {
    Ints kategorie;
    int offWord;  // -1: every word on
    Ints aktivni;
    int nejvyssi, pocet;
  };
  const Case cases[] = {
      {{1, 0, 0, 0}, -1, {0, 1, 2, 7}, 0, 1}, {{0, 1, 0, 1}, -1, {3, 4, 5, 6}, 3, 2},
      {{0, 0, 0, 1}, -1, {5, 6}, 3, 1},       {{1, 1, 0, 1}, 1, {0, 2, 7, 3, 4, 5, 6}, 3, 3},
      {{0, 0, 0, 0}, -1, {}, 0, 0},           {{}, -1, {}, 0, 0},
      {{0, 2, 0, 1}, -1, {5, 6}, 3, 1},  // only a flag of 1 counts as on
  };
  for (const Case& c : cases) {
    // Sets all eight flags again for each case, so that a word switched off in one case does not
    // stay off in the next.
    for (int i = 0; i < 8; ++i) pm().setSlovoIndex(i, i == c.offWord ? 0 : 1);
    pm().kategorie = c.kategorie;
    EXPECT_EQ(pm().getAktivniSlova(), c.aktivni) << ::testing::PrintToString(c.kategorie);
    EXPECT_EQ(pm().nejvyssiKategorie(), c.nejvyssi) << ::testing::PrintToString(c.kategorie);
    EXPECT_EQ(pm().pocetAktivnichKategorii(), c.pocet) << ::testing::PrintToString(c.kategorie);
  }
}

TEST_F(ProfileManagerTest, SetAllLevelsCoversEveryCategoryNumberOfTheList) {
  loadFixtureWords();
  // The starting lists are of the right length, too long and empty; each must end with four flags.
  // Passing false still leaves category 0 on.
  for (const Ints& before : {Ints{0, 1, 1, 1}, Ints{0, 0, 0, 0, 1, 1}, Ints{}}) {
    pm().kategorie = before;
    pm().setAllLevels(false);
    EXPECT_EQ(pm().kategorie, (Ints{1, 0, 0, 0})) << ::testing::PrintToString(before);
  }
  pm().setAllLevels(true);
  EXPECT_EQ(pm().kategorie, (Ints{1, 1, 1, 1}));  // four flags: the list's categories are 0, 1 and 3
  EXPECT_EQ(pm().nejvyssiKategorie(), 3);
}

TEST_F(ProfileManagerTest, AnErasedPlayerIsNotWrittenBackBeforeTheNextLoad) {
  loadFixtureWords();
  choose(3);
  pm().vymazProfil(3);
  EXPECT_FALSE(pm().testExistingProfile(3));
  EXPECT_EQ(pm().jmeno, "Player");  // memory unchanged
  // Memory still holds the erased player, so a save could bring it back. Both saves are refused
  // with a trace until a profile is loaded again, and the later choose(3) finds an empty slot and
  // makes a new "Player".
  pm().jmeno = "Ghost";
  pm().ulozProfil();
  pm().ulozNastaveni();
  EXPECT_TRUE(traced("erased"));
  restart();
  EXPECT_TRUE(plat::Store::open(slotStore(3))->keys().empty());
  loadFixtureWords();
  choose(3);
  ASSERT_TRUE(pm().testExistingProfile(3));
  EXPECT_EQ(pm().testExistingProfile(3)->jmeno, "Player");
}

TEST_F(ProfileManagerTest, ErasingAnotherSlotKeepsWritingToTheLoadedPlayer) {
  storePlayer(6, {{"jmeno", "Ola"}, {"avatar", {2, 2, 2}}});
  loadFixtureWords();
  choose(5);
  // Slot 5 is loaded, so erasing slot 6 must not block the saves that follow.
  pm().vymazProfil(6);
  pm().jmeno = "Tom";
  pm().ulozProfil();
  pm().setSlovoIndex(0, 0);
  pm().ulozNastaveni();
  restart();
  EXPECT_TRUE(plat::Store::open(slotStore(6))->keys().empty());
  EXPECT_EQ(slotValue(5, "jmeno"), Json("Tom"));
  EXPECT_EQ(slotValue(5, "slova"), Json({0, 1, 1, 1, 1, 1, 1, 1}));
}

TEST_F(ProfileManagerTest, StoredValuesOfTheWrongTypeOrShapeReadAsTheDefault) {
  // One bad element discards the whole list: {1, "a", 0} reads as all words on, unlike a short
  // list of valid flags, which is kept and filled with zeros. Numbers out of range, such as
  // letters 7, also fall back to the default.
  storePlayer(0, {{"jmeno", 5},
                  {"avatar", {1, 2}},
                  {"slova", {1, "a", 0}},
                  {"kategorie", {{"k", 1}}},
                  {"speed", "fast"},
                  {"letters", 7}});
  storePlayer(1,
              {{"jmeno", "Bo"}, {"avatar", "girl_3"}, {"slova", 1}, {"kategorie", {0.5, 1}}, {"speed", -1}});
  loadFixtureWords();
  for (int slot : {0, 1}) {
    SCOPED_TRACE(slot);
    traces.clear();
    choose(slot);
    EXPECT_EQ(pm().avatar, (Ints{1, 1, 1}));
    EXPECT_EQ(pm().kategorie, (Ints{1, 0, 0, 0}));
    EXPECT_EQ(pm().getAktivniSlova(), (Ints{0, 1, 2, 7}));
    EXPECT_EQ(pm().speed, 0);
    EXPECT_EQ(pm().letters, 0);
    // Four is the lower bound set by slot 1, which has four bad values; its letters key is merely
    // absent.
    EXPECT_GE(traces.size(), 4u);
  }
  choose(0);
  EXPECT_EQ(pm().jmeno, "Player");
  EXPECT_EQ(pm().testExistingProfile(1)->avatar, (Ints{1, 1, 1}));
}

TEST_F(ProfileManagerTest, SlotsOutsideTheRangeAreRefused) {
  loadFixtureWords();  // slot 4 current
  for (int slot : {9, -2, 100}) {
    ProjectVars::aktProfile = slot;
    pm().nactiProfil();
    EXPECT_EQ(pm().aktualniSlot(), 4) << slot;
    EXPECT_EQ(pm().jmeno, "Dazu");
    pm().vymazProfil(slot);
    EXPECT_FALSE(pm().testExistingProfile(slot));
  }
  EXPECT_TRUE(pm().testExistingProfile(4));
  EXPECT_TRUE(plat::Store::open("LumekoLite_profile_player10")->keys().empty());
}

TEST_F(ProfileManagerTest, AProfileChosenBeforeTheWordListIsStoredOnlyWithIt) {
  choose(0);  // no word list yet
  EXPECT_EQ(pm().jmeno, "Player");
  // The name changes while nothing can be stored yet; loading the list later must write this
  // changed name, not the initial "Player".
  pm().jmeno = "Early";
  pm().ulozProfil();
  EXPECT_FALSE(pm().testExistingProfile(0));
  loadFixtureWords();
  EXPECT_EQ(ProjectVars::aktProfile, 0);  // no sample player: slot 0 now holds one
  EXPECT_FALSE(pm().testExistingProfile(4));
  restart();
  EXPECT_EQ(slotValue(0, "jmeno"), Json("Early"));
  EXPECT_EQ(slotValue(0, "slova"), Json(kAllWords));
  EXPECT_EQ(slotValue(0, "kategorie"), Json({1, 0, 0, 0}));

  // The guest chosen early stays current; the sample player is still stored.
  restart();
  // Slot 0 still holds "Early" from above, and any stored player would keep the sample player from
  // being created.
  for (int slot = 0; slot < 9; ++slot) ProfileManager::getInstance().vymazProfil(slot);
  choose(-1);
  EXPECT_TRUE(plat::Store::open(slotStore(-1))->keys().empty());
  loadFixtureWords();
  EXPECT_EQ(ProjectVars::aktProfile, -1);
  EXPECT_EQ(pm().jmeno, "Guest");
  EXPECT_EQ(pm().getAktivniSlova(), (Ints{0, 1, 2, 7}));
  EXPECT_EQ(slotValue(-1, "slova"), Json(kAllWords));
  EXPECT_EQ(pm().testExistingProfile(4)->jmeno, "Dazu");
}

TEST_F(ProfileManagerTest, SavesSurviveTheProcessBeingKilled) {
  // The parent lets go of the database; the child opens it, saves, and is killed at once.
  resetManagers();
  // No open database handle may be carried across fork(), since parent and child would then share
  // it.
  SOManager::reset();
  plat::StoreDatabase::close();
  pid_t pid = fork();
  ASSERT_NE(pid, -1);
  if (pid == 0) {
    // The exit codes tell the parent which step failed: 3 for the database, 4 for the word list, 5
    // if the kill did not take effect. _exit() also skips the exit handlers inherited from the
    // parent's test run.
    if (!plat::StoreDatabase::open(db())) _exit(3);
    SOManager::setProjectName("LumekoLite");
    auto text = plat::Files::read(std::string(LUMEKO_FIXTURES_DIR) + "/xml/words.xml");
    if (!text || !WordsManager::getInstance().nactiXML(*text)) _exit(4);
    GlobalSettings::getInstance().load();
    ProjectVars::aktProfile = 2;
    ProfileManager& p = ProfileManager::getInstance();
    p.nactiProfil();
    p.jmeno = "Kid";
    p.avatar = {7, 7, 7};
    p.ulozProfil();
    p.setSlovoIndex(1, 0);
    p.ulozNastaveni();
    // No player is passed, yet the row must read "Kid" with avatar {7, 7, 7}, so the profile has
    // to be loaded and changed before this call.
    RecordsManager::getInstance().tryNewRecord(0, 2, 120);
    GlobalSettings::getInstance().music.currentState = 1;
    GlobalSettings::getInstance().save("music");
    // SIGKILL cannot be caught, so no destructor or exit handler gets to write anything late:
    // whatever the parent finds was stored by the save calls themselves.
    raise(SIGKILL);
    _exit(5);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // A child that exited by itself failed in its setup, and its code is printed before any stored
  // value is compared.
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exit " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGKILL);

  ASSERT_TRUE(plat::StoreDatabase::open(db()));
  SOManager::setProjectName("LumekoLite");
  EXPECT_EQ(slotValue(2, "jmeno"), Json("Kid"));
  EXPECT_EQ(slotValue(2, "avatar"), Json({7, 7, 7}));
  EXPECT_EQ(slotValue(2, "slova"), Json({1, 0, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(stored("LumekoLite_settings", "music"), Json(1));
  auto rows = RecordsManager::getInstance().getRecordTable(0, 2);
  EXPECT_EQ(rows.at(0).jmeno, "Kid");
  EXPECT_EQ(rows.at(0).score, 120);
  EXPECT_EQ(rows.at(0).avatar, (Ints{7, 7, 7}));
}

}  // namespace
