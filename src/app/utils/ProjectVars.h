#pragma once
#include <string>
#include <vector>

#include "utils/BuildConfig.h"

// Build settings and the state of one run, shared by every part of the app.
class ProjectVars {
 public:
  ProjectVars() = delete;

  static inline std::string orientace;  // "landscape" or "portrait", set at start-up
  static inline std::string id;         // application id: "3926A" on iPhone builds, else "3926B"
  static inline bool iPhone_export = false;
  static inline std::string os_type;  // "iOS", "Android", "Windows" or the first word of the OS text
  static inline std::string os_version;
  static inline std::string target_store;  // "iOS", "Google" or "Amazon"
  static inline std::string assetVersion;  // layout suffix: "_TV" (4:3) or "" (wide)
  static bool tvLayout() { return assetVersion == "_TV"; }  // whether the run uses the 4:3 layout

  static inline int spustenaHra = 0;  // index into poleHer of the game being played
  static inline int efekty = 0;       // volume argument of effect sounds: -1 default, 0 silent

  static inline std::string XML_DIR = "xml/";
  static inline std::string SND_DIR = "snd/";
  static inline std::string PIC_DIR = "pic/";
  static inline std::string ANIMS_DIR = "anims/";
  static constexpr double SND_VERSION = 1;
  static constexpr double ANIMS_VERSION = 1;
  static constexpr double PIC_VERSION = 1;

  static inline const std::string BUTTON_SOUND = "default_button.mp3";
  static constexpr int MAX_OK = 42;
  static constexpr int MAX_POCHVAL = 6;

  static inline const std::vector<std::string> poleHer = {"bingo",  "spelling", "wordMachine",
                                                          "memory", "gears",    "flashCards"};
  static inline const std::vector<std::string> poleKategorii = {"Pre-K",     "K",         "1st Grade",
                                                                "2nd Grade", "3rd Grade", "Nouns"};

  static inline int aktProfile = -1;  // current player slot 0..8, -1 for the guest
  static inline int inicProfile = 0;  // slot on the left-most card of the players carousel
  static inline bool prvniSpusteni = true;
  static inline bool prvniSpusteniAvatar = true;
  static inline int ctenaVerzeSlova = 1;  // recorded version (1 or 2) of the next spoken word

  static inline const std::string APPLE_ID = BuildConfig::APPLE_ID;
  static inline const std::string AMAZON_ASIN = BuildConfig::AMAZON_ASIN;
  static inline const std::string AMAZON_ID = BuildConfig::AMAZON_ID;
  static inline const std::string GOOGLE_ID = BuildConfig::GOOGLE_ID;
  static inline const std::string MORE_LINK =
      std::string("amzn://apps/android?s=") + BuildConfig::STORE_SEARCH_WORD;
  static inline const std::string MORE_LINK_ZUL = MORE_LINK + "\u00AE";

  // Switches ctenaVerzeSlova between 1 and 2.
  static void prehodVerziSlova() { ctenaVerzeSlova = ctenaVerzeSlova == 1 ? 2 : 1; }
};
