/*
 * Renders a display object into pixel data at its own scale. getBitmapData sizes a canvas from the
 * source's bounds and shifts the origin so the bounds' corner lands at pixel (0, 0); drawInto does
 * the drawing, directly at quality 1 and otherwise through an intermediate picture.
 */
#include "helpers/DrawSprite.h"

#include <cmath>

#include "platform/display/Bitmap.h"

plat::BitmapDataPtr DrawSprite::getBitmapData(const plat::DisplayObject& source, double quality) {
  plat::Rect r = source.localBounds();
  double sx = source.scaleX(), sy = source.scaleY();
  int w = static_cast<int>(std::floor(r.width * sx)), h = static_cast<int>(std::floor(r.height * sy));
  if (!(w > 0 && h > 0 && quality > 0)) return std::make_shared<plat::BitmapData>(0, 0, true);
  auto canvas = std::make_shared<plat::BitmapData>(w, h, true, 0);
  // A point p of source lands at ((p.x - r.x) * sx, (p.y - r.y) * sy).
  drawInto(*canvas, source, -r.x * sx, -r.y * sy, quality);
  return canvas;
}

void DrawSprite::drawInto(plat::BitmapData& dest, const plat::DisplayObject& source, double originX,
                          double originY, double quality) {
  if (dest.width() <= 0 || dest.height() <= 0 || !(quality > 0)) return;
  // The right-hand matrix applies first, so the origin is in destination pixels and is not scaled
  // by the source.
  plat::Matrix m =
      plat::Matrix::translation(originX, originY) * plat::Matrix::scaling(source.scaleX(), source.scaleY());
  if (quality == 1) {
    dest.draw(source, m, true);
    return;
  }
  // Drawn large, then scaled down.
  int bw = static_cast<int>(std::floor(dest.width() * quality));
  int bh = static_cast<int>(std::floor(dest.height() * quality));
  auto big = std::make_shared<plat::BitmapData>(bw, bh, true, 0);
  // Quality scales the origin as well: with quality 2, an origin at 10 is drawn at 20 and returns
  // to 10 in the final draw.
  big->draw(source, plat::Matrix::scaling(quality, quality) * m, true);
  auto pic = std::make_shared<plat::Bitmap>(big, true);
  dest.draw(*pic, plat::Matrix::scaling(1 / quality, 1 / quality), true);
}
