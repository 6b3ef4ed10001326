// One second of the main menu at rest (wheels turning, belt moving, belt sound looping) at the
// app's 20 frames a second, rendering included, in both layouts. Goal: at most 10 % of one core,
// that is at most 100 ms of CPU time per second of menu (process CPU time, worker threads too).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>
#include <string>

#include "platform/display/Layouts.h"
#include "platform/display/Renderer.h"
#include "platform/time/Runtime.h"
#include "platform/display/Stage.h"
#include "platform/core/Trace.h"
#include "scenes/Menu.h"
#include "utils/GlobalConsts.h"
#include "utils/MyContainer.h"
#include "utils/ProjectVars.h"
#include "utils/SceneRegistry.h"

using namespace plat;

namespace {

void menuSecond(benchmark::State& state, const char* cls, int w, int h) {
  setTraceSink([](const std::string&) {});
  Runtime rt(std::make_unique<ManualClock>());
  ProjectVars::SND_DIR = LUMEKO_ASSETS_DIR "/snd/";
  ProjectVars::prvniSpusteni = false;  // a later visit: no greeting
  MyContainer::predchoziScena = "";
  Layouts::clear();
  Layouts::loadFolder(LUMEKO_ASSETS_DIR "/layouts");
  rt.stage().setSize(w, h);
  rt.setFrameRate(GlobalConsts::DEFAULT_FPS);
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  Renderer renderer;
  int renders = 0;
  rt.setRenderer([&](Stage& s) {
    renderer.render(s, target);
    ++renders;
  });
  auto menu = SceneRegistry::create(std::string("norvane.scenes.") + cls);
  if (!menu) {
    state.SkipWithError("no menu class");
    return;
  }
  rt.stage().addChild(menu);
  rt.advance(2000);  // pictures rasterised, sounds decoded
  renders = 0;
  for (auto _ : state) rt.advance(1000);
  state.counters["renders_per_s"] = benchmark::Counter(renders, benchmark::Counter::kAvgIterations);
  state.SetLabel("goal: CPU <= 100 ms per iteration (10 % of a core)");
  rt.stage().removeChild(menu);
  menu.reset();
  cairo_surface_destroy(target);
  Layouts::clear();
  setTraceSink(nullptr);
}

void BM_MenuSecond_Wide(benchmark::State& state) {
  menuSecond(state, "Menu", 1280, 800);
}
void BM_MenuSecond_TV(benchmark::State& state) {
  menuSecond(state, "Menu_TV", 1024, 768);
}

}  // namespace

BENCHMARK(BM_MenuSecond_Wide)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(3);
BENCHMARK(BM_MenuSecond_TV)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->MinTime(3);

BENCHMARK_MAIN();
