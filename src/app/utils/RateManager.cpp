/*
 * Builds the rating link from platform, system version and target store, and keeps the rated flag
 * both in memory and in the settings store. load() reads ProjectVars and the settings store when
 * called, so the platform fields and the project name must be set before it. Later makeRate()
 * raises the flag in both places and then tells the listeners.
 */
#include "utils/RateManager.h"

#include <charconv>

#include "events/PurchaseEvent.h"
#include "platform/core/Trace.h"
#include "utils/BuildConfig.h"
#include "utils/GlobalConsts.h"
#include "utils/ProjectVars.h"
#include "utils/SOManager.h"

namespace {
const char* kRatedKey = "rated";

// s with the first occurrence of what replaced by with.
std::string replaceFirst(std::string s, const std::string& what, const std::string& with) {
  auto at = s.find(what);
  if (at != std::string::npos) s.replace(at, what.size(), with);
  return s;
}

// The empty check is needed because find("") succeeds at position 0, so an unset id would match
// every link.
bool contains(const std::string& url, const std::string& id) {
  return !id.empty() && url.find(id) != std::string::npos;
}
}  // namespace

RateManager::RateManager()
    : ids{ProjectVars::APPLE_ID, ProjectVars::GOOGLE_ID, ProjectVars::AMAZON_ASIN, ProjectVars::AMAZON_ID} {}

int RateManager::majorVersion(const std::string& osVersion) {
  auto dot = osVersion.find('.');
  if (dot == std::string::npos) return 0;
  int major = 0;
  // Reads just the leading digits before the point: "10.3.1" gives 10, while text that starts with
  // a letter or a number too big for int gives 0.
  auto r = std::from_chars(osVersion.data(), osVersion.data() + dot, major);
  return r.ec == std::errc() ? major : 0;
}

std::string RateManager::rateLinkFor(const std::string& osType, const std::string& osVersion,
                                     const std::string& targetStore, const StoreIds& ids) {
  // replaceFirst works on its own copy of the template, so the placeholder is still there for the
  // next call.
  const std::string link11 = replaceFirst(GlobalConsts::RATE_LINK_11, "{APPLE_ID}", ids.apple);
  const std::string google = GlobalConsts::RATE_LINK_GOOGLE + ids.google;
  const bool asin = !ids.amazonAsin.empty();
  if (osType == GlobalConsts::iOS) {
    return majorVersion(osVersion) < 11 ? GlobalConsts::RATE_LINK_9 + ids.apple : link11;
  }
  if (osType == GlobalConsts::ANDROID) {
    if (targetStore == GlobalConsts::GOOGLE_PLAY) return google;
    if (targetStore == GlobalConsts::AMAZON_STORE)
      return asin ? GlobalConsts::RATE_LINK_AMAZON + ids.amazonAsin
                  : GlobalConsts::RATE_LINK_AMAZON_ALTERNATIVE + ids.amazonId;
    return "";
  }
  if (osType == GlobalConsts::WINDOWS) {
    // On Windows the store links become web links by swapping their first part; the rest, with the
    // id, is kept. A template without that part passes through unchanged.
    if (targetStore == GlobalConsts::iOS) return replaceFirst(link11, "itms-apps", "https");
    if (targetStore == GlobalConsts::GOOGLE_PLAY)
      return replaceFirst(google, "market://", std::string(BuildConfig::GOOGLE_STORE_WEB) + "/store/apps/");
    if (targetStore == GlobalConsts::AMAZON_STORE)
      return std::string(BuildConfig::AMAZON_STORE_WEB) +
             (asin ? "/dp/" + ids.amazonAsin : "/gp/mas/dl/android?p=" + ids.amazonId);
    return "";
  }
  return "";
}

void RateManager::load() {
  GlobalConsts::RATE_LINK =
      rateLinkFor(ProjectVars::os_type, ProjectVars::os_version, ProjectVars::target_store, ids);
  plat::trace("RATE_LINK: " + GlobalConsts::RATE_LINK);

  // Any non-zero number (or true) reads as rated; the state never indexes beyond "ON".
  auto v = SOManager::getSettingsItemValue(kRatedKey);
  bool isRated = false;
  if (v && v->is_boolean()) {
    isRated = v->get<bool>();
  } else if (v && v->is_number()) {
    isRated = v->get<double>() != 0;
  } else if (v && !v->is_null()) {
    plat::trace("RateManager: stored value of rated is not a number (" + v->dump() + "); it reads as 0");
  }
  if (isRated) {
    _rated.currentState = 1;
    return;
  }
  _rated.currentState = 0;
  // A missing, null, false, 0.0 or non-numeric value is replaced by integer 0, while a stored
  // integer 0 saves the write and flush. Values that read as rated, such as true or 2, stay as
  // they are.
  if (!(v && v->is_number_integer() && v->get<long long>() == 0)) SOManager::setSettingsItem(kRatedKey, 0);
}

// State and store are updated before the event goes out, so a listener that asks rated() already
// gets true.
void RateManager::makeRate() {
  _rated.currentState = 1;
  SOManager::setSettingsItem(kRatedKey, 1);
  PurchaseEvent e(PurchaseEvent::SHOW_RATE_BANNER, false);
  dispatch(e);
}

bool RateManager::isRatingURL(const std::string& url) const {
  const std::string& store = ProjectVars::target_store;
  if (store == GlobalConsts::iOS) return contains(url, ids.apple);
  // Either id counts, because rateLinkFor builds the Amazon link from the ASIN when there is one
  // and from the other id when not.
  if (store == GlobalConsts::AMAZON_STORE)
    return contains(url, ids.amazonAsin) || contains(url, ids.amazonId);
  if (store == GlobalConsts::GOOGLE_PLAY) return contains(url, ids.google);
  return false;
}
