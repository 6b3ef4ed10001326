#pragma once
#include <memory>

#include "platform/core/Geometry.h"
#include "platform/display/Container.h"
#include "platform/core/EventDispatcher.h"

// The full-screen banner: the picture of the running layout over the whole stage, with two
// invisible tap areas. The try area asks for the promoted app's link through the parental gate;
// the skip area, which lies above the try area where the two overlap, removes the banner from its
// parent.
class FullBanner : public plat::Container {
 public:
  // The smallest skip area, so that the banner can always be closed.
  static constexpr double MIN_SKIP_SIZE = 64;

  // Reads PromoSettings: the picture, the link and the two areas.
  FullBanner();
  ~FullBanner() override;

  // An area inside the logical stage; a skip area is at least MIN_SKIP_SIZE on each side.
  static plat::Rect fitArea(plat::Rect r, bool skip);

  // For tests and the tree dump.
  const plat::DisplayObjectPtr& tryArea() const { return _try; }
  const plat::DisplayObjectPtr& skipArea() const { return _skip; }

 private:
  plat::DisplayObjectPtr _try, _skip;
  plat::Connections _listeners;
};
