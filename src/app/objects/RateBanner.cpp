/*
 * Builds the prompt from its layout and ties its behaviour to entering and leaving the view:
 * added() connects the click listeners and plays the clips in _anims, uklid() undoes both, so
 * showing the banner again does not double a listener. Both click handlers play the button sound
 * and then dispatch their event; neither removes the banner itself.
 */
#include "objects/RateBanner.h"

#include "events/GameEvent.h"
#include "events/PurchaseEvent.h"
#include "helpers/DisplayHelper.h"
#include "platform/display/Layouts.h"
#include "utils/GlobalConsts.h"
#include "utils/ProjectVars.h"
#include "utils/SceneRegistry.h"
#include "utils/SoundManager.h"

namespace {
const char* kSymbol = "RateBanner";

void playButtonSound() {
  SoundManager::getInstance().playSound(ProjectVars::BUTTON_SOUND, false, false, ProjectVars::efekty);
}

const SceneRegistry::Registrar reg(kSymbol, SceneRegistry::make<RateBanner>());
}  // namespace

RateBanner::RateBanner() : plat::Clip(plat::Layouts::definition(kSymbol)) {
  setClassName(kSymbol);
  gotoAndStop(1);
  const bool tv = ProjectVars::tvLayout();
  if (tv) setX(x() - GlobalConsts::WIDESCREEN_DELTA);
  // Only collected in the loop: replaceByBitmap() removes and adds children, which would disturb
  // the walk over children().
  std::vector<plat::DisplayObjectPtr> bitmaps;
  for (auto& ch : children()) {
    if (!tv && ch->name().find("anim_") != std::string::npos)
      if (auto clip = std::dynamic_pointer_cast<plat::Clip>(ch)) {
        DisplayHelper::massStop(clip, 0);
        _anims.push_back(clip);
      }
    if (ch->name().find("bmp_") != std::string::npos) bitmaps.push_back(ch);
  }
  for (auto& b : bitmaps) replaceByBitmap(b);
  _addedListener = onStageEntry([this] { added(); });
  _removedListener = onStageExit([this] { uklid(); });
}

RateBanner::~RateBanner() = default;

void RateBanner::replaceByBitmap(const plat::DisplayObjectPtr& child) {
  auto bmp = DisplayHelper::addBitmap(*child);
  if (!bmp) return;
  bmp->setName(child->name());
  // Read before the removal, so that the bitmap takes the child's place in the drawing order.
  int index = getChildIndex(child.get());
  removeChild(child);
  addChildAt(bmp, index);
}

void RateBanner::added() {
  _listeners += on(plat::events::CLICK, [this](plat::Event& e) { bannerClick(e); });
  if (auto no = child<plat::Container>("no_btn")) {
    no->setMouseChildren(false);
    _listeners += no->on(plat::events::CLICK, [this](plat::Event& e) { noClick(e); });
  }
  for (auto& a : _anims) DisplayHelper::massPlay(a);
}

void RateBanner::uklid() {
  _listeners.clear();
  for (auto& a : _anims) DisplayHelper::massStop(a, 0);
}

void RateBanner::bannerClick(plat::Event& e) {
  e.stopPropagation();
  playButtonSound();
  GameEvent ev(GameEvent::PARENTAL_START, GlobalConsts::RATE_LINK);
  dispatch(ev);
}

void RateBanner::noClick(plat::Event& e) {
  // no_btn lies inside the banner, so without this the click would bubble on to bannerClick() and
  // ask for the parental gate too.
  e.stopPropagation();
  playButtonSound();
  PurchaseEvent ev(PurchaseEvent::SHOW_RATE_BANNER, false);
  dispatch(ev);
}
