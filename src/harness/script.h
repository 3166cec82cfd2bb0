// SPDX-License-Identifier: GPL-3.0-or-later
// Input scripts: a battle's keys and touches as text, one event per line, played
// back frame by frame and recorded in the same format.
//
//   FRAME press KEY       the key goes down at that frame and stays down
//   FRAME release KEY
//   FRAME tap X Y         a left press at (X, Y) of the GUI layer, released the next frame
//   FRAME touch X Y N     a finger held at (X, Y) for N frames
//
// FRAME is the battle's frame counter: an event happens just before that frame runs.
// While the battle is paused the counter stands still, so a pause and what is done in
// its menu are written FRAME+K: the K-th step (a sixtieth of a second) of a pause that
// stands before frame FRAME. "499 press Escape" pauses once frame 499 has run;
// "500+1 release Escape", "500+30 press Escape" resume it half a second later, and frame
// 500 runs next as it would have without the pause. An event written for a pause that
// never came happens when its frame runs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/files.h"
#include "runtime/types.h"

namespace mv {

class World;

struct ScriptEvent {
  enum class Type { Press, Release, Tap, Touch } type = Type::Press;
  std::uint64_t frame = 1;
  Key key = Key::None;
  double x = 0, y = 0;
  std::uint64_t hold = 1;  // frames a touch is held
  std::uint64_t step = 0;  // the step of a pause standing before `frame` (0: not paused)
};

// Parses a script; on a line that can't be read, returns nothing and sets `error`
// to "line N: ...".
std::optional<std::vector<ScriptEvent>> parse_script(std::string_view text, std::string& error);
// Reads and parses a file; errors read "input FILE line N: ..." or "input FILE: ...".
std::optional<std::vector<ScriptEvent>> load_script(const std::string& path, std::string& error);

// Feeds a script to a world before each frame.
class ScriptPlayer {
 public:
  explicit ScriptPlayer(std::vector<ScriptEvent> events);
  // Applies what happens at `frame` (the frame about to run), at the `step`-th step of
  // a pause standing before it (0 when the battle runs).
  void apply(std::uint64_t frame, World& w, std::uint64_t step = 0);
  bool done() const { return next_ >= events_.size() && lifts_.empty(); }

 private:
  std::vector<ScriptEvent> events_;
  size_t next_ = 0;
  // (frame, step) -> the pointer lifted then; a pause's steps stand before their frame
  std::multimap<std::pair<std::uint64_t, std::uint64_t>, std::int64_t> lifts_;
  std::int64_t next_id_ = 100;
};

// Writes a run's input as a script: keys as press and release, every pointer as a
// touch held where it went down for as long as it stayed down.
// A recording is written beside its file as the run goes and put in its place only when
// the run ends with every line written: a run that fails to start, or a write that fails
// (a full disk, a size limit), leaves an earlier recording by that name whole.
class ScriptRecorder {
 public:
  bool open(const std::string& path, std::string& error);
  // Writes what the world's input journal holds, as happening at `frame` (at the
  // `step`-th step of a pause standing before it, when one does).
  void record(std::uint64_t frame, World& w, std::uint64_t step = 0);
  // Writes the pointers still down at the end of the run and puts the recording in its
  // place; false, with the reason in one line, when it could not be written whole.
  bool finish(std::uint64_t last_frame, std::string& error);
  ~ScriptRecorder();

 private:
  void line(const std::string& s);
  std::FILE* f_ = nullptr;
  std::string path_;
  Replacement replacing_;
  int write_error_ = 0;  // the errno of the first write that failed
  struct Held {
    std::int64_t id;
    std::uint64_t since, since_step;
    Point at;
  };
  std::vector<Held> held_;
};

// Presses a pointer at a GUI point, as the platform would.
void press_pointer(World& w, std::int64_t id, double gx, double gy);

}  // namespace mv
