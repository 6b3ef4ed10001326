#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../platform/TempDir.h"
#include "../platform/TraceCapture.h"
#include "platform/store/Files.h"
#include "platform/store/Store.h"
#include "utils/AvatarManager.h"
#include "utils/GlobalSettings.h"
#include "utils/ProfileManager.h"
#include "utils/ProjectVars.h"
#include "utils/RecordsManager.h"
#include "utils/SOManager.h"
#include "utils/WordsManager.h"

// Stores in a fresh folder, the project name set, the managers fresh, trace lines captured.
class AppStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    capture_.emplace(traces);
    ASSERT_TRUE(plat::StoreDatabase::open(db()));
    resetManagers();
    ProjectVars::aktProfile = -1;
    SOManager::setProjectName("LumekoLite");
  }
  void TearDown() override {
    resetManagers();
    SOManager::reset();
    plat::StoreDatabase::close();
    ProjectVars::aktProfile = -1;
    capture_.reset();
  }
  // Like a new start of the app: the database closed and opened again, every manager new.
  void restart() {
    resetManagers();
    SOManager::reset();
    plat::StoreDatabase::close();
    ASSERT_TRUE(plat::StoreDatabase::open(db()));
    ProjectVars::aktProfile = -1;
    SOManager::setProjectName("LumekoLite");
  }
  static void resetManagers() {
    GlobalSettings::resetInstance();
    RecordsManager::resetInstance();
    ProfileManager::resetInstance();
    WordsManager::resetInstance();
    AvatarManager::resetInstance();
  }
  // The small fixture word list, read as if it had been loaded, and the profiles started.
  static void loadFixtureWords() {
    auto text = plat::Files::read(std::string(LUMEKO_FIXTURES_DIR) + "/xml/words.xml");
    ASSERT_TRUE(text);
    ASSERT_TRUE(WordsManager::getInstance().nactiXML(*text));
    ProfileManager::getInstance().init();
  }

  std::string db() const { return dir / "stores.db"; }
  // The stored value, read through a fresh look at the database.
  static std::optional<plat::Json> stored(const std::string& store, const std::string& key) {
    return plat::Store::open(store)->get(key);
  }
  bool traced(const std::string& part) const {
    for (auto& l : traces)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  // The links opened so far, from their trace lines "open LINK".
  std::vector<std::string> opened() const {
    std::vector<std::string> r;
    for (auto& t : traces)
      if (t.rfind("open ", 0) == 0) r.push_back(t.substr(5));
    return r;
  }

  TempDir dir;
  std::vector<std::string> traces;

 private:
  std::optional<TraceCapture> capture_;
};
