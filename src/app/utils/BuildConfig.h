#pragma once

// Settings of this build: store ids, the store-search word and the servers' base addresses.
struct BuildConfig {
  BuildConfig() = delete;

  static constexpr const char* APPLE_ID = "1600000001";
  static constexpr const char* GOOGLE_ID = "com.norvane.lumeko";
  static constexpr const char* AMAZON_ID = "com.norvane.lumeko";
  // "" selects the package-id form of the Amazon links.
  static constexpr const char* AMAZON_ASIN = "";
  // The word of the Amazon store search for the maker's apps.
  static constexpr const char* STORE_SEARCH_WORD = "norvane";
  // The host inside the iOS review links.
  static constexpr const char* APPLE_STORE_HOST = "itunes.apple.com";
  // The web addresses of the Google and Amazon stores (rating links on Windows).
  static constexpr const char* GOOGLE_STORE_WEB = "https://play.google.com";
  static constexpr const char* AMAZON_STORE_WEB = "https://www.amazon.com";
  // Base addresses (ending in '/') of the project-settings and the promotion servers' folders;
  // --settings-url and --promo-url replace them.
  static constexpr const char* SETTINGS_SERVER_URL = "https://settings.norvane.example/norvane_google/settings/";
  static constexpr const char* PROMO_SERVER_URL = "https://promo.norvane.example/norvane_google/promo/";
};
