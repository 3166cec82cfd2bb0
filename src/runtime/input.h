// Input as the game sees it: which keys are down, the pointers (mouse and fingers)
// on the GUI layer, and the touch regions ("virtual keys") that act as keys while a
// pointer is inside them. Also the screen layout that maps window pixels to the
// 800 x 450 GUI layer.
#pragma once

#include <bitset>
#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/types.h"

namespace mv {

// The GUI layer scaled uniformly to fit the window and centred in it.
struct ScreenLayout {
  int window_w = 1280, window_h = 720;
  double scale() const;
  double offset_x() const;
  double offset_y() const;
  Point window_to_gui(double px, double py) const;
  Point gui_to_window(double gx, double gy) const;
};

struct VirtualKey {
  int handle = 0;
  Rect area;  // GUI units
  Key key = Key::None;
};

// A pointer on the screen: the mouse (id 0) or a finger (id >= 1).
struct Pointer {
  std::int64_t id = 0;
  Point gui;          // GUI units; may lie in the margins outside 0..800 x 0..450
  Point window_frac;  // 0..1 of the window
};

class Input {
 public:
  using KeySet = std::bitset<kKeyCount>;

  // ---- fed by the platform or the input script, between frames ----
  void set_key(Key k, bool down);
  // A pointer goes down (a new left press), moves, or lifts.
  void pointer_down(std::int64_t id, Point gui, Point window_frac);
  void pointer_move(std::int64_t id, Point gui, Point window_frac);
  void pointer_up(std::int64_t id);
  void release_all();

  // ---- touch regions ----
  int add_virtual_key(const Rect& area, Key key);
  void delete_virtual_key(int handle);
  void clear_virtual_keys();
  const std::vector<VirtualKey>& virtual_keys() const { return vkeys_; }

  // ---- read by the game during a frame ----
  bool down(Key k) const { return now_[static_cast<size_t>(k)]; }
  bool pressed(Key k) const { return pressed_[static_cast<size_t>(k)]; }
  bool released(Key k) const { return released_[static_cast<size_t>(k)]; }
  const KeySet& down_set() const { return now_; }
  const KeySet& pressed_set() const { return pressed_; }
  const KeySet& released_set() const { return released_; }
  const std::vector<Pointer>& pointers() const { return pointers_; }
  // Left presses that began since the last frame.
  const std::vector<Pointer>& presses() const { return presses_this_frame_; }

  // Called by the world once per frame: works out what is down, pressed and
  // released from the keyboard and from the pointers inside touch regions.
  void begin_frame();
  // Keys the keyboard alone holds.
  const KeySet& keyboard() const { return keyboard_; }

  // What changed since the journal was last taken (for recording a run).
  struct Change {
    enum class Type { KeyDown, KeyUp, PointerDown, PointerUp } type;
    Key key = Key::None;
    std::int64_t id = 0;
    Point gui;
  };
  std::vector<Change> take_journal() { return std::exchange(journal_, {}); }

 private:
  KeySet keyboard_, latched_, now_, prev_, pressed_, released_;
  std::vector<Pointer> pointers_, lifted_;
  std::vector<Pointer> presses_pending_, presses_this_frame_;
  std::vector<VirtualKey> vkeys_;
  int next_handle_ = 1;
  std::vector<Change> journal_;
};

}  // namespace mv
