/*
 * Builds the whole screen once, in the constructor, from PromoSettings, which must be filled
 * beforehand; settings changed later do not reach a list already built. Parts are looked up by
 * name in the layout, and one that is missing is left out. A tap leaves either as PARENTAL_START
 * carrying the promoted link, or through close(), which just detaches the screen: Promo watches
 * for that stage exit and then brings its banner back.
 */
#include "modules/promo/AppList.h"

#include "events/GameEvent.h"
#include "helpers/LayoutHelper.h"
#include "modules/promo/PromoSettings.h"
#include "modules/promo/appList/List.h"
#include "platform/display/Bitmap.h"
#include "platform/text/TextField.h"
#include "utils/GlobalConsts.h"
#include "utils/ProjectVars.h"

const AppList::LayoutValues AppList::LANDSCAPE{"AppListMC", List::_START_X_LANDSCAPE, List::_START_X_LANDSCAPE_WIDE,
                                               List::_SPACE_X, List::_SPACE_X_WIDE, true};

namespace {
// A container needs both switches off, since its children could still take the pointer by
// themselves. Null is accepted because the layout may lack the part.
void ignorePointer(const plat::DisplayObjectPtr& o) {
  if (!o) return;
  o->setMouseEnabled(false);
  if (auto c = std::dynamic_pointer_cast<plat::Container>(o)) c->setMouseChildren(false);
}

void html(const plat::Container& screen, const char* name, const std::string& text) {
  if (auto t = screen.child<plat::TextField>(name)) {
    t->setMouseEnabled(false);
    t->setHtmlText(text);
  }
}
}  // namespace

AppList::AppList() : AppList(LANDSCAPE) {}

AppList::AppList(const LayoutValues& values) : plat::Clip(LayoutHelper::definition(values.symbol)) {
  setClassName("AppList");
  const bool wide = !ProjectVars::tvLayout();
  gotoAndStop(wide ? 2 : 1);

  if (auto holder = child<plat::Container>("imageMC"); holder && PromoSettings::pictures.appListPromoted)
    holder->addChild(std::make_shared<plat::Bitmap>(PromoSettings::pictures.appListPromoted, true));

  auto headerBG = getChildByName("headerBG");
  ignorePointer(headerBG);
  ignorePointer(getChildByName("bg"));

  if (auto b = child<plat::Container>("promotedBtn")) {
    b->setMouseChildren(false);
    _listeners += b->on(plat::events::CLICK, [this](plat::Event& e) {
      e.stopPropagation();
      if (PromoSettings::promotedAppLink.empty()) return;  // a refused link opens nothing
      GameEvent ev(GameEvent::PARENTAL_START, PromoSettings::promotedAppLink);
      dispatch(ev);
    });
  }
  auto closeBtn = child<plat::Container>("closeBtn");
  if (closeBtn) {
    closeBtn->setMouseChildren(false);
    _listeners += closeBtn->on(plat::events::CLICK, [this](plat::Event& e) {
      e.stopPropagation();
      close();
    });
  }

  html(*this, "txtAppName", PromoSettings::promotedAppName);
  html(*this, "txtMessage", PromoSettings::promotedAppMessageAppList);
  html(*this, "txtTab", PromoSettings::promotedAppTabText);

  if (wide && values.shiftOnWide) {
    if (auto tab = getChildByName("txtTab")) tab->setX(tab->x() + WIDE_SHIFT);
    if (closeBtn) closeBtn->setX(closeBtn->x() + WIDE_SHIFT);
  }

  _grid = std::make_shared<List>(wide ? values.startXWide : values.startX, List::_START_Y, PromoSettings::apps,
                                 wide ? values.spaceXWide : values.spaceX);
  // A grid whose bottom edge lies exactly on the stage's lower edge still fits and is not made
  // scrollable.
  if (_grid->gridHeight() + _grid->y() > GlobalConsts::STAGE_HEIGHT) _grid->prepareForScrolling();
  // Directly below the header, so that it scrolls under it.
  int at = headerBG ? getChildIndex(headerBG.get()) : numChildren();
  // Inserting at the header's index pushes the header up by one: with the header at 3, the grid
  // gets 3 and the header 4. Without a header the grid goes on top.
  addChildAt(_grid, at < 0 ? numChildren() : at);
}

AppList::~AppList() = default;

void AppList::close() {
  // Promo keeps its own shared pointer to the list, so there the removal does not destroy it and a
  // later banner tap shows the same object again.
  if (auto* p = parent()) p->removeChild(this);
}
