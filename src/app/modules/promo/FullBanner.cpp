/*
 * Puts the picture, if there is one, under two transparent shapes whose rectangles are first
 * forced inside the stage. A tap on either shape is consumed there: one dispatches the parental
 * request from this banner, the other takes the banner out of its parent. PromoSettings must be
 * filled before construction, because the picture and both rectangles are read just once.
 */
#include "modules/promo/FullBanner.h"

#include <algorithm>

#include "events/GameEvent.h"
#include "modules/promo/PromoSettings.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "utils/GlobalConsts.h"

namespace {
plat::DisplayObjectPtr area(const plat::Rect& r, const char* name) {
  auto s = std::make_shared<plat::Shape>();
  s->setName(name);
  s->beginFill(0xFFFFFF, 0);
  s->drawRect(0, 0, r.width, r.height);
  s->endFill();
  s->setPosition(r.x, r.y);
  return s;
}
}  // namespace

plat::Rect FullBanner::fitArea(plat::Rect r, bool skip) {
  const double sw = GlobalConsts::STAGE_WIDTH, sh = GlobalConsts::STAGE_HEIGHT;
  if (skip) {
    r.width = std::max(r.width, MIN_SKIP_SIZE);
    r.height = std::max(r.height, MIN_SKIP_SIZE);
  }
  // Sizes come before positions because the limits of x and y depend on them: a skip area 20 wide,
  // starting 10 from the right edge, grows to 64 and then moves to x = sw - 64.
  r.width = std::clamp(r.width, 0.0, sw);
  r.height = std::clamp(r.height, 0.0, sh);
  r.x = std::clamp(r.x, 0.0, sw - r.width);
  r.y = std::clamp(r.y, 0.0, sh - r.height);
  return r;
}

FullBanner::FullBanner() {
  setClassName("FullBanner");
  if (PromoSettings::pictures.fullBanner)
    addChild(std::make_shared<plat::Bitmap>(PromoSettings::pictures.fullBanner, true));
  _try = addChild(area(fitArea(PromoSettings::fullBannerTryBtnRect, false), "tryArea"));
  _skip = addChild(area(fitArea(PromoSettings::fullBannerSkipBtnRect, true), "skipArea"));
  _listeners += _try->on(plat::events::CLICK, [this](plat::Event& e) {
    e.stopPropagation();
    if (PromoSettings::promotedAppLink.empty()) return;  // a refused link opens nothing
    GameEvent ev(GameEvent::PARENTAL_START, PromoSettings::promotedAppLink);
    dispatch(ev);
  });
  _listeners += _skip->on(plat::events::CLICK, [this](plat::Event& e) {
    e.stopPropagation();
    if (auto* p = parent()) p->removeChild(this);
  });
}

FullBanner::~FullBanner() = default;
