#pragma once

#include "modules/promo/AppList.h"

// The app list for a portrait stage, on the layout `AppListMC_portrait`: two columns.
class AppList_portrait : public AppList {
 public:
  static const LayoutValues PORTRAIT;
  AppList_portrait();
};
