/*
 * Passes the portrait symbol and grid values to the AppList constructor, which does all the
 * building; the wide values repeat the normal ones.
 */
#include "modules/promo/AppList_portrait.h"

#include "modules/promo/appList/List.h"

const AppList::LayoutValues AppList_portrait::PORTRAIT{"AppListMC_portrait", List::_START_X_PORTRAIT,
                                                       List::_START_X_PORTRAIT, List::_SPACE_X, List::_SPACE_X,
                                                       // a portrait wide stage is only 32 pixels wider
                                                       false};

AppList_portrait::AppList_portrait() : AppList(PORTRAIT) {
  // The base constructor has already set "AppList", so this must come after it.
  setClassName("AppList_portrait");
}
