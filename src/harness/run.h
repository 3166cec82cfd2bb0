// SPDX-License-Identifier: GPL-3.0-or-later
// Running the game from its command line: the frame loop with input scripts,
// recording, screenshots and the report.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "harness/hulls.h"
#include "harness/pilots.h"
#include "harness/report.h"
#include "harness/script.h"

namespace mv {

struct Options;
class Platform;
class World;

// One run of the game, a frame at a time: the desktop loops over it, the browser calls
// it from its animation frames. `start` returns an exit code when the run cannot begin
// (-1 when it can); `finish` writes the recording's end and the report and returns the
// exit code.
class GameRun {
 public:
  enum class Step { Ran, Paused, Over };
  GameRun(const Options& o, Platform& platform, std::ostream& out, std::ostream& err,
          const std::string& data_dir = {});
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;
  int start();
  Step frame();
  int finish();
  const World& world() const { return *world_; }

 private:
  const Options& o_;
  Platform& platform_;
  std::ostream& out_;
  std::ostream& err_;
  std::string data_dir_;
  std::unique_ptr<World> world_;
  std::optional<ScriptPlayer> player_;
  std::optional<ScriptRecorder> recorder_;
  std::optional<Autopilot> autopilot_;
  std::optional<Monkey> monkey_;
  std::optional<HullWatch> hulls_;  // with the report: the self-steering ships' way
  std::vector<double> frame_ms_;
  std::vector<FrameNote> frame_notes_;
  std::vector<Outcome> outcomes_;
  int code_ = 0;
};

// Runs the game as the options ask; returns the process exit code. Errors go to
// `err` as one line. `data_dir` is the folder the art was read from (the report tells
// it), empty for the art built in.
int run_game(const Options& o, Platform& platform, std::ostream& out, std::ostream& err,
             const std::string& data_dir = {});

}  // namespace mv
