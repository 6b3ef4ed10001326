/*
 * Builds small PNG, JPEG and SVG pictures in memory and checks what the decoders make of them. A
 * successful result tests true and carries a bitmap, which is then sampled pixel by pixel as
 * 0xAARRGGBB; a refused picture leaves the bitmap empty and puts the reason in the error text. The
 * refusals cover size limits, scan counts and damaged data.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "TestPictures.h"
#include "platform/display/Image.h"

using namespace plat;

namespace {
// A PNG that claims a size in its header (the pixel data is never reached).
std::string pngHeaderOnly(std::uint32_t w, std::uint32_t h) {
  return kPngSignature + pngChunk("IHDR", pngHeader(w, h));
}

}  // namespace

TEST(Image, PngRoundTripKeepsStraightColours) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 3, 2);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgba(cr, 1, 0, 0, 0.5);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  auto r = decodeImage(pngOf(s));
  cairo_surface_destroy(s);
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.bitmap->width(), 3);
  EXPECT_EQ(r.bitmap->height(), 2);
  auto p = r.bitmap->getPixel32(2, 1);
  // Half of 255 is 127.5, so the stored alpha may round to 127 or 128.
  EXPECT_NEAR(int(p >> 24), 128, 1);
  // Cairo holds this colour premultiplied, with red near 0x80; reading 0xFF shows that the alpha
  // was divided out again.
  EXPECT_EQ(p & 0xFFFFFF, 0xFF0000u);
}

TEST(Image, JpegDecodes) {
  auto r = decodeImage(jpegOf(8, 8, 0, 0, 255));
  ASSERT_TRUE(r) << r.error;
  auto p = r.bitmap->getPixel32(4, 4);
  EXPECT_EQ(p >> 24, 0xFFu);
  // JPEG is lossy, so the blue is checked against bounds rather than for equality.
  EXPECT_LT(int(p >> 16 & 255), 10);
  EXPECT_GT(int(p & 255), 245);
}

// Every scan is another pass over the whole picture: beyond kMaxJpegScans the decoding stops.
TEST(Image, JpegOfTooManyScansIsRefused) {
  struct Case {
    int scans;
    bool decoded;
  };
  const Case cases[] = {{10, true}, {kMaxJpegScans, true}, {kMaxJpegScans + 1, false}, {200000, false}};
  for (auto& c : cases) {
    auto r = decodeImage(jpegOfScans(16, 16, c.scans));
    EXPECT_EQ(bool(r), c.decoded) << c.scans << " scans: " << r.error;
    if (!c.decoded) {
      EXPECT_EQ(r.error, "JPEG: more than " + std::to_string(kMaxJpegScans) + " scans");
    } else {
      EXPECT_EQ(r.bitmap->width(), 16);
    }
  }
}

TEST(Image, RefusesOversizeAndBrokenPicturesWithAReason) {
  // 9000 x 10 breaks the side limit though its area is small; 5000 x 4000 keeps both sides under
  // 8192 but needs 80,000,000 bytes at four per pixel, above 67,108,864.
  struct Case {
    std::string bytes, errorPart;
  } cases[] = {
      {pngHeaderOnly(9000, 10), "8192 pixels a side"},
      {pngHeaderOnly(5000, 4000), "64 MiB"},  // 80 MB decoded
      {pngHeaderOnly(10, 10), "PNG"},         // header only: truncated
      {"GIF89a....", "not a PNG or JPEG"},
      {jpegOf(8, 8, 1, 2, 3).substr(0, 40), "JPEG"},
  };
  for (auto& c : cases) {
    auto r = decodeImage(c.bytes);
    EXPECT_FALSE(r.bitmap);
    EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
  }
  auto f = loadImageFile("/nonexistent/x.png");
  EXPECT_NE(f.error.find("/nonexistent/x.png"), std::string::npos);
}

TEST(Image, SvgRendersAtScale) {
  std::string svg =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="20"><rect width="10" height="20" fill="#00ff00"/></svg>)";
  auto r = decodeSvg(svg, 2);
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.bitmap->width(), 20);
  EXPECT_EQ(r.bitmap->height(), 40);
  // The point (10, 30) lies outside the unscaled 10 x 20 picture, so green here shows that the
  // drawing grew along with the bitmap.
  EXPECT_EQ(r.bitmap->getPixel32(10, 30), 0xFF00FF00u);
  EXPECT_FALSE(decodeSvg(svg, 1000));  // 10000 pixels wide: refused
  EXPECT_FALSE(decodeSvg("<svg", 1));
}
