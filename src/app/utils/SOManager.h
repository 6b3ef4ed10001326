#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/store/Store.h"

// Keeper of the project name, from which every store is named, and access to the settings store.
class SOManager {
 public:
  SOManager() = delete;

  // Keeps the project name and opens the settings store (project name + "_settings"), written out at once.
  static void setProjectName(const std::string& name);
  static const std::string& getProjectName() { return projectName_; }

  static std::optional<plat::Json> getSettingsItemValue(const std::string& itemName);
  // Stores the value and writes the store out at once.
  static void setSettingsItem(const std::string& itemName, const plat::Json& value);

  // The store named project name + suffix (e.g. "_profile_player1").
  static std::shared_ptr<plat::Store> openStore(const std::string& suffix);

  // Tests only: forgets the project name and the settings store.
  static void reset();

 private:
  static std::shared_ptr<plat::Store> settings();
  static inline std::string projectName_;
  static inline std::shared_ptr<plat::Store> settings_;
};
