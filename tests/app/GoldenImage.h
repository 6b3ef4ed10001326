#pragma once
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/display/BitmapData.h"
#include "platform/display/Image.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"

// The stage drawn at w x h compared with the committed picture tests/fixtures/golden/NAME-WxH.png.
// Small differences of anti-aliasing are allowed, not a changed picture. LUMEKO_UPDATE_GOLDENS=1
// writes the pictures anew (look at them first). Use with ASSERT_NO_FATAL_FAILURE.
inline void expectGoldenImage(plat::Stage& stage, const std::string& name, int w, int h) {
  stage.setSize(w, h);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  plat::Renderer().render(stage, s);
  const std::string path = std::string(LUMEKO_FIXTURES_DIR "/golden/") + name + "-" + std::to_string(w) + "x" +
                           std::to_string(h) + ".png";
  auto shot = plat::BitmapData::adopt(s);
  if (std::getenv("LUMEKO_UPDATE_GOLDENS")) {
    std::filesystem::create_directories(LUMEKO_FIXTURES_DIR "/golden");
    ASSERT_TRUE(plat::writePng(shot->surface(), path));
  }
  auto golden = plat::loadImageFile(path);
  ASSERT_TRUE(golden) << golden.error;
  ASSERT_EQ(golden.bitmap->width(), w);
  ASSERT_EQ(golden.bitmap->height(), h);
  auto a = shot->getPixels(shot->rect()), b = golden.bitmap->getPixels(golden.bitmap->rect());
  ASSERT_EQ(a.size(), b.size());
  std::size_t differing = 0;
  double total = 0;
  for (std::size_t i = 0; i < a.size(); i += 4) {
    int worst = 0;
    for (int k = 0; k < 4; ++k) worst = std::max(worst, std::abs(int(a[i + k]) - int(b[i + k])));
    total += worst;
    if (worst > 24) ++differing;
  }
  const std::size_t pixels = a.size() / 4;
  EXPECT_LT(double(differing) / pixels, 0.003) << path << ": " << differing << " pixels differ";
  EXPECT_LT(total / pixels, 1.0) << path;
}
