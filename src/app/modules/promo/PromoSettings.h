#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/display/BitmapData.h"

// One entry of the promotion's app list, as read from the settings file. `image` is set once the
// pictures are there ("dataReady"; null when the name was empty or refused); `link` has passed the
// link allow-list ("" when it was refused).
struct PromoApp {
  std::string appName;        // simple HTML, at most PromoSettings::MAX_NAME_CHARS
  std::string link;
  std::string category;       // the same; "" for a group without header
  std::string imageFileName;  // its 82-pixel picture
  plat::BitmapDataPtr image;
};

// The decoded pictures the display half shows; set just before "dataReady" (null when not named).
struct PromoPictures {
  plat::BitmapDataPtr banner;           // the promoted app's picture (110 px, shown at 82 x 82)
  plat::BitmapDataPtr appListPromoted;  // the same pixels, for the app list's header
  plat::BitmapDataPtr fullBanner;       // only when the click action is "fullScreenBanner"
};

// Class-wide values of the promotion module, filled from "promoSettings.xml" by DataManager.
// Read them after "dataReady". Texts marked HTML are the text fields' simple HTML.
class PromoSettings {
 public:
  PromoSettings() = delete;

  static inline const std::string XML_FILENAME = "promoSettings.xml";
  // The root element of the file.
  static constexpr const char* XML_ROOT = "promoSettings";
  static inline const std::string PROMO_SUBDIR = "promo/";
  static inline const std::string IMAGES_SUBDIR = "images/";
  static inline const std::string DEFAULT_PROMO_DIR = "default/";
  static inline const std::string YES = "yes";
  static inline const std::string NO = "no";
  static inline const std::string LEFT = "left";
  static inline const std::string RIGHT = "right";
  static inline const std::string APP_LIST = "appList";
  static inline const std::string FULLSCREEN_BANNER = "fullScreenBanner";
  static inline const std::string PROMOTED_APP_LINK = "promotedAppLink";
  // The most apps taken from the list; the rest are left out. A real list has a few dozen; each app
  // costs a request (one after another) and a picture of up to 82 x 82, so 100 bounds a hostile list
  // to about 100 requests and under 3 MB of tile pictures.
  static constexpr std::size_t MAX_APPS = 100;
  // The largest sides the pictures are shown at (logical pixels): an app's in its tile, the promoted
  // app's in the app list's header (82 on the banner); the full-screen picture at the stage size.
  static constexpr int APP_IMAGE_SIDE = 82;
  static constexpr int PROMOTED_IMAGE_SIDE = 110;
  // The longest texts taken from the file, in characters of their text (tags not counted; longer
  // ones are cut, with a log line): a name, a category or the tab text shows on a line or two, a
  // message on a few lines. In all, tags included, a text keeps what a text field shows of it.
  static constexpr std::size_t MAX_NAME_CHARS = 40;
  static constexpr std::size_t MAX_MESSAGE_CHARS = 150;

  // Secure address of the module's server folder (ends in '/'); the build setting or --promo-url.
  static inline std::string rootDir;
  // The application id + "/", or "default/" after a fallback in this run.
  static inline std::string promoDir;

  static inline bool bannerDisplay = false;
  static inline std::string bannerLeftRight;
  static inline std::string bannerClickAction;
  static inline int bannerPosY = 0;  // clamped to the stage
  static inline std::string promotedAppImageName;
  static inline std::string promotedAppMessageBanner;   // HTML, at most MAX_MESSAGE_CHARS
  static inline std::string promotedAppMessageAppList;  // HTML, at most MAX_MESSAGE_CHARS
  static inline std::string promotedAppName;            // HTML, at most MAX_NAME_CHARS
  static inline std::string promotedAppLink;            // allow-listed; "" when refused
  static inline std::string promotedAppTabText;         // HTML, at most MAX_NAME_CHARS
  static inline std::string fullBannerImageName;        // the running layout's picture
  // Logical pixels, clamped to the stage; the skip area is at least 64 x 64.
  static inline plat::Rect fullBannerTryBtnRect;
  static inline plat::Rect fullBannerSkipBtnRect;
  static inline std::vector<PromoApp> apps;

  static inline PromoPictures pictures;
};
