/*
 * Turns the settings file into the static fields of PromoSettings and then fetches the pictures it
 * names. start() takes the XML from the cache or has it downloaded; both ways meet in parseXML(),
 * which limits each value before storing it and collects picture names through toLoad(). When the
 * images loader reports back, assignImages() hands the bitmaps to PromoSettings, and only then is
 * DATA_READY sent. With the banner switched off the flow ends in PROMO_DISABLED and no picture is
 * requested.
 */
#include "modules/promo/DataManager.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include "helpers/CacheHelper.h"
#include "helpers/NetHelper.h"
#include "helpers/SettingsXml.h"
#include "modules/promo/ImagesLoader.h"
#include "modules/promo/PromoSettings.h"
#include "modules/promo/XMLLoader.h"
#include "platform/core/Trace.h"
#include "platform/net/Links.h"
#include "platform/store/Files.h"
#include "platform/text/HtmlText.h"
#include "platform/text/TextField.h"
#include "platform/time/Runtime.h"
#include "utils/GlobalConsts.h"
#include "utils/ProjectVars.h"

using plat::trace;

namespace {

// Built on first use rather than at program start, so it does not depend on the PromoSettings
// strings of another source file being initialised earlier.
const std::string& xmlKey() {
  static const std::string key = PromoSettings::PROMO_SUBDIR + PromoSettings::XML_FILENAME;
  return key;
}
// The server folder the cached settings came from.
const std::string& sourceKey() {
  static const std::string key = PromoSettings::PROMO_SUBDIR + "source.txt";
  return key;
}
// The same value as FullBanner::MIN_SKIP_SIZE but a separate constant: a change to one does not
// reach the other.
constexpr double kMinSkipSide = 64;

std::string text(const pugi::xml_node& parent, const char* name) { return parent.child(name).text().get(); }

// A text that is shown: cut to `max` characters of its text and to what a text field shows, logged.
std::string shown(const pugi::xml_node& parent, const char* name, std::size_t max) {
  std::string t = text(parent, name);
  std::string kept = plat::HtmlText::cut(t, max, plat::TextField::MAX_SHOWN_CHARS);
  if (kept.size() < t.size())
    trace("text " + std::string(name) + " je delsi nez " + std::to_string(max) + " znaku, zkracen");
  return kept;
}

// The element's text as a number; anything that is not wholly a number reads as 0.
double number(const pugi::xml_node& parent, const char* name) {
  // Surrounding blanks are allowed, trailing characters are not: " 40 " gives 40, while "40px", an
  // empty element and "inf" give 0.
  std::string s = text(parent, name);
  auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return 0;
  s = s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return 0;
  return v;
}

double clampTo(double v, double lo, double hi) { return std::max(lo, std::min(v, hi)); }

// A rectangle of the file, clamped to the stage; with minSide, each side is at least that long.
plat::Rect area(const pugi::xml_node& e, const char* prefix, double minSide) {
  // The size is limited by what remains to the right of and below the corner, so x and y must be
  // clamped first. For X = w - 10 and Width = 50 the width becomes 10; with minSide 64 it then
  // grows to 64 and x moves back to w - 64, which keeps the rectangle on the stage.
  const double w = GlobalConsts::STAGE_WIDTH, h = GlobalConsts::STAGE_HEIGHT;
  auto field = [&](const char* what) { return number(e, (std::string(prefix) + what).c_str()); };
  plat::Rect r;
  r.x = clampTo(field("X"), 0, w);
  r.y = clampTo(field("Y"), 0, h);
  r.width = clampTo(field("Width"), 0, w - r.x);
  r.height = clampTo(field("Height"), 0, h - r.y);
  if (r.width < minSide) {
    r.width = minSide;
    r.x = std::min(r.x, w - minSide);
  }
  if (r.height < minSide) {
    r.height = minSide;
    r.y = std::min(r.y, h - minSide);
  }
  return r;
}

// A picture name that may be requested and cached: [A-Za-z0-9._-], not starting with a dot.
bool pictureName(const std::string& name) {
  if (name.empty()) return false;
  // The slash is tested separately because the name has to be a single path part, without a folder
  // of its own. An empty name is turned down above without a log line, as it simply means that no
  // picture is set.
  if (name[0] == '.' || !CacheHelper::validKey(name) || name.find('/') != std::string::npos) {
    trace("obrazek \"" + name + "\" ma neplatne jmeno, preskakuje se");
    return false;
  }
  return true;
}

// A refused link becomes an empty string, which the tap handlers in AppList and Promo take as
// "open nothing".
std::string allowedLink(const std::string& link) {
  if (link.empty()) return "";
  auto checked = plat::Links::check(link);
  if (!checked) trace("odkaz \"" + link + "\" odmitnut");
  return checked.value_or("");
}

}  // namespace

// Holds the state of one run. The loaders are members because their events arrive after start()
// has returned; the connections are declared after them and so are destroyed first.
struct DataManager::Impl {
  DataManager& owner;
  std::unique_ptr<XMLLoader> xmlLoader;
  std::unique_ptr<ImagesLoader> imagesLoader;
  std::vector<std::string> imagesToLoad;
  std::map<std::string, PictureBound> bounds;  // a name shown in several places: the largest
  plat::Connections listeners;
  plat::Connection later;

  explicit Impl(DataManager& o) : owner(o) {}

  void start();
  void xmlLoaded();
  void parseXML(const pugi::xml_document& doc);
  void toLoad(const std::string& name, int maxWidth, int maxHeight);
  void imagesRetrieved();
  void assignImages();
};

DataManager::DataManager() : _impl(std::make_unique<Impl>(*this)) {}
DataManager::~DataManager() = default;

void DataManager::init() { _impl->start(); }

void DataManager::Impl::start() {
  CacheHelper::cacheDirExists(PromoSettings::PROMO_SUBDIR);
  auto cached = CacheHelper::getFromCacheUTF(xmlKey());
  if (cached && !cached->empty()) {
    trace("pouziva se nacachovane XML");
    pugi::xml_document doc;
    if (SettingsXml::parse(*cached, PromoSettings::XML_ROOT, doc)) {
      // The cached XML does not say which server folder it came from, and the pictures must be
      // requested from that same folder. When the stored name is missing or differs, promoDir
      // keeps the value set before init().
      if (CacheHelper::getFromCacheUTF(sourceKey()) == PromoSettings::DEFAULT_PROMO_DIR)
        PromoSettings::promoDir = PromoSettings::DEFAULT_PROMO_DIR;
      parseXML(doc);
      return;
    }
    trace("nacachovane XML nelze precist, smaze se a stahne znovu");
    // An unreadable copy is removed before the connection check, so it is gone even if nothing can
    // be downloaded now. Control then falls through to the download.
    plat::Files::remove(CacheHelper::cacheDirPath() + xmlKey());
  }
  if (NetHelper::isConnected() == NetHelper::NONE) {
    trace("XML neni nacachovano, ale neni pripojeno pres Wifi, nic se nestahuje");
    // No event is sent here, so the owner simply never gets a banner in this run.
    return;
  }
  trace("XML neni nacachovano, stahuje se");
  xmlLoader = std::make_unique<XMLLoader>();
  listeners += xmlLoader->on(XMLLoaderEvent::LOADED, [this](plat::Event&) { xmlLoaded(); });
  xmlLoader->loadAndCacheXML();
}

void DataManager::Impl::xmlLoaded() {
  // New settings: the pictures of the old ones go; the folder they came from is kept beside them.
  CacheHelper::deleteCacheDir(PromoSettings::PROMO_SUBDIR);
  CacheHelper::cacheDirExists(PromoSettings::PROMO_SUBDIR);
  std::ostringstream out;
  // Unindented: an indented copy grows with the square of the nesting depth.
  xmlLoader->loadedXML().save(out, "", pugi::format_raw, pugi::encoding_utf8);
  // Written after the folder has been emptied and created again; the other order would delete the
  // new settings as well. On the next start the XML is read from here without a download.
  CacheHelper::putInCacheUTF(xmlKey(), out.str());
  CacheHelper::putInCacheUTF(sourceKey(), PromoSettings::promoDir);
  parseXML(xmlLoader->loadedXML());
}

void DataManager::Impl::parseXML(const pugi::xml_document& doc) {
  auto root = doc.document_element();
  auto banner = root.child("banner");
  auto promoted = root.child("promotedApp");
  PromoSettings::bannerDisplay = text(banner, "display") == PromoSettings::YES;
  PromoSettings::bannerLeftRight = text(banner, "leftRight");
  PromoSettings::bannerClickAction = text(banner, "clickAction");
  // Clamped before the cast, so a huge number cannot overflow the int; the fraction is dropped,
  // 120.9 becoming 120.
  PromoSettings::bannerPosY = static_cast<int>(clampTo(number(banner, "posY"), 0, GlobalConsts::STAGE_HEIGHT));
  PromoSettings::promotedAppImageName = text(promoted, "image110px");
  PromoSettings::promotedAppMessageBanner = shown(promoted, "messageBanner", PromoSettings::MAX_MESSAGE_CHARS);
  PromoSettings::promotedAppMessageAppList = shown(promoted, "messageAppList", PromoSettings::MAX_MESSAGE_CHARS);
  PromoSettings::promotedAppName = shown(promoted, "name", PromoSettings::MAX_NAME_CHARS);
  PromoSettings::promotedAppLink = allowedLink(text(promoted, "link"));
  PromoSettings::promotedAppTabText = shown(promoted, "tabText", PromoSettings::MAX_NAME_CHARS);

  const bool tv = ProjectVars::tvLayout();
  auto full = root.child(tv ? "fullScreenBanner" : "fullScreenBanner_1280");
  PromoSettings::fullBannerImageName = text(full, tv ? "image1024x768" : "image1280x800");
  PromoSettings::fullBannerTryBtnRect = area(full, "tryButton", 0);
  // Only the skip area gets a minimum size: a try area may shrink to nothing, but the user must be
  // able to leave the banner.
  PromoSettings::fullBannerSkipBtnRect = area(full, "skipButton", kMinSkipSide);

  // Results of an earlier parse are dropped first, since the loop below appends to these lists.
  PromoSettings::apps.clear();
  PromoSettings::pictures = {};
  imagesToLoad.clear();
  bounds.clear();
  std::size_t leftOut = 0;
  for (auto app : root.child("appList").children()) {
    // Comments and other non-element nodes do not count towards MAX_APPS. Entries over the limit
    // are only counted for the log, and their pictures are not requested.
    if (app.type() != pugi::node_element) continue;
    if (PromoSettings::apps.size() == PromoSettings::MAX_APPS) {
      ++leftOut;
      continue;
    }
    PromoApp a{shown(app, "name", PromoSettings::MAX_NAME_CHARS), allowedLink(text(app, "link")),
               shown(app, "category", PromoSettings::MAX_NAME_CHARS), text(app, "image82px"), nullptr};
    // Has to come before the push_back, which moves the name out of the entry. The entry's picture
    // stays null until assignImages().
    toLoad(a.imageFileName, PromoSettings::APP_IMAGE_SIDE, PromoSettings::APP_IMAGE_SIDE);
    PromoSettings::apps.push_back(std::move(a));
  }
  if (leftOut > 0)
    trace("seznam aplikaci: " + std::to_string(leftOut) + " aplikaci nad " + std::to_string(PromoSettings::MAX_APPS) +
          " vynechano");
  toLoad(PromoSettings::promotedAppImageName, PromoSettings::PROMOTED_IMAGE_SIDE, PromoSettings::PROMOTED_IMAGE_SIDE);
  // Fetched and cached whatever the click action; shown only by the full-screen banner.
  toLoad(PromoSettings::fullBannerImageName, GlobalConsts::STAGE_WIDTH, GlobalConsts::STAGE_HEIGHT);

  if (!PromoSettings::bannerDisplay) {
    // On a later turn even when the settings came from the cache.
    later = plat::rt().post([this] { owner.dispatch(DataManagerEvent::PROMO_DISABLED); });
    return;
  }
  // The names and bounds must be complete by now, as the loader is constructed from them.
  imagesLoader = std::make_unique<ImagesLoader>(imagesToLoad, bounds);
  listeners += imagesLoader->on(ImagesLoaderEvent::RETRIEVED, [this](plat::Event&) { imagesRetrieved(); });
  imagesLoader->retrieveImages();
}

// The bounds are merged side by side: 100x300 and 200x150 give 200x300, so the picture is large
// enough for each place that shows it. The name may be listed twice here; ImagesLoader fetches it
// once.
void DataManager::Impl::toLoad(const std::string& name, int maxWidth, int maxHeight) {
  if (!pictureName(name)) return;
  imagesToLoad.push_back(name);
  auto [it, fresh] = bounds.try_emplace(name, PictureBound{maxWidth, maxHeight});
  if (!fresh) it->second = {std::max(it->second.width, maxWidth), std::max(it->second.height, maxHeight)};
}

void DataManager::Impl::imagesRetrieved() {
  // The pictures must be assigned before the event, because Promo builds the banner and its screen
  // while handling it.
  assignImages();
  owner.dispatch(DataManagerEvent::DATA_READY);
}

void DataManager::Impl::assignImages() {
  const auto& images = imagesLoader->loadedImages();
  auto find = [&](const std::string& name) -> plat::BitmapDataPtr {
    auto it = images.find(name);
    return it == images.end() ? nullptr : it->second;
  };
  PromoSettings::pictures.banner = find(PromoSettings::promotedAppImageName);
  PromoSettings::pictures.appListPromoted = PromoSettings::pictures.banner;  // the same pixels
  // Stays null for any other click action even though the file was loaded. Promo builds the
  // full-screen banner only when this is set, and otherwise lets the tap ask for the link.
  PromoSettings::pictures.fullBanner = PromoSettings::bannerClickAction == PromoSettings::FULLSCREEN_BANNER
                                           ? find(PromoSettings::fullBannerImageName)
                                           : nullptr;
  for (auto& app : PromoSettings::apps) app.image = find(app.imageFileName);
}
