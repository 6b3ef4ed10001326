// One loop tick (clips, frame subscribers, tweens; no rendering) with 500 objects and 100 tweens.
#include <benchmark/benchmark.h>

#include "platform/time/Runtime.h"
#include "platform/time/Tween.h"

using namespace plat;

static void BM_LoopTick(benchmark::State& state) {
  Runtime rt(std::make_unique<ManualClock>());
  std::vector<DisplayObjectPtr> objects;
  // 45 groups of 9 children, the groups themselves and 50 loose objects: 500 objects.
  for (int g = 0; g < 45; ++g) {
    auto group = std::make_shared<Container>();
    rt.stage().addChild(group);
    objects.push_back(group);
    for (int i = 0; i < 9; ++i) objects.push_back(group->addChild(std::make_shared<DisplayObject>()));
  }
  for (int i = 0; i < 50; ++i) objects.push_back(rt.stage().addChild(std::make_shared<DisplayObject>()));
  std::vector<Tween> tweens;
  for (int i = 0; i < 100; ++i) {
    // The property index cycles through 0 to 5, so i = 7 gets value 1.
    auto prop = static_cast<TweenProp>(i % 6);
    // Each group sits in the list just before its nine children, so steps of 5 take a group at i =
    // 0 and its fifth child at i = 1. The last index is 495, and the tweens land on 100 different
    // objects: 45 groups, 45 children and 10 loose ones.
    tweens.emplace_back(objects[i * 5], prop, ease::regularInOut, 0, 1, 40).repeat(-1);
  }
  int subscriberWork = 0;
  auto sub = rt.onFrame([&] { ++subscriberWork; });
  for (auto _ : state) rt.runFrames(1);
  benchmark::DoNotOptimize(subscriberWork);
  state.counters["objects"] = static_cast<double>(objects.size());
}
BENCHMARK(BM_LoopTick)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
