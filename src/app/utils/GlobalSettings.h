#pragma once
#include <any>
#include <string>
#include <vector>

#include "utils/Singleton.h"
#include "utils/globalSettings/SettingsItem.h"

// The app-wide user settings, kept in the settings store by state index.
class GlobalSettings : public Singleton<GlobalSettings> {
 public:
  GlobalSettings();

  static inline const std::string ON = "ON";
  static inline const std::string OFF = "OFF";
  static inline const std::string LOWERCASE = "lowercase";
  static inline const std::string CAPITALIZED = "capitalized";
  static inline const std::string UPPERCASE = "uppercase";
  static inline const std::string SLOW = "slow";
  static inline const std::string MEDIUM = "medium";
  static inline const std::string FAST = "fast";

  // Highest profile slot that lastPlayerIndex may hold.
  static constexpr int MAX_PLAYER_INDEX = 8;

  SettingsItem sounds{{ON, OFF}};
  SettingsItem music{{ON, OFF}};
  SettingsItem letters{{LOWERCASE, CAPITALIZED, UPPERCASE}};
  SettingsItem speed{{SLOW, MEDIUM, FAST}};
  SettingsItem effects{{ON, OFF}};
  SettingsItem displaySplash{{ON, OFF}};
  SettingsItem labels{{ON, OFF}};
  int lastPlayerIndex = 0;
  bool displayIntroPromo = false;  // set from the project settings; never stored

  // The store keys, in the order load() handles them.
  const std::vector<std::string> itemsArray = {"sounds",  "music",         "letters", "speed",
                                               "effects", "displaySplash", "labels",  "lastPlayerIndex"};

  // Fills the fields from the settings store. A key that is absent, 0 or not a valid index reads as 0,
  // and 0 is written back.
  void load();
  // Writes the named field (its current state, or the value of lastPlayerIndex) and flushes. The value
  // and index arguments are not used. An unknown name is logged and ignored.
  void save(const std::string& settingsItemName, const std::any& value = {}, unsigned index = 0);

  // The item stored under that key, or nullptr (also for "lastPlayerIndex").
  SettingsItem* item(const std::string& name);

  // What the pieces of the app read, in one place.
  bool musicOn() const { return music.currentStateLabel() == ON; }
  bool effectsOn() const { return effects.currentStateLabel() == ON; }
  // A word as the chosen letter case shows it.
  std::string inLetterCase(const std::string& word) const;
};
