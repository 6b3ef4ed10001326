// Rendering cost of a synthetic screen at 1280x800, against one memcpy of the frame.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/text/Fonts.h"
#include "platform/display/Picture.h"
#include "platform/display/Renderer.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"

using namespace plat;
using Clock = std::chrono::steady_clock;

namespace {
constexpr int W = 1280, H = 800;

// Takes the samples by value, so sorting leaves the caller's order alone. An even count gives the
// upper of the two middle values, so 1, 2, 3, 4 yields 3; no samples yield 0.
double medianMs(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Median time of one memcpy of a frame, in ms.
double memcpyMs() {
  // Both buffers are written when constructed, so the timed copies do not pay for first touching
  // 4,096,000 bytes of fresh memory.
  std::vector<unsigned char> a(size_t(W) * H * 4, 1), b(a.size());
  std::vector<double> t;
  for (int i = 0; i < 51; ++i) {
    auto s = Clock::now();
    std::memcpy(b.data(), a.data(), a.size());
    // Makes the copy count as observed; without these two calls the compiler could drop the
    // memcpy, since nothing reads b.
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
    t.push_back(std::chrono::duration<double, std::milli>(Clock::now() - s).count());
  }
  return medianMs(t);
}

// The shared test scene: a still background, 58 objects in `moving` that shift sideways and 2
// containers in `spinning` that turn. The stage gets every object, while the two lists pick out
// what step() changes.
struct Screen {
  std::shared_ptr<Stage> stage = std::make_shared<Stage>();
  std::vector<DisplayObjectPtr> moving;
  std::vector<DisplayObjectPtr> spinning;

  Screen() {
    Fonts::loadFolder(LUMEKO_FIXTURES_DIR "/fonts");
    stage->setSize(W, H);
    std::string err;
    // The background goes into neither list, so it stays still under everything that moves.
    auto bg = SvgDocument::fromData(
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="1280" height="800">
             <defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">
               <stop offset="0" stop-color="#7fc8f8"/><stop offset="1" stop-color="#d8f0ff"/></linearGradient></defs>
             <rect width="1280" height="800" fill="url(#g)"/>
             <path d="M0 800 L0 600 Q320 480 640 600 Q960 700 1280 560 L1280 800 Z" fill="#6bbf59"/></svg>)svg",
        err);
    stage->addChild(std::make_shared<Picture>(bg));
    auto tile = std::make_shared<BitmapData>(128, 128, true, 0xFFE05080);
    tile->fillRect({16, 16, 96, 96}, 0xC0FFFFFF);
    for (int i = 0; i < 40; ++i) {
      auto b = std::make_shared<Bitmap>(tile, true);
      // Ten to a row: i = 23 is column 3, row 2, placed at x = 380, y = 320. All 40 bitmaps share
      // one tile.
      b->setPosition(20 + (i % 10) * 120, 20 + (i / 10) * 150);
      b->setAlpha(0.6);
      stage->addChild(b);
      moving.push_back(b);
    }
    auto sun = SvgDocument::fromFile(LUMEKO_FIXTURES_DIR "/pic/sun.svg", err);
    for (int i = 0; i < 8; ++i) {
      auto p = std::make_shared<Picture>(sun, Rect{0, 0, 150, 150});
      p->setPosition(40 + i * 150, 620);
      stage->addChild(p);
      moving.push_back(p);
    }
    for (int i = 0; i < 10; ++i) {
      auto t = std::make_shared<TextField>();
      TextFormat f;
      f.font = "TestBold", f.size = 32, f.color = 0x2b2b52, f.align = TextAlign::Center;
      t->setDefaultTextFormat(f);
      t->setSize(240, 50);
      t->setText("word " + std::to_string(i));
      t->setPosition(30 + (i % 5) * 250, 520 + (i / 5) * 50);
      stage->addChild(t);
      moving.push_back(t);
    }
    auto big = std::make_shared<BitmapData>(256, 256, true, 0xFF3080E0);
    big->fillRect({64, 64, 128, 128}, 0xFFFFD040);
    for (int i = 0; i < 2; ++i) {
      auto c = std::make_shared<Container>();
      auto b = std::make_shared<Bitmap>(big, true);
      // Puts the middle of the 256-pixel image on the container's origin, so turning the container
      // spins the image about its own centre.
      b->setPosition(-128, -128);
      c->addChild(b);
      c->setPosition(400 + i * 480, 400);
      stage->addChild(c);
      spinning.push_back(c);
    }
  }

  // Odd frames move right by one pixel and even frames move back, so positions never drift however
  // long the run is. The angle is computed from the frame number, not added up: frame 10 gives 30.
  void step(int frame) {
    double dx = (frame % 2) ? 1 : -1;
    for (auto& o : moving) o->setX(o->x() + dx);
    for (auto& o : spinning) o->setRotation(frame * 3.0);
  }
};

void BM_RenderEverythingMoving(benchmark::State& state) {
  Screen s;
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
  Renderer r;
  r.render(*s.stage, target);  // first rasterisation of the vector pictures
  std::vector<double> times;
  int frame = 0;
  for (auto _ : state) {
    // Timed by hand next to the library's own timing because the counters need a median of single
    // frames. The changes made by step() are part of the measured time.
    auto t0 = Clock::now();
    s.step(++frame);
    r.renderIfDirty(*s.stage, target);
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  // Runs after the loop, so the copies stay out of the benchmark's time. The ratio relates the
  // frame cost to the memory speed of the same machine.
  double m = medianMs(times), copy = memcpyMs();
  state.counters["median_ms"] = m;
  state.counters["memcpy_ms"] = copy;
  state.counters["x_memcpy"] = m / copy;
  state.SetLabel("goal <= 6 ms");
  cairo_surface_destroy(target);
}
BENCHMARK(BM_RenderEverythingMoving)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_RenderNothingChanged(benchmark::State& state) {
  Screen s;
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
  Renderer r;
  // Draws the whole scene once before timing, so the loop meets a stage that has not changed
  // since.
  r.render(*s.stage, target);
  std::vector<double> times;
  for (auto _ : state) {
    auto t0 = Clock::now();
    bool drew = r.renderIfDirty(*s.stage, target);
    benchmark::DoNotOptimize(drew);
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  double m = medianMs(times), copy = memcpyMs();
  state.counters["median_ms"] = m;
  state.counters["memcpy_ms"] = copy;
  state.counters["x_memcpy"] = m / copy;
  state.SetLabel("goal <= 0.3 ms");
  cairo_surface_destroy(target);
}
BENCHMARK(BM_RenderNothingChanged)->Unit(benchmark::kMicrosecond);

// Round pictures turning on every frame over a still screen, as the gears of the menu and the gears
// game: each is sampled anew over the pixels its ink reaches, the rest is copied from rasters.
void BM_RenderTurningPictures(benchmark::State& state) {
  auto stage = std::make_shared<Stage>();
  stage->setSize(W, H);
  std::string err;
  auto sun = SvgDocument::fromFile(LUMEKO_FIXTURES_DIR "/pic/sun.svg", err);
  auto back = std::make_shared<Shape>();
  back->beginFill(0xE8F4FF);
  back->drawRoundRect(10, 10, W - 20, H - 20, 60);
  stage->addChild(back);
  std::vector<DisplayObjectPtr> gears;
  for (int i = 0; i < 12; ++i) {
    auto c = std::make_shared<Container>();
    // Centred on the container's origin, so the picture turns in place.
    auto p = std::make_shared<Picture>(sun, Rect{-120, -120, 240, 240});
    c->addChild(p);
    c->setPosition(160 + (i % 4) * 320, 140 + (i / 4) * 260);
    stage->addChild(c);
    gears.push_back(c);
  }
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
  Renderer r;
  // Nothing is rendered before this loop, so the first sample includes the initial drawing; over
  // many frames the median hardly feels it.
  std::vector<double> times;
  int frame = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    ++frame;
    // Neighbours turn in opposite directions at different speeds: at frame 10 even gears stand at
    // -50 and odd ones at 20.
    for (std::size_t i = 0; i < gears.size(); ++i) gears[i]->setRotation(frame * (i % 2 ? 2.0 : -5.0));
    r.renderIfDirty(*stage, target);
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  double m = medianMs(times), copy = memcpyMs();
  state.counters["median_ms"] = m;
  state.counters["x_memcpy"] = m / copy;
  cairo_surface_destroy(target);
}
BENCHMARK(BM_RenderTurningPictures)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
