#pragma once
#include <memory>

#include "platform/display/Bitmap.h"
#include "platform/display/Container.h"
#include "platform/display/DisplayObject.h"

namespace plat {
class Clip;
}

// Drawing and clip helpers shared by scenes and objects.
class DisplayHelper {
 public:
  DisplayHelper() = delete;

  // A new bitmap of kont at screen resolution (GlobalConsts::SCALE_X/Y), shown at kont's logical
  // size and place. kont is left as it was; the bitmap is not added anywhere.
  static plat::BitmapPtr addBitmap(plat::DisplayObject& kont, int quality = 1);
  // As addBitmap, cut to the rectangle _x, _y, _width, _height (logical units from kont's origin);
  // where kont does not reach, the cut is white. The bitmap lies where the cut's content is.
  static plat::BitmapPtr addCroppedBitmap(plat::DisplayObject& kont, int _x, int _y, int _width, int _height,
                                          int quality = 1);
  // Frees the bitmap's pixels and detaches them from it.
  static void destroyBitmap(const plat::BitmapPtr& bmp);

  // Step the clip one frame per app frame to its last frame (or back to frame 1), then send
  // GameEvent::ANIM_COMPLETE on it. A new call cancels a stepping of the same clip; a clip that
  // leaves the view ends its stepping without a notice.
  static void playToEnd(const std::shared_ptr<plat::Clip>& clip);
  static void playReverseToStart(const std::shared_ptr<plat::Clip>& clip);
  // Cancels a stepping of the clip and stops it where it stands; no notice.
  static void stopAndRemoveListeners(const std::shared_ptr<plat::Clip>& clip);
  // Whether the clip is being stepped (tests, diagnostics).
  static bool isStepping(const plat::Clip* clip);

  // Stops target and every clip nested in it at `frame` (where each stands when frame <= 0).
  static void massStop(const plat::DisplayObjectPtr& target, int frame = 1);
  // Plays target and every clip nested in it.
  static void massPlay(const plat::DisplayObjectPtr& target);
  // Puts the child above its siblings; nothing when it has no parent.
  static void moveToTop(const plat::DisplayObjectPtr& child);
  // The largest size with the object's aspect ratio (or the container's) that fits the box; it
  // enlarges as well as shrinks. Nothing happens for a size of zero.
  static void proportionalScaleTo(plat::DisplayObject& object, double maxWidth, double maxHeight,
                                  const plat::DisplayObject* container = nullptr);

 private:
  static void step(const std::shared_ptr<plat::Clip>& clip, int direction);
};
