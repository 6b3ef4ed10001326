#pragma once
#include <string>

#include "utils/BuildConfig.h"

// Logical stage size, stretch factors, frame rate, platform and store names, review-link templates.
class GlobalConsts {
 public:
  GlobalConsts() = delete;

  // Signed, so that expressions such as STAGE_WIDTH - object width never wrap.
  static inline int STAGE_WIDTH = 1024;  // 1280 wide, 1024 in 4:3
  static inline int STAGE_HEIGHT = 768;  // 800 wide, 768 in 4:3
  static inline double SCALE_X = 1;      // screen pixels per logical pixel
  static inline double SCALE_Y = 1;

  static constexpr int DEFAULT_FPS = 20;
  static constexpr int WIDESCREEN_DELTA = 128;  // (1280 - 1024) / 2

  static inline std::string RATE_LINK;  // set by the rating manager
  static inline std::string RATE_LINK_9 =
      std::string("itms-apps://") + BuildConfig::APPLE_STORE_HOST +
      "/WebObjects/MZStore.woa/wa/"
      "viewContentsUserReviews?pageNumber=0&sortOrdering=2&type=Purple+Software&mt=8&id=";
  static inline std::string RATE_LINK_11 =
      std::string("itms-apps://") + BuildConfig::APPLE_STORE_HOST + "/app/id{APPLE_ID}?action=write-review";
  static inline std::string RATE_LINK_GOOGLE = "market://details?id=";
  static inline std::string RATE_LINK_AMAZON = "amzn://apps/android?asin=";
  static inline std::string RATE_LINK_AMAZON_ALTERNATIVE = "amzn://apps/android?p=";

  static inline const std::string iOS = "iOS";
  static inline const std::string ANDROID = "Android";
  static inline const std::string WINDOWS = "Windows";
  static inline const std::string GOOGLE_PLAY = "Google";
  static inline const std::string AMAZON_STORE = "Amazon";
};
