#include <gtest/gtest.h>

#include <functional>

#include "../platform/FullDisk.h"
#include "AppTestEnv.h"

namespace {

using Ints = std::vector<int>;

class FullDiskSavingTest : public AppStoreTest {
 protected:
  ProfileManager& pm() { return ProfileManager::getInstance(); }
  FullDisk disk;  // in place before SetUp opens the stores
};

// What the game saves while the disk is full is kept and written by the next save once there is
// room again, whichever store that save is in, or when the game ends; the next start has it all.
TEST_F(FullDiskSavingTest, WhatFailedToSaveIsWrittenByTheNextSaveThatCan) {
  struct Save {
    const char* what;
    std::function<void()> run;
  };
  const std::vector<Save> laterSaves = {
      {"the player's settings",
       [&] {
         ProjectVars::aktProfile = 0;
         pm().ulozNastaveni();
       }},
      {"a setting", [] { GlobalSettings::getInstance().save("lastPlayerIndex", {}); }},
      {"a record of another table", [] { RecordsManager::getInstance().tryNewRecord(1, 4, 3); }},
      {"nothing: the game ends", [] {}},
  };
  for (const Save& later : laterSaves) {
    SCOPED_TRACE(later.what);
    restart();
    plat::Files::removeTree(dir.path());
    plat::Files::makeDirs(dir.path());
    restart();
    loadFixtureWords();
    GlobalSettings::getInstance().load();
    ProjectVars::aktProfile = 4;  // the sample player plays
    pm().nactiProfil();

    disk.fill();
    traces.clear();
    // A new player in slot 0 with a name and an avatar of its own, a record, a setting.
    ProjectVars::aktProfile = 0;
    pm().nactiProfil();
    pm().jmeno = "Full1";
    pm().avatar = {7, 7, 7};
    pm().ulozProfil();
    ProjectVars::aktProfile = 4;
    pm().nactiProfil();
    RecordsManager::getInstance().tryNewRecord(0, 2, 50);
    GlobalSettings::getInstance().music.currentState = 1;
    GlobalSettings::getInstance().save("music", {});
    EXPECT_TRUE(traced("database or disk is full"));
    // In this run they read as saved.
    EXPECT_EQ(pm().testExistingProfile(0)->jmeno, "Full1");
    EXPECT_EQ(RecordsManager::getInstance().getRecordTable(0, 2)[0].score, 50);

    disk.free();
    ProjectVars::aktProfile = 0;
    pm().nactiProfil();
    later.run();
    restart();
    loadFixtureWords();
    GlobalSettings::getInstance().load();
    auto p = pm().testExistingProfile(0);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->jmeno, "Full1");
    EXPECT_EQ(p->avatar, (Ints{7, 7, 7}));
    ProjectVars::aktProfile = 0;
    pm().nactiProfil();
    EXPECT_EQ(pm().kategorie.at(0), 1) << "the new player's settings are there too";
    auto table = RecordsManager::getInstance().getRecordTable(0, 2);
    EXPECT_EQ(table[0].jmeno, "Dazu");
    EXPECT_EQ(table[0].score, 50);
    EXPECT_EQ(GlobalSettings::getInstance().music.currentState, 1);
  }
}

}  // namespace
