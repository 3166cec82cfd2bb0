// SPDX-License-Identifier: GPL-3.0-or-later
// The real game in a headless world: its registry, a settings file of the test's
// own, warnings caught, and helpers to tap and press as a player does.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/names.h"
#include "game.h"
#include "harness/script.h"
#include "runtime/world.h"

namespace mvtest {

inline mv::Registry& game_registry() {
  static mv::Registry reg = [] {
    mv::Registry r;
    mv::register_game(r);
    // An open sea with a controller and nothing else, for tests that place their own.
    r.room(
        {"rTestSea", 4800, 3200, {18, 78, 102}, [](mv::World& w) { w.spawn(mv::oController, 0, 0, 0); }, {}});
    // Open sky over an open sea with nothing at all in it, not even the controller.
    r.room({"rTestSky", 4800, 3200, {18, 78, 102}, nullptr, {}});
    return r;
  }();
  return reg;
}

struct Game {
  std::string dir;
  std::string settings;
  std::vector<std::string> warnings;
  std::unique_ptr<mv::World> w;
  std::int64_t next_pointer = 1;

  explicit Game(std::uint64_t seed = 1) {
    static int n = 0;
    dir = ::testing::TempDir() + "/marovant_game_" + std::to_string(getpid()) + "_" + std::to_string(n++);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    settings = dir + "/savedata.ini";
    mv::WorldOptions o;
    o.seed = seed;
    o.seed_fixed = true;
    w = std::make_unique<mv::World>(game_registry(), o);
    w->host().settings_file = settings;
    w->host().warn = [this](const std::string& s) { warnings.push_back(s); };
  }
  ~Game() { std::filesystem::remove_all(dir); }

  void write_settings(const std::string& text) { std::ofstream(settings, std::ios::binary) << text; }
  std::string read_settings() const { return read_file(settings); }
  static std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  mv::World& launch() {
    w->start(mv::kFirstRoom);
    return *w;
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) w->step();
  }
  // A tap at a GUI point: pressed for one frame.
  void tap(double x, double y) {
    const std::int64_t id = next_pointer++;
    mv::press_pointer(*w, id, x, y);
    w->step();
    w->input().pointer_up(id);
  }
  void key(mv::Key k) {
    w->input().set_key(k, true);
    w->step();
    w->input().set_key(k, false);
    w->step();
  }
  std::string text(const char* global) const { return w->global_text(global); }
};

}  // namespace mvtest

namespace mvtest {

// Counts the sounds a game starts.
class CountingAudio final : public mv::AudioOut {
 public:
  std::map<std::string, int> plays;
  void play(mv::SoundRef s, bool) override { ++plays[s.name()]; }
  void stop(mv::SoundRef) override {}
  void stop_all() override {}
  int count(mv::SoundRef s) const {
    auto it = plays.find(s.name());
    return it == plays.end() ? 0 : it->second;
  }
};

// A battle room with the carrier placed by the start banner, as a player begins.
struct Battle : Game {
  CountingAudio audio;
  explicit Battle(std::uint64_t seed = 1, const char* room = "rMapSmall", const char* difficulty = nullptr)
      : Game(seed) {
    if (difficulty) write_settings(std::string("[save1]\ndifficulty=\"") + difficulty + "\"\n");
    w->set_audio(&audio);
    launch();
    w->go_to_room(room);
    w->apply_pending();
    steps(60);
    tap(400, 225);
    steps(1);
  }
  mv::Instance& carrier() { return *w->first(mv::oCarrier); }
  mv::Instance& controller() { return *w->first(mv::oController); }
  void hold(mv::Key k, int frames) {
    w->input().set_key(k, true);
    steps(frames);
    w->input().set_key(k, false);
  }
  void press(mv::Key k) { key(k); }
};

}  // namespace mvtest

namespace mvtest {

// The open sky of "rTestSky" with a difficulty: nothing runs but what the test places
// there, so the only random numbers a frame draws are those of what it tests, and a
// copy of the battle's generator tells which draws will come out 0.
struct Sky : Game {
  CountingAudio audio;
  explicit Sky(const char* difficulty = nullptr, std::uint64_t seed = 1) : Game(seed) {
    if (difficulty) write_settings(std::string("[save1]\ndifficulty=\"") + difficulty + "\"\n");
    w->set_audio(&audio);
    launch();
    w->go_to_room("rTestSky");
    w->apply_pending();
  }
};

// Holds an aircraft where a test put it, as a target: no speed and no timers running.
inline mv::Instance& hold_still(mv::World& w, mv::Instance& p) {
  p.speed = 0;
  for (int n = 0; n < mv::kTimerCount; ++n) w.set_timer(p, n, 0);
  return p;
}

// Whether two generators draw the same numbers from here on.
inline bool same_draws(mv::Random a, mv::Random b) {
  for (int i = 0; i < 4; ++i)
    if (a.next() != b.next()) return false;
  return true;
}

}  // namespace mvtest
