// SPDX-License-Identifier: GPL-3.0-or-later
// How long the game's sounds take to make, to read back from the cache, and to mix
// through the limiter on the way out.
// Part of bench/ (./build/bench/marovant_bench --benchmark_filter='Synthesize|Launch|Limit').
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "sound/cache.h"
#include "sound/catalog.h"
#include "sound/dsp.h"
#include "sound/mixer.h"
#include "sound/synth.h"

namespace {

namespace fs = std::filesystem;
using namespace mv::sound;

fs::path scratch(const char* what) {
  fs::path p = fs::temp_directory_path() / (std::string("marovant-sound-bench-") + what);
  fs::remove_all(p);
  return p;
}

// Every sound made from nothing, one after another.
void BM_SynthesizeEverything(benchmark::State& state) {
  for (auto _ : state)
    for (const SoundEntry& s : catalog()) benchmark::DoNotOptimize(synthesize(s));
}
BENCHMARK(BM_SynthesizeEverything)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Synthesize(benchmark::State& state, const char* name) {
  const SoundEntry& s = *find(name);
  for (auto _ : state) benchmark::DoNotOptimize(synthesize(s));
}
BENCHMARK_CAPTURE(BM_Synthesize, Music, "sndMusic")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Synthesize, Explosion, "sndExplosion")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesize, RadioCall, "sndScratchFlattop")->Unit(benchmark::kMillisecond);

// First launch: an empty cache folder, warming in the background; how long until the
// title theme can play, and until every sound is ready.
void BM_FirstLaunch(benchmark::State& state) {
  double title = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path dir = scratch("cold");
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    SoundCache cache(dir);
    cache.warm_async();
    while (!cache.ready("sndMusic")) std::this_thread::yield();
    title += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    cache.wait();
  }
  state.counters["title_ms"] = title / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FirstLaunch)->Unit(benchmark::kMillisecond)->Iterations(3);

// Later launches: every sound read back from its file.
void BM_WarmLaunch(benchmark::State& state) {
  const fs::path dir = scratch("warm");
  {
    SoundCache fill(dir);
    fill.warm_async();
    fill.wait();
  }
  for (auto _ : state) {
    SoundCache cache(dir);
    for (const SoundEntry& s : catalog()) benchmark::DoNotOptimize(cache.get(s.name));
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_WarmLaunch)->Unit(benchmark::kMillisecond);

// One second of the device's stereo output through the limiter, in its 1024-frame
// blocks, loud enough that the limiter works all the time.
void BM_LimitOneSecond(benchmark::State& state) {
  dsp::Rng rng(1);
  std::vector<float> loud(2 * 44100);
  for (float& x : loud) x = 3.0f * rng.bipolar();
  Limiter limiter;
  std::vector<float> block;
  for (auto _ : state)
    for (size_t at = 0; at < loud.size(); at += 2048) {
      block.assign(loud.begin() + static_cast<std::ptrdiff_t>(at),
                   loud.begin() + static_cast<std::ptrdiff_t>(std::min(loud.size(), at + 2048)));
      limiter.process(block);
      benchmark::DoNotOptimize(block.data());
    }
}
BENCHMARK(BM_LimitOneSecond)->Unit(benchmark::kMicrosecond);

}  // namespace
