/*
 * Tests the pixel store: reading and writing single pixels and byte blocks, copying, drawing a
 * display object into it, and the ink box that tells where something is visible. Colours go in and
 * out as 0xAARRGGBB, with alpha not multiplied in, whatever the store holds inside. Pictures made
 * with false as third argument are opaque. Two tests look past the pixels themselves: a change
 * must mark the stage that shows the picture, and must renew the ink box.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"

using namespace plat;

TEST(BitmapData, PixelsReadBackStraightInArgbOrder) {
  BitmapData bd(3, 2, true);
  bd.setPixel32(0, 0, 0xFF112233);
  bd.setPixel32(1, 0, 0x80FF0000);  // half-transparent red: stored premultiplied, read back straight
  bd.setPixel32(2, 1, 0x00ABCDEF);  // fully transparent reads as 0
  EXPECT_EQ(bd.getPixel32(0, 0), 0xFF112233u);
  EXPECT_EQ(bd.getPixel32(1, 0), 0x80FF0000u);
  EXPECT_EQ(bd.getPixel32(2, 1), 0u);
  EXPECT_EQ(bd.getPixel32(5, 5), 0u);  // outside

  // Four bytes a pixel in the order A, R, G, B, whatever the byte order of the machine.
  auto bytes = bd.getPixels({0, 0, 2, 1});
  EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0xFF, 0x11, 0x22, 0x33, 0x80, 0xFF, 0x00, 0x00}));

  // Row by row: the second row starts after width pixels.
  BitmapData dst(2, 2, true);
  std::vector<std::uint8_t> in{0xFF, 1, 2, 3, 0xFF, 4, 5, 6, 0xFF, 7, 8, 9, 0xFF, 10, 11, 12};
  dst.setPixels(dst.rect(), in);
  EXPECT_EQ(dst.getPixel32(0, 1), 0xFF070809u);
  EXPECT_EQ(dst.getPixels(dst.rect()), in);
}

TEST(BitmapData, OpaquePictureKeepsFullAlpha) {
  BitmapData bd(2, 2, false, 0x00FF0000);
  EXPECT_EQ(bd.getPixel32(1, 1), 0xFFFF0000u);
  // The alpha 0x10 is dropped and the colour is kept as given, not darkened by it.
  bd.setPixel32(0, 0, 0x10203040);
  EXPECT_EQ(bd.getPixel32(0, 0), 0xFF203040u);
}

TEST(BitmapData, CopyPixelsReplacesAndClips) {
  BitmapData src(4, 4, true, 0xFF00FF00);
  src.setPixel32(3, 3, 0x40000000);
  BitmapData dst(4, 4, true, 0xFFFFFFFF);
  // Source rectangle reaching past the source: only the part inside is copied, shifted alike.
  dst.copyPixels(src, {2, 2, 4, 4}, {1, 1});
  EXPECT_EQ(dst.getPixel32(0, 0), 0xFFFFFFFFu);
  // The shift is (1,1) - (2,2) = (-1,-1), so source pixel (3,3), the last one inside, lands on
  // (2,2).
  EXPECT_EQ(dst.getPixel32(1, 1), 0xFF00FF00u);
  EXPECT_EQ(dst.getPixel32(2, 2), 0x40000000u);  // replaced, not blended over white
  EXPECT_EQ(dst.getPixel32(3, 3), 0xFFFFFFFFu);  // beyond the source's edge
  // Overlapping copy within one picture.
  BitmapData self(3, 1, true);
  self.setPixel32(0, 0, 0xFF000001), self.setPixel32(1, 0, 0xFF000002), self.setPixel32(2, 0, 0xFF000003);
  // Source and target overlap by one pixel. A plain copy from left to right would read pixel 1
  // after overwriting it and give 1, 1, 1; the right result is 1, 1, 2.
  self.copyPixels(self, {0, 0, 2, 1}, {1, 0});
  EXPECT_EQ(self.getPixels(self.rect()),
            (std::vector<std::uint8_t>{0xFF, 0, 0, 1, 0xFF, 0, 0, 1, 0xFF, 0, 0, 2}));
}

TEST(BitmapData, DrawIgnoresTheSourcesOwnPlacementAndUsesTheMatrix) {
  auto s = std::make_shared<Shape>();
  s->beginFill(0x0000FF);
  s->drawRect(0, 0, 2, 2);
  s->setPosition(100, 100);  // not applied by draw
  s->setAlpha(0.2);
  BitmapData bd(6, 6, true);
  // Scaling comes first and the shift second: the 2 x 2 square grows to 3 x 3 and then covers 3 to
  // 6 on both axes. The other order would shift by 4.5.
  bd.draw(*s, Matrix::translation(3, 3) * Matrix::scaling(1.5, 1.5));
  EXPECT_EQ(bd.getPixel32(2, 2), 0u);
  EXPECT_EQ(bd.getPixel32(3, 3), 0xFF0000FFu);  // 3..6 after the matrix, drawn opaque
  EXPECT_EQ(bd.getPixel32(5, 5), 0xFF0000FFu);
  // After dispose() the picture has no size, and reads count as outside it.
  bd.dispose();
  EXPECT_EQ(bd.width(), 0);
  EXPECT_EQ(bd.getPixel32(4, 4), 0u);
}

TEST(BitmapData, ChangingPixelsOfAShownPictureMarksTheStage) {
  auto stage = std::make_shared<Stage>();
  auto bd = std::make_shared<BitmapData>(2, 2);
  auto bmp = std::make_shared<Bitmap>(bd);
  stage->addChild(bmp);
  // Adding the child may have marked the stage already, so the mark is cleared to see the pixel
  // change alone.
  stage->clearDirty();
  bd->setPixel32(0, 0, 0xFFFFFFFF);
  EXPECT_TRUE(stage->dirty());
}

TEST(BitmapData, InkIsWhereThePixelsAreNotTransparentAndFollowsTheirChanges) {
  BitmapData bd(10, 10, true);
  EXPECT_TRUE(bd.ink().empty());
  bd.setPixel32(2, 3, 0x01000000);  // faint still counts
  const auto& k = bd.ink();
  EXPECT_EQ(k.x0, 2);
  EXPECT_EQ(k.y0, 3);
  // x1 and y1 lie one past the last inked pixel, so the single pixel at (2,3) gives the box 2..3
  // by 3..4.
  EXPECT_EQ(k.x1, 3);
  EXPECT_EQ(k.y1, 4);
  // Measured from the centre (5,5) to the pixel's corner (2,3), which is 3 across and 2 down.
  EXPECT_DOUBLE_EQ(bd.ink().radius, std::hypot(3.0, 2.0)) << "the pixel's corner farthest from the centre";
  bd.fillRect({0, 9, 10, 1}, 0xFF00FF00);
  EXPECT_EQ(bd.ink().y1, 10) << "a change is seen";
  // The new row reaches the picture's lower corners, such as (0,10), 5 away on both axes.
  EXPECT_DOUBLE_EQ(bd.ink().radius, std::hypot(5.0, 5.0));
  bd.fillRect(bd.rect(), 0);
  EXPECT_TRUE(bd.ink().empty());
}
