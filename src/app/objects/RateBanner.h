#pragma once
#include <vector>

#include "platform/display/Clip.h"
#include "platform/core/EventDispatcher.h"

// The full-screen rating prompt. A tap on it asks for the rating link through the parental gate
// ("parentalStart" with GlobalConsts::RATE_LINK); its `no_btn` sends "showRateBanner" with false.
// In the wide layout it plays its "anim_" clips while shown; its "bmp_" children are drawn once into
// bitmaps at screen resolution.
class RateBanner : public plat::Clip {
 public:
  RateBanner();
  ~RateBanner() override;

 private:
  std::vector<plat::ClipPtr> _anims;
  plat::Connection _addedListener, _removedListener;
  plat::Connections _listeners;

  void added();
  void uklid();
  void bannerClick(plat::Event& e);
  void noClick(plat::Event& e);
  void replaceByBitmap(const plat::DisplayObjectPtr& child);
};
