// The renderer's dirty regions over a run of the real app through every screen: after every render
// the picture drawn by redrawing only what changed equals a full redraw, pixel for pixel.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../platform/TempDir.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"
#include "platform/display/TreeDump.h"
#include "platform/runner/RunOptions.h"
#include "platform/runner/Runner.h"
#include "platform/runner/Services.h"
#include "platform/time/Runtime.h"

namespace {

// Every screen with what moves on it: drags, sliders, scrolling, a name typed, deleted and the
// caret shown and hidden, a game begun, the gate.
const char* kScript = R"(wait 9500
frames 20
event loadScene GameSelect
wait 1500
press 200 700
move 260 700
move 330 700
release 330 700
wait 800
event loadScene Players
wait 1500
press 640 400
move 560 400
move 420 400
release 420 400
wait 1500
tap 700 400
wait 1500
tapname btn_dale
wait 600
tapname jmeno
frames 3
key 8
frames 3
key 8
key 8
frames 3
type Mi
frames 3
type WWWWWWWWWW
frames 3
tap 1000 320
frames 3
tapname jmeno
frames 3
event loadScene WordMachine
wait 6000
tap 400 400
wait 1500
event loadScene Gears
wait 3000
press 150 650
move 300 500
move 500 350
release 500 350
wait 1500
event loadScene Records
wait 1500
press 640 420
move 640 300
release 640 300
press 640 420
move 400 420
release 400 420
wait 1500
event loadScene Info
wait 1000
press 640 500
move 640 350
move 640 200
release 640 200
wait 1500
event loadScene Sett
wait 1500
press 150 250
move 250 250
release 250 250
wait 800
event parentalStart https://example.com/
wait 1500
tap 300 500
wait 1000
event loadScene Menu
wait 2000
)";

// The parameter is a screen size as "WIDTHxHEIGHT". The test parses it and the suite also uses it
// as the test's name, so it may hold only letters, digits and underscores.
class DirtyRegionRun : public ::testing::TestWithParam<const char*> {};

TEST_P(DirtyRegionRun, DrawsExactlyWhatAFullRedrawDraws) {
  TempDir dir;
  const std::string script = dir.path() + "run.txt";
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the runner is given its path.
  std::ofstream(script) << kScript;
  plat::RunOptions o;
  const std::string size = GetParam();
  // stoi stops at the first non-digit: "1280x800" gives 1280 here, and the part after the 'x'
  // gives 800 below.
  o.width = std::stoi(size);
  o.height = std::stoi(size.substr(size.find('x') + 1));
  o.headless = true;
  o.script = script;
  o.assetsDir = LUMEKO_ASSETS_DIR;
  o.dataDir = dir.path() + "data";
  o.os = "Linux 6.1.0-18-amd64";
  o.seed = 7;
  plat::Runner runner(o);
  ASSERT_TRUE(runner.open());
  plat::Services::start(plat::RunOptions::current(), LUMEKO_ASSETS_DIR);

  // Each renderer keeps to its own surface for the whole run. A partial redraw relies on the
  // pixels left by the renders before it, so a stale area stays visible in a until something
  // redraws it, while b is drawn afresh.
  plat::Renderer regions, full;
  full.setDirtyRegions(false);
  cairo_surface_t* a = nullptr;
  cairo_surface_t* b = nullptr;
  int renders = 0, partial = 0, differing = 0, firstDiffering = -1, worstLevel = 0, differingChannels = 0;
  std::int64_t drawn = 0, screens = 0;
  runner.runtime().setRenderer([&](plat::Stage& s) {
    const int w = s.stageWidth(), h = s.stageHeight();
    // The surfaces are created and destroyed as a pair, so testing a covers b too.
    if (!a || cairo_image_surface_get_width(a) != w || cairo_image_surface_get_height(a) != h) {
      if (a) cairo_surface_destroy(a), cairo_surface_destroy(b);
      a = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
      b = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    }
    regions.render(s, a);
    full.render(s, b);
    // Cairo requires a flush before the pixel memory is read directly.
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    ++renders;
    drawn += regions.lastDrawnArea();
    // Widened before multiplying and summed in 64 bits: at 1280x800 a render adds 1,024,000, which
    // would pass the 32-bit limit after 2097 renders.
    screens += std::int64_t(w) * h;
    if (regions.lastDrawnArea() < std::int64_t(w) * h) ++partial;
    const int stride = cairo_image_surface_get_stride(a);
    const unsigned char* pa = cairo_image_surface_get_data(a);
    const unsigned char* pb = cairo_image_surface_get_data(b);
    // The cheap whole-buffer comparison comes first; the byte loops run only for a render that
    // differs.
    if (std::memcmp(pa, pb, std::size_t(stride) * h) != 0) {
      for (std::size_t i = 0; i < std::size_t(stride) * h; ++i)
        if (pa[i] != pb[i]) {
          ++differingChannels;
          worstLevel = std::max(worstLevel, std::abs(int(pa[i]) - int(pb[i])));
        }
      // Only the first differing render is reported in detail, so later ones don't overwrite its
      // files. Its number counts from 1, as renders is already incremented.
      if (firstDiffering < 0) {
        firstDiffering = renders;
        // The box starts inside out, so the first differing pixel sets all four edges, which are
        // inclusive. Only bytes 0 to 2 of each pixel are looked at, so n can be lower than this
        // render's share of differingChannels, which counts all four.
        int x0 = w, y0 = h, x1 = -1, y1 = -1, n = 0, worst = 0;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            for (int k = 0; k < 3; ++k) {
              int d = std::abs(int(pa[y * stride + 4 * x + k]) - int(pb[y * stride + 4 * x + k]));
              if (!d) continue;
              x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
              ++n, worst = std::max(worst, d);
            }
        std::ostringstream rects;
        for (auto& r : regions.lastDrawnRects()) rects << " " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        std::printf("render %d differs: %d channels, at most %d, within %d,%d..%d,%d; redrawn:%s\n", renders, n,
                    worst, x0, y0, x1, y1, rects.str().c_str());
        plat::TreeDump::write(s, (std::filesystem::path(LUMEKO_SOURCE_DIR) / "build" / "regions-differ.json").string());
        plat::writePng(a, (std::filesystem::path(LUMEKO_SOURCE_DIR) / "build" / "regions-differ-a.png").string());
        plat::writePng(b, (std::filesystem::path(LUMEKO_SOURCE_DIR) / "build" / "regions-differ-b.png").string());
      }
      ++differing;
    }
  });
  EXPECT_EQ(runner.run(), 0);
  plat::Services::stop();
  // The callback holds references to locals declared after runner, which therefore outlives them.
  // It is detached before the surfaces it draws into are destroyed.
  runner.runtime().setRenderer(nullptr);
  if (a) cairo_surface_destroy(a), cairo_surface_destroy(b);
  EXPECT_EQ(differingChannels, 0) << differing << " renders differ, the first is render " << firstDiffering
                                  << ", by at most " << worstLevel;
  // Guards against an empty pass: a run that hardly rendered would show no differences either.
  EXPECT_GT(renders, 200);
  // A renderer that redrew everything each time would also match pixel for pixel, so partial draws
  // must be the majority: of 301 renders, at least 151.
  EXPECT_GT(partial, renders / 2) << "most renders draw part of the screen";
  std::printf("%d renders, %d partial, %.1f %% of the screens' pixels drawn\n", renders, partial,
              100.0 * double(drawn) / double(screens));
}

INSTANTIATE_TEST_SUITE_P(Screens, DirtyRegionRun, ::testing::Values("1280x800", "1024x768"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
