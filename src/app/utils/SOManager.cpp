/*
 * Stores are opened here under the project name plus a suffix, so setProjectName() has to run
 * first; a store opened earlier is named by its suffix alone.
 */
#include "utils/SOManager.h"

void SOManager::setProjectName(const std::string& name) {
  projectName_ = name;
  settings_ = plat::Store::open(projectName_ + "_settings");
  settings_->flush();
}

std::shared_ptr<plat::Store> SOManager::settings() {
  // Opens on first use, also after reset(); later calls share the same pointer.
  if (!settings_) settings_ = plat::Store::open(projectName_ + "_settings");
  return settings_;
}

std::optional<plat::Json> SOManager::getSettingsItemValue(const std::string& itemName) {
  return settings()->get(itemName);
}

void SOManager::setSettingsItem(const std::string& itemName, const plat::Json& value) {
  auto s = settings();
  s->set(itemName, value);
  s->flush();
}

std::shared_ptr<plat::Store> SOManager::openStore(const std::string& suffix) {
  return plat::Store::open(projectName_ + suffix);
}

void SOManager::reset() {
  projectName_.clear();
  settings_.reset();
}
