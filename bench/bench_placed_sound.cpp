// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of placing the battle's sounds: the world following every instance whose
// sound still plays, frame by frame, as their numbers grow, with each sound placed
// against the view as the audio device places it; and on the audio thread, each
// channel's gains turned along its blocks for a second of output.
// Part of bench/ (./build/bench/marovant_bench --benchmark_filter='Placed|TurnGains').
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <vector>

#include "runtime/world.h"
#include "sound/dsp.h"
#include "sound/placement.h"

using namespace mv;

namespace {

const SpriteRef sGun{"bGun"};
const KindRef kGun{"bGun"};
const SoundRef sndShot{"sndBenchShot"};
const Field fPeriod{"period"};

// What the desktop's audio device does with what it is told, without a device.
class PlacingAudio final : public AudioOut {
 public:
  float sum = 0;
  void play(SoundRef, bool) override {}
  void play_at(SoundRef, bool, const SoundSpot& at) override {
    if (seen_) sum += sound::stereo(sound::place(*seen_, at.x, at.y)).left;
  }
  void stop(SoundRef) override {}
  void stop_all() override {}
  void listen(const std::optional<Rect>& r) override {
    if (r) seen_ = sound::Seen{r->x1, r->y1, r->x2, r->y2};
  }
  void move(InstanceId, double x, double y) override {
    if (seen_) sum += sound::stereo(sound::place(*seen_, x, y)).right;
  }

 private:
  std::optional<sound::Seen> seen_;
};

// N guns steaming about a 6000 x 6000 sea, each firing a two-second shot every 30
// frames: at any moment every gun has a sound playing and is followed. The second
// argument 0 keeps them silent: the same frame without any sound, to set against it.
void BM_PlacedSoundsFollowed(benchmark::State& state) {
  static SpriteBook book = [] {
    SpriteBook b;
    b.add(sGun, {1, 16, 16, 8, 8, true});
    return b;
  }();
  static SoundBook sounds = [] {
    SoundBook s;
    s.add(sndShot, 120);
    return s;
  }();
  Registry reg;
  reg.room({"bSea", 6000, 6000, {0, 0, 0}, nullptr, {}});
  reg.kind(kGun)
      .sprite(sGun)
      .on_create([](World& w, Instance& self) { w.set_timer(self, 0, 1 + static_cast<int>(self.id % 30)); })
      .on_timer(0, [](World& w, Instance& self) {
        if (self.get(fPeriod) > 0) w.play(sndShot);
        w.set_timer(self, 0, 30);
      });
  WorldOptions o;
  o.seed_fixed = true;
  o.sprites = &book;
  o.sounds = &sounds;
  World w(reg, o);
  PlacingAudio audio;
  w.set_audio(&audio);
  w.start("bSea");
  w.view(0).shown = true;
  w.view(0).x = 2600;
  w.view(0).y = 2775;
  const auto n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    Instance* g = w.spawn(kGun, 100 + (i * 977) % 5800, 100 + (i * 661) % 5800, 0);
    g->speed = 1;
    (*g)[fPeriod] = static_cast<double>(state.range(1));
    g->direction = (i * 37) % 360;
  }
  for (int f = 0; f < 60; ++f) w.step();
  for (auto _ : state) w.step();
  benchmark::DoNotOptimize(audio.sum);
  state.counters["guns"] = n;
}
BENCHMARK(BM_PlacedSoundsFollowed)
    ->ArgsProduct({{50, 200, 800}, {0, 1}})
    ->ArgNames({"guns", "sounding"})
    ->Unit(benchmark::kMicrosecond);

// A second of output on N busy channels, in the device's 1024-frame blocks, every
// channel's gains turning along every block.
void BM_TurnGainsOneSecond(benchmark::State& state) {
  sound::dsp::Rng rng(3);
  std::vector<std::int16_t> block(2048);
  for (auto& x : block) x = static_cast<std::int16_t>(20000 * rng.bipolar());
  const auto channels = static_cast<int>(state.range(0));
  for (auto _ : state)
    for (int b = 0; b < 44100 / 1024 + 1; ++b)
      for (int c = 0; c < channels; ++c) {
        const float to = 0.3f + 0.01f * static_cast<float>((b + c) % 50);
        sound::turn_gains(block, {0.5f, to}, {to, 0.5f});
        benchmark::DoNotOptimize(block.data());
      }
  state.counters["channels"] = channels;
}
BENCHMARK(BM_TurnGainsOneSecond)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
