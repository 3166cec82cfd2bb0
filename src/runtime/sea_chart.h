// SPDX-License-Identifier: GPL-3.0-or-later
// The chart that ships steer by round the islands: the room's sea (and a margin beyond
// its edges, where arrivals come in) in square cells, each with its clearance from the
// nearest land. A hull may sail a cell whose clearance is at least the room its box
// needs; the open cells a hull can reach from one another form a body of water. Toward
// a goal the chart keeps a route field (every open cell's sailing distance to the goal),
// made a share at a time within a budget of cells a frame and shared by every hull of the
// same need bound for the same place, so that ninety ships chasing one carrier cost one
// field. A goal no open water reaches (a flag inland, a ship across a closed lagoon) is
// taken to the nearest open cell of the hull's own body of water.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "runtime/types.h"

namespace mv {

class SeaChart {
 public:
  static constexpr double kCell = 32;     // a side of a cell, in world units
  static constexpr double kMargin = 512;  // charted sea beyond each room edge
  static constexpr int kMostNeed = 12;    // clearances are counted up to this
  // Route-field cells made in one frame, over all fields being made.
  static constexpr int kCellsAFrame = 20000;
  static constexpr int kFieldsKept = 16;
  static constexpr std::uint32_t kUnreached = 0xffffffffu;

  // A route field toward one goal cell for hulls of one need.
  struct Field {
    int goal = -1;
    int need = 0;
    std::vector<std::uint32_t> dist;  // sailing distance to the goal; kUnreached off its water
    bool done = false;
    std::uint64_t used = 0;  // the frame it last served a hull
    // The front of the search while it is being made (buckets by distance mod 4).
    std::array<std::vector<int>, 4> front;
    std::uint32_t at = 0;
    std::size_t queued = 0;
  };

  // Forgets everything (a new room).
  void clear();
  bool laid() const { return laid_; }
  bool laying() const { return !laid_ && !clear_.empty(); }
  // Lays the chart over a room: `land` is called for each solid body with the box it
  // covers and answers, for a cell's box within it, whether the body meets that cell.
  using LandTest = std::function<bool(const Rect& cell)>;
  struct Body {
    Rect box;
    LandTest meets;
  };
  void lay(double room_w, double room_h, std::vector<Body> land);
  // The same a share at a time: begin, then lay so many more bodies of land a frame;
  // the chart is laid once the last is in.
  void begin(double room_w, double room_h, std::vector<Body> land);
  void lay_some(std::size_t bodies);
  // Once laid, finds the bodies of water for the next of the needs the game's hulls
  // have (one a frame), so that no hull's first question pays for them; false when all are.
  bool find_waters();
  static constexpr int kNeedsFoundAhead = 6;

  // The clearance (in cells) a hull whose box reaches `reach` units from its origin
  // needs so that, anywhere within an open cell, its box meets no land.
  static int need_for(double reach);

  int cols() const { return cols_; }
  int rows() const { return rows_; }
  int cells() const { return cols_ * rows_; }
  // The cell holding the point, the nearest charted one for a point off the chart.
  int cell_of(double x, double y) const;
  Point centre(int c) const;
  // Cells apart, along the larger of the two axes.
  int cells_apart(int a, int b) const;
  int clearance(int c) const { return clear_[static_cast<std::size_t>(c)]; }
  bool open(int c, int need) const { return clearance(c) >= need; }
  // Whether every cell the straight line from a to b crosses is open.
  bool sight(Point a, Point b, int need) const;
  // The first cell along the line from a to b that is not open; -1 when all are.
  int first_closed(Point a, Point b, int need) const;
  // The body of water of an open cell (an id shared by the cells it reaches).
  int body(int c, int need);
  // The open cell nearest the point among those of `body`; -1 when the body has none.
  int nearest_in_body(Point p, int need, int body);
  // The open cell nearest to a cell that is not open; -1 when none is charted.
  int nearest_open(int c, int need);

  // A route field to `goal` for `need`, reusing one made for a goal within `reuse`
  // cells of it; made further within this frame's budget. Null until one is done.
  const Field* field(int goal, int need, int reuse, std::uint64_t frame);
  // The next cell down the field from `c` (c itself at the goal or off the field).
  int downhill(const Field& f, int c) const;
  // The farthest cell down the field from `from`, within `look` cells, in plain sight
  // of `from`: where a hull steers so that it sails in straight runs, not cell by cell.
  int waypoint(const Field& f, Point from, int look) const;

  // Figures for the report and the benchmarks.
  struct Counts {
    std::uint64_t fields_made = 0;
    std::uint64_t cells_searched = 0;
    int most_cells_a_frame = 0;
  };
  const Counts& counts() const { return counts_; }

 private:
  void grow(Field& f, int budget);
  std::vector<std::int32_t>& bodies(int need);
  void mark(const Body& b);
  void measure_clearance();
  std::vector<Body> land_;  // still to be laid
  std::size_t next_land_ = 0;
  bool laid_ = false;
  int waters_found_ = 0;
  double x0_ = 0, y0_ = 0;
  int cols_ = 0, rows_ = 0;
  std::vector<std::uint8_t> clear_;
  std::array<std::vector<std::int32_t>, kMostNeed + 1> bodies_{};
  std::vector<Field> fields_;
  std::uint64_t budget_frame_ = ~0ull;
  int budget_left_ = 0;
  // The nearest open cell of a body to a cell, by (cell, need, body).
  std::unordered_map<std::uint64_t, int> nearest_kept_;
  Counts counts_;
};

}  // namespace mv
