#pragma once
#include <string>

#include "platform/core/EventDispatcher.h"
#include "utils/Singleton.h"
#include "utils/globalSettings/SettingsItem.h"

// The link to this app's review page in its store, and the persistent "rated" flag that the first
// opened link to this app's own store page sets. An event source: makeRate() sends "showRateBanner"
// with false from the manager.
class RateManager : public Singleton<RateManager>, public plat::EventDispatcher {
 public:
  // The store ids of this app (build settings; tests may change them).
  struct StoreIds {
    std::string apple, google, amazonAsin, amazonId;
  };

  RateManager();

  StoreIds ids;
  // Set from the project settings' makeRate entry; neither the rating button nor the prompt asks it.
  bool canRate = false;

  // Chooses GlobalConsts::RATE_LINK for ProjectVars::os_type, os_version and target_store, and reads
  // the "rated" state from the settings store. The link templates are left unchanged, so a second
  // call gives the same link.
  void load();
  // The rating link for a platform, a version text and a target store ("" when there is none).
  static std::string rateLinkFor(const std::string& osType, const std::string& osVersion,
                                 const std::string& targetStore, const StoreIds& ids);
  // The major version: the integer before the first point; 0 without a point or a number there.
  static int majorVersion(const std::string& osVersion);

  // Whether the app counts as rated (any state but "OFF").
  bool rated() const { return _rated.currentState != 0; }
  // Marks the app as rated, stores 1 under "rated" and sends "showRateBanner" with false.
  void makeRate();
  // Whether the link leads to this app's own page in the target store. An empty id matches nothing.
  bool isRatingURL(const std::string& url) const;

 private:
  SettingsItem _rated{{"OFF", "ON"}};
};
