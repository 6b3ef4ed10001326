/*
 * Connects setting names with their in-memory values and moves those values to and from the store.
 * Both load() and save() rely on item(), whose null result leads to the separate handling of the
 * last player index.
 */
#include "utils/GlobalSettings.h"

#include "helpers/StringHelper.h"

#include "platform/core/Trace.h"
#include "utils/SOManager.h"

GlobalSettings::GlobalSettings() = default;

SettingsItem* GlobalSettings::item(const std::string& name) {
  if (name == "sounds") return &sounds;
  if (name == "music") return &music;
  if (name == "letters") return &letters;
  if (name == "speed") return &speed;
  if (name == "effects") return &effects;
  if (name == "displaySplash") return &displaySplash;
  if (name == "labels") return &labels;
  return nullptr;
}

void GlobalSettings::load() {
  for (const std::string& key : itemsArray) {
    // A key that item() does not know is loaded into lastPlayerIndex, so a new key in the list
    // also needs its branch in item().
    SettingsItem* it = item(key);
    // Three states give a limit of 2. The cast comes before the subtraction so that an empty list
    // gives -1, which rejects every value, instead of wrapping round.
    const long long limit = it ? static_cast<long long>(it->states.size()) - 1 : MAX_PLAYER_INDEX;
    std::optional<plat::Json> v = SOManager::getSettingsItemValue(key);
    long long n = 0;
    bool valid = false;
    if (v) {
      if (v->is_number_integer() && v->get<long long>() >= 0 && v->get<long long>() <= limit) {
        n = v->get<long long>();
        valid = true;
      } else {
        plat::trace("GlobalSettings: stored value of " + key + " is not a valid index (" + v->dump() +
                    "); it reads as 0");
      }
    }
    if (n != 0) {
      if (it) {
        it->currentState = static_cast<int>(n);
      } else {
        lastPlayerIndex = static_cast<int>(n);
      }
      continue;
    }
    if (it) {
      it->currentState = 0;
    } else {
      lastPlayerIndex = 0;
    }
    // A missing or rejected value is replaced by 0 in the store, so the next start finds a valid
    // one.
    if (!valid) SOManager::setSettingsItem(key, 0);  // a stored 0 is not written again on every start
  }
}

// The last two arguments are ignored: the value saved is the one already in memory, so it must be
// updated before this call.
void GlobalSettings::save(const std::string& settingsItemName, const std::any&, unsigned) {
  if (SettingsItem* it = item(settingsItemName)) {
    SOManager::setSettingsItem(settingsItemName, it->currentState);
  } else if (settingsItemName == "lastPlayerIndex") {
    SOManager::setSettingsItem(settingsItemName, lastPlayerIndex);
  } else {
    plat::trace("GlobalSettings: no setting named " + settingsItemName + "; nothing saved");
  }
}

std::string GlobalSettings::inLetterCase(const std::string& word) const {
  return StringHelper::applyLetterCase(word, letters.currentStateLabel());
}
