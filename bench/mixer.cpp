// Mixing 16 channels: the share of one core that real-time output at 44.1 kHz costs.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/media/Mixer.h"

static void BM_Mix16Channels(benchmark::State& state) {
  auto pcm = std::make_shared<plat::Pcm>();
  pcm->samples.resize(plat::Mixer::kRate * 2 * 3);  // 3 s
  for (std::size_t i = 0; i < pcm->samples.size(); ++i) pcm->samples[i] = 0.1f * std::sin(0.01f * float(i));
  plat::Mixer m;
  for (int c = 0; c < 16; ++c) m.add(pcm, std::size_t(c) * 1000, 1LL << 40, 0.5f);
  constexpr std::size_t kBlock = 1024;  // the SDL device's callback size
  std::vector<float> out(kBlock * 2);
  for (auto _ : state) {
    m.mix(out.data(), kBlock);
    benchmark::DoNotOptimize(out.data());
  }
  // One block is kBlock / 44100 s of sound; the share of a core is the mixing time over that.
  // Counter value v per iteration, inverted: elapsed / (v x iterations) = percent for v = block / 100.
  state.counters["core_percent"] =
      benchmark::Counter(0.01 * double(kBlock) / plat::Mixer::kRate,
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Mix16Channels);

BENCHMARK_MAIN();
