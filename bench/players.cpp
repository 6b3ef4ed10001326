// One drag move on the players carousel, drawn at once as after every pointer move, with every
// slot holding a player (nine avatar pictures). A step of 47 pixels recycles a card every eighth
// move; a step of one pitch (376) recycles on every move. Goal: both at most 15 ms per move, so a
// drag stays within a frame at 30 frames a second and its length does not change the cost.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/store/Files.h"
#include "platform/text/Fonts.h"
#include "platform/input/Input.h"
#include "platform/display/Layouts.h"
#include "platform/display/Renderer.h"
#include "platform/time/Runtime.h"
#include "platform/display/Stage.h"
#include "platform/store/Store.h"
#include "platform/core/Trace.h"
#include "utils/AvatarManager.h"
#include "utils/GlobalConsts.h"
#include "utils/GlobalSettings.h"
#include "utils/ProfileManager.h"
#include "utils/ProjectVars.h"
#include "utils/SOManager.h"
#include "utils/SceneRegistry.h"

using namespace plat;

namespace {

void dragMove(benchmark::State& state, int step) {
  setTraceSink([](const std::string&) {});
  const auto dir = std::filesystem::temp_directory_path() / ("lumeko_bench_players_" + std::to_string(step));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  Runtime rt(std::make_unique<ManualClock>());
  StoreDatabase::open((dir / "stores.db").string());
  SOManager::setProjectName("LumekoLite");
  ProjectVars::SND_DIR = LUMEKO_ASSETS_DIR "/snd/";
  ProjectVars::PIC_DIR = LUMEKO_ASSETS_DIR "/pic/";
  Fonts::loadFolder(LUMEKO_ASSETS_DIR "/fonts");
  Layouts::clear();
  Layouts::setPictureFolder(LUMEKO_ASSETS_DIR "/pic/");
  Layouts::loadFolder(LUMEKO_ASSETS_DIR "/layouts");
  if (auto xml = Files::read(LUMEKO_ASSETS_DIR "/xml/avatars.xml"))
    AvatarManager::getInstance().nactiXML(*xml);
  GlobalSettings::getInstance().load();
  for (int slot = 0; slot < 9; ++slot) {
    ProjectVars::aktProfile = slot;
    ProfileManager::getInstance().nactiProfil();
    ProfileManager::getInstance().avatar.assign(3, 10 * slot);
    ProfileManager::getInstance().ulozProfil();
  }
  rt.stage().setSize(1280, 800);
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 800);
  Renderer renderer;
  rt.setRenderer([&](Stage& s) { renderer.render(s, target); });
  auto scene = SceneRegistry::create("norvane.scenes.Players");
  if (!scene) {
    state.SkipWithError("no carousel class");
    return;
  }
  rt.stage().addChild(scene);
  rt.advance(1000);  // the pictures loaded
  Input input(rt.stage());
  double x = 1000;
  input.pointerDown(x, 400);
  for (auto _ : state) {
    x -= step;
    input.pointerMove(x, 400);
    rt.advance(1);  // the new cards' pictures
  }
  input.pointerUp(x, 400);
  state.SetLabel("goal: <= 15 ms per move");
  rt.stage().removeChild(scene);
  scene.reset();
  cairo_surface_destroy(target);
  Layouts::clear();
  StoreDatabase::close();
  std::filesystem::remove_all(dir);
  setTraceSink(nullptr);
}

void BM_PlayersDragMove_Short(benchmark::State& state) {
  dragMove(state, 47);
}
void BM_PlayersDragMove_OnePitch(benchmark::State& state) {
  dragMove(state, 376);
}

}  // namespace

BENCHMARK(BM_PlayersDragMove_Short)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_PlayersDragMove_OnePitch)->Unit(benchmark::kMillisecond)->MinTime(2);

BENCHMARK_MAIN();
