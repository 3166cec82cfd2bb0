// SPDX-License-Identifier: GPL-3.0-or-later
// The game's frame loop as the command line drives it.
#include "harness/run.h"

#include <cstdlib>
#include <memory>
#include <ostream>
#include <set>

#include "battle_control/pause.h"
#include "battle_control/results.h"
#include "common/names.h"
#include "game.h"
#include "harness/audit.h"
#include "harness/cli.h"
#include "harness/crash.h"
#include "harness/pilots.h"
#include "harness/report.h"
#include "harness/script.h"
#include "runtime/files.h"
#include "runtime/ini.h"
#include "runtime/names.h"
#include "runtime/platform.h"
#include "runtime/world.h"
#include "scenarios/scenarios.h"

namespace mv {
namespace {

// The settings file: --settings, else $XDG_CONFIG_HOME/marovant/savedata.ini, else
// ~/.config/marovant/savedata.ini (the home from the password database when $HOME is
// unset). Empty when there is no home at all: the settings are then kept in memory.
std::string settings_path(const Options& o) {
  if (!o.settings.empty()) return o.settings;
  const std::string dir = user_dir(UserDir::Config);
  return dir.empty() ? dir : dir + "/savedata.ini";
}

// The scenarios' best results: $XDG_DATA_HOME/marovant/records.ini, else
// ~/.local/share/marovant/records.ini; empty (kept in memory) with no home.
std::string records_path() {
  const std::string dir = user_dir(UserDir::Data);
  return dir.empty() ? dir : dir + "/records.ini";
}

}  // namespace

// The options, platform and both streams are held by reference and must outlive the run; data_dir
// is copied. Nothing is opened or built until start.
GameRun::GameRun(const Options& o, Platform& platform, std::ostream& out, std::ostream& err,
                 const std::string& data_dir)
    : o_(o), platform_(platform), out_(out), err_(err), data_dir_(data_dir) {}

// Defined here because the header only declares World, and unique_ptr needs the whole type to
// destroy it.
GameRun::~GameRun() = default;

int GameRun::start() {
  const Options& o = o_;
  Platform& platform = platform_;
  std::ostream& err = err_;
  if (!o.input.empty()) {
    std::string error;
    auto events = load_script(o.input, error);
    if (!events) {
      err << "marovant: " << error << "\n";
      return 2;
    }
    player_.emplace(std::move(*events));
  }
  static Registry reg;
  static bool registered = false;
  if (!registered) {
    register_game(reg);
    registered = true;
  }
  if (!o.room.empty() && !reg.find_room(o.room)) {
    err << "marovant: --room: no room named " << escape_for_terminal(o.room) << "\n";
    return 2;
  }
  const Scenario* scenario = nullptr;
  if (!o.scenario.empty() && !(scenario = find_scenario(o.scenario))) {
    std::string names;
    for (const Scenario& s : scenarios()) names += std::string(names.empty() ? "" : ", ") + s.id;
    err << "marovant: --scenario: no scenario named " << escape_for_terminal(o.scenario) << " (there are "
        << names << ")\n";
    return 2;
  }
  for (const std::string& name : o.dump) {
    const std::uint16_t id = find_name(NameSpace::Kind, name);
    if (id == 0 || !reg.defined(KindRef::from_id(id))) {
      err << "marovant: --dump: no kind or group named " << escape_for_terminal(name) << "\n";
      return 2;
    }
  }
  // Every option is checked before any file is touched.
  if (!o.record.empty()) {
    std::string error;
    recorder_.emplace();
    if (!recorder_->open(o.record, error)) {
      err << "marovant: " << error << "\n";
      return 2;
    }
  }
  WorldOptions wo;
  if (o.seed) {
    wo.seed = *o.seed;
    wo.seed_fixed = true;
  }
  world_ = std::make_unique<World>(reg, wo);
  World& w = *world_;
  w.layout().window_w = o.width;
  w.layout().window_h = o.height;
  w.set_renderer(&platform.renderer());
  w.set_audio(&platform.audio());
  w.host().settings_file = settings_path(o);
  w.host().data_dir = data_dir_;
  // Headless runs and computer players keep their results to themselves.
  if (!o.headless && !o.autopilot && !o.monkey) w.host().records_file = records_path();
  w.host().open_url = [&platform](const std::string& url) { platform.open_url(url); };
  // A player who steps away from the window finds the battle paused; a run played from
  // a script or by a computer player goes on as it was recorded.
  if (o.input.empty() && !o.autopilot && !o.monkey) w.host().pause = [&w] { return open_pause(w); };
  // Each trouble is told once, not at every restart of the game.
  auto told = std::make_shared<std::set<std::string>>();
  w.host().warn = [&err, told](const std::string& line) {
    if (told->insert(line).second) err << "marovant: " << line << "\n";
  };
  if (w.host().settings_file.empty())
    w.host().warn("no home folder to keep the settings in; they last until the game ends");
  // The monkey plays on the settings it was given and never writes them back: what it
  // presses lasts until the run ends.
  if (o.monkey && !w.host().settings_file.empty()) {
    std::string text, error;
    if (read_regular_file(w.host().settings_file, Ini::kMostBytes, text, error) == ReadResult::Ok)
      w.host().settings_kept = text;
    w.host().settings_file.clear();
  }

  w.start(kFirstRoom);
  if (!o.room.empty()) {
    w.go_to_room(o.room);
    w.apply_pending();
  }
  if (scenario) {
    start_scenario(w, *scenario);
    w.apply_pending();
  }

  if (o.autopilot) autopilot_.emplace();
  if (o.monkey) monkey_.emplace(o.seed.value_or(w.random().seed()), w.room().name);
  if (o.report) hulls_.emplace();
  return -1;
}

GameRun::Step GameRun::frame() {
  const Options& o = o_;
  Platform& platform = platform_;
  World& w = *world_;
  if (w.quitting() || !platform.poll(w)) return Step::Over;
  if (platform.paused()) return Step::Paused;
  const std::uint64_t next = w.frame() + 1;
  crash::note(w.random().seed(), next, w.room().name.c_str());
  // While the battle is paused no frame runs: the steps of the pause are counted before
  // the frame that comes next, and nothing of the battle is timed or checked.
  const std::uint64_t pause_step = w.held() ? w.held_steps() + 1 : 0;
  if (player_) player_->apply(next, w, pause_step);
  if (autopilot_ && !pause_step) autopilot_->drive(w, next);
  if (monkey_) monkey_->drive(w, next);
  if (recorder_) {
    recorder_->record(next, w, pause_step);
  } else {
    w.input().take_journal();
  }
  if (pause_step) {
    w.set_drawing(platform.wants_drawing(next));
    w.step();
    // Headless, a pause that nothing is left to end would stand for ever.
    if (o.headless && w.held() && !monkey_ && (!player_ || player_->done())) {
      err_ << "marovant: the battle stands paused before frame " << next
           << " and the input script has nothing more to resume it\n";
      code_ = 1;
      return Step::Over;
    }
    return Step::Ran;
  }
  bool shot = false;
  for (const auto& s : o.screenshots) shot |= s.frame == next;
  const bool drawn = shot || platform.wants_drawing(next);
  w.set_drawing(drawn);
  const std::uint64_t wins = w.made(oMissionWin), losses = w.made(oMissionLose);
  w.step();
  // Each frame's time is kept only for the report that asks for it: a run without one
  // (a demo left on all night) stays the same size.
  if (o.report) {
    frame_ms_.push_back(w.last_frame_ms());
    double view_w = 0;
    for (int v = 0; v < kViewCount && view_w == 0; ++v)
      if (w.view(v).shown) view_w = w.view(v).w;
    frame_notes_.push_back({drawn, view_w});
  }
  if (hulls_) hulls_->after_frame(w);
  // The figures the banner shows the player, as it froze them.
  const auto figures = [&](KindRef banner) {
    const Instance* b = w.first(banner);
    return b ? results_json(results_on(*b)) : std::string();
  };
  if (w.made(oMissionWin) > wins) outcomes_.push_back({w.frame(), true, w.room().name, figures(oMissionWin)});
  if (w.made(oMissionLose) > losses)
    outcomes_.push_back({w.frame(), false, w.room().name, figures(oMissionLose)});
  for (const auto& s : o.screenshots) {
    if (s.frame != next) continue;
    std::string error;
    if (!platform.screenshot(s.file, error)) {
      err_ << "marovant: screenshot " << escape_for_terminal(s.file) << ": " << error << "\n";
      code_ = 1;
    }
  }
  if (o.audit && w.frame() % 60 == 0) {
    const std::string fault = audit_world(w);
    if (!fault.empty()) {
      err_ << "marovant: audit at frame " << w.frame() << " in " << w.room().name << ": " << fault << "\n";
      code_ = 3;
      return Step::Over;
    }
  }
  if (o.frames && w.frame() >= *o.frames) return Step::Over;
  return Step::Ran;
}

int GameRun::finish() {
  World& w = *world_;
  if (recorder_) {
    std::string error;
    if (!recorder_->finish(w.frame(), error)) {
      err_ << "marovant: " << error << "\n";
      if (code_ == 0) code_ = 1;
    }
  }
  if (o_.report)
    out_ << make_report(w, o_.dump, summarise_frames(frame_ms_, frame_notes_), outcomes_,
                        hulls_ ? hulls_->json(w) : std::string())
         << "\n";
  return code_;
}

int run_game(const Options& o, Platform& platform, std::ostream& out, std::ostream& err,
             const std::string& data_dir) {
  GameRun run(o, platform, out, err, data_dir);
  if (const int code = run.start(); code >= 0) return code;
  for (;;) {
    const GameRun::Step step = run.frame();
    if (step == GameRun::Step::Over) break;
    // Also reached when paused, so the loop does not spin while it waits.
    platform.pace();
  }
  return run.finish();
}

}  // namespace mv
