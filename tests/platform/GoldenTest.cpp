/*
 * Draws two fixture symbols at fixed sizes, loads the stored picture for each and compares the two
 * pixel by pixel within a tolerance. In update mode the fresh drawing is written first and then
 * goes through the same comparison.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "FreshLayouts.h"
#include "platform/text/Fonts.h"
#include "platform/display/Image.h"
#include "platform/runner/LayoutPreview.h"
#include "platform/display/Layouts.h"
#include "platform/display/Renderer.h"

using namespace plat;

// Renders fixture symbols like the app's screen and compares them with committed pictures.
// LUMEKO_UPDATE_GOLDENS=1 writes the pictures anew (look at them before committing).
TEST(Golden, FixtureScreensMatch) {
  ASSERT_TRUE(Fonts::loadFolder(LUMEKO_FIXTURES_DIR "/fonts"));
  FreshLayouts layouts;
  ASSERT_TRUE(Layouts::loadFolder(LUMEKO_FIXTURES_DIR "/layouts"));
  struct Case {
    const char* symbol;
    int frame, w, h;
    const char* file;
  } cases[] = {{"Fixture", 5, 1280, 800, "fixture-1280x800.png"},
               {"Fixture_TV", 1, 1024, 768, "fixture-1024x768.png"}};
  // Any value of the variable turns updating on, even 0, since just its presence is tested.
  bool update = std::getenv("LUMEKO_UPDATE_GOLDENS") != nullptr;
  for (auto& c : cases) {
    std::string path = std::string(LUMEKO_FIXTURES_DIR "/golden/") + c.file;
    cairo_surface_t* s = LayoutPreview::render(c.symbol, c.frame, c.w, c.h);
    ASSERT_TRUE(s);
    if (update) {
      std::filesystem::create_directories(LUMEKO_FIXTURES_DIR "/golden");
      ASSERT_TRUE(writePng(s, path));
    }
    auto shot = BitmapData::adopt(s);
    auto golden = loadImageFile(path);
    ASSERT_TRUE(golden) << golden.error;
    // The loop below uses one index for both pixel buffers, so unequal sizes must end the test
    // here.
    ASSERT_EQ(golden.bitmap->width(), c.w);
    ASSERT_EQ(golden.bitmap->height(), c.h);
    // Small differences of anti-aliasing and glyph rendering are allowed, not a changed picture.
    auto a = shot->getPixels(shot->rect()), b = golden.bitmap->getPixels(golden.bitmap->rect());
    size_t differing = 0;
    double total = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
      int worst = 0;
      for (int k = 0; k < 4; ++k) worst = std::max(worst, std::abs(int(a[i + k]) - int(b[i + k])));
      total += worst;
      if (worst > 24) ++differing;
    }
    size_t pixels = a.size() / 4;
    // At 1280 x 800 there are 1,024,000 pixels, so at most 3,071 may be off by more than 24 in
    // their worst channel. The mean below also catches a faint change spread over the whole
    // picture.
    EXPECT_LT(double(differing) / pixels, 0.003) << c.file << ": " << differing << " pixels differ";
    EXPECT_LT(total / pixels, 1.0) << c.file;
  }
}
