// SPDX-License-Identifier: GPL-3.0-or-later
// Speed of reading the game's own small files when a player's copy is anything but small:
// a settings or records file of many keys is read in time in proportion to its size.
#include <benchmark/benchmark.h>

#include <string>

#include "runtime/ini.h"

using namespace mv;

namespace {

std::string many_keys(int keys) {
  std::string text = "# a player's notes\n";
  for (int s = 0; s < 4; ++s) {
    text += "[section" + std::to_string(s) + "]\n";
    for (int k = 0; k < keys / 4; ++k)
      text += "key" + std::to_string(k) + "=\"value " + std::to_string(k) + "\"\n";
  }
  return text;
}

// Parsing a file of N keys, then one look-up; the time a key should stay flat as N grows.
void BM_ParseIniOfManyKeys(benchmark::State& state) {
  const std::string text = many_keys(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const Ini ini = Ini::parse(text);
    benchmark::DoNotOptimize(ini.get("section3", "key7"));
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseIniOfManyKeys)
    ->RangeMultiplier(4)
    ->Range(1000, 64000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace
