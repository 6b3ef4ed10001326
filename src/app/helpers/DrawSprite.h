#pragma once
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObject.h"

// Draws a display object into a transparent picture at a quality factor.
class DrawSprite {
 public:
  DrawSprite() = delete;

  // A picture of `source` at its displayed size (its bounds times its own scale), drawn smoothed.
  // With quality > 1 it is drawn that many times larger and scaled down. A source whose displayed
  // size is below one pixel gives an empty (0 by 0) picture and draws nothing.
  static plat::BitmapDataPtr getBitmapData(const plat::DisplayObject& source, double quality = 1);

  // Draws `source` at its own scale over `dest`, its local origin at pixel (originX, originY),
  // smoothed; with quality > 1 through a picture that many times larger.
  static void drawInto(plat::BitmapData& dest, const plat::DisplayObject& source, double originX,
                       double originY, double quality = 1);
};
