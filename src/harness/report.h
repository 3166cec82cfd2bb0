// SPDX-License-Identifier: GPL-3.0-or-later
// The run report: one JSON object describing the world at exit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace mv {

class World;

struct Timing {
  double first_frame_ms = 0;
  double frame_ms_median = 0;
  double frame_ms_p99 = 0;
  double frame_ms_max = 0;
  // The slowest frames, slowest first: the frame's number (from 1) and its time.
  std::vector<std::pair<std::uint64_t, double>> slowest;
  // The frames drawn at each zoom (the width of the view shown; 0 with no view shown)
  // and those run without drawing (the pacer catching up), the first frame left out.
  struct Group {
    double width = 0;
    std::size_t frames = 0;
    double median = 0, p99 = 0, max = 0;
  };
  std::vector<Group> drawn_by_zoom;
  Group undrawn;
};

// What is known of a frame beside its time: whether it was drawn, and the width of the
// view it showed (0 with none).
struct FrameNote {
  bool drawn = true;
  double view_w = 0;
};

// A battle won or lost during the run: the frame its banner came up, and the room.
struct Outcome {
  std::uint64_t frame = 0;
  bool won = false;
  std::string room;
  std::string results;  // the figures its banner showed (a JSON object's text), or empty
};

// Writes the report. `dump` names kinds or groups whose instances are listed;
// `outcomes` are the battles won and lost during the run, in order; `hulls`, when not
// empty, is the hull watch's object (a JSON object's text).
std::string make_report(World& w, const std::vector<std::string>& dump, const Timing& timing,
                        const std::vector<Outcome>& outcomes = {}, const std::string& hulls = {});

// Median and maximum of frame times, the first frame left out of both.
Timing summarise_frames(const std::vector<double>& frame_ms);
// The same with each frame's note (as many as the times; none leaves the groups empty).
Timing summarise_frames(const std::vector<double>& frame_ms, const std::vector<FrameNote>& notes);

// JSON text of a string, quoted and escaped.
std::string json_string(const std::string& s);
std::string json_number(double v);

}  // namespace mv
