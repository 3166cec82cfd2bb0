// SPDX-License-Identifier: GPL-3.0-or-later
// Input as the game sees it: which keys are down, the pointers (mouse and fingers)
// on the GUI layer, and the touch regions ("virtual keys") that act as keys while a
// pointer is inside them. Also the screen layout that maps window pixels to the GUI
// layer, and the anchors that keep the HUD at the screen's edges on any window shape.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "runtime/types.h"

namespace mv {

// Where a piece of the GUI holds on to the screen. Things are laid out on an
// 800 x 450 GUI layer; on a window of another shape the layer grows to fill it (its
// width W on a wider window, its height H on a taller one), and what is anchored to
// the right or the bottom moves with that edge, what is centred with the centre.
enum class Anchor : std::uint8_t {
  TopLeft,
  Top,
  TopRight,
  Left,
  Centre,
  Right,
  BottomLeft,
  Bottom,
  BottomRight
};

// The GUI layer over the whole window: 450 units high on a window wider than 16:9, 800
// wide on a taller one, so that at 16:9 it is exactly 800 x 450. On a small screen (a
// phone held upright) the layer is never drawn so small that a 64-unit button is under
// a finger's width: it is then narrower than 800, and the screens lay themselves out
// for it standing up.
struct ScreenLayout {
  int window_w = 1280, window_h = 720;
  // Window pixels per point (a CSS pixel in a browser): 2 or 3 on a phone's screen.
  double pixel_ratio = 1;
  // Window pixels per GUI unit.
  double scale() const;
  // The GUI layer's width W and height H.
  double gui_width() const;
  double gui_height() const;
  Point window_to_gui(double px, double py) const;
  Point gui_to_window(double gx, double gy) const;
  // A point or rectangle laid out on the 800 x 450 layer, placed on this one.
  Point place(Point p, Anchor a) const;
  Rect place(const Rect& r, Anchor a) const;
  // A window taller than it is wide: the screens stand their buttons in a column.
  bool portrait() const { return window_h > window_w; }
};

// The smallest a touch button may be, in points (a finger's width), and the size of the
// buttons it holds for: every control button and menu button is at least 64 units.
inline constexpr double kMinButtonPoints = 44;
inline constexpr double kSmallestButtonUnits = 64;
// The smallest text drawn: its lines at least this many window pixels tall.
inline constexpr double kMinTextPixels = 12;

// The shift that takes a point of the 800 x 450 layer to a W x H one.
Point anchor_shift(Anchor a, double gui_w, double gui_h);

struct VirtualKey {
  int handle = 0;
  Rect area;    // GUI units, where it lies on the layer as it is now
  Rect design;  // GUI units on the 800 x 450 layer
  Anchor anchor = Anchor::TopLeft;
  Key key = Key::None;
};

// A pointer on the screen: the mouse (id 0) or a finger (id >= 1).
struct Pointer {
  std::int64_t id = 0;
  Point gui;          // GUI units; may lie outside the layer (a finger dragged off the window)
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
  // `area` is laid out on the 800 x 450 layer and held by `anchor` as the layer
  // changes shape.
  int add_virtual_key(const Rect& area, Key key, Anchor anchor = Anchor::TopLeft);
  // The GUI layer's size, which places the touch regions (set by the world each frame).
  void set_gui_size(double w, double h);
  void delete_virtual_key(int handle);
  void clear_virtual_keys();
  const std::vector<VirtualKey>& virtual_keys() const { return vkeys_; }

  // ---- keyboard keys by their place on the keyboard ----
  // Scancodes: the USB numbers of the keys' places (4 is where A is on a US keyboard),
  // whatever the key is labelled. A game key bound to a place is held by that key alone.
  static constexpr int kPositions = 512;
  void bind_position(int scancode, Key k);
  void clear_positions();
  // The game key the key at this place holds; Key::None when none is bound there.
  Key key_at_position(int scancode) const;
  // Whether a game key is held only through the place it is bound to.
  bool bound_by_position(Key k) const;
  // The last key pressed on the keyboard, by place (-1: none since last taken).
  void note_position(int scancode) { last_position_ = scancode; }
  int take_position() { return std::exchange(last_position_, -1); }
  // Whether a finger has touched the screen since the game began.
  bool touch_seen() const { return touch_seen_; }

  // ---- read by the game during a frame ----
  bool down(Key k) const { return now_[static_cast<size_t>(k)]; }
  bool pressed(Key k) const { return pressed_[static_cast<size_t>(k)]; }
  bool released(Key k) const { return released_[static_cast<size_t>(k)]; }
  const KeySet& down_set() const { return now_; }
  const KeySet& pressed_set() const { return pressed_; }
  const KeySet& released_set() const { return released_; }
  const std::vector<Pointer>& pointers() const { return pointers_; }
  // Pointers held at once at most; a press beyond them is not taken.
  static constexpr std::size_t kMostPointers = 20;
  // Left presses that began since the last frame.
  const std::vector<Pointer>& presses() const { return presses_this_frame_; }

  // Called by the world once per frame: works out what is down, pressed and
  // released from the keyboard and from the pointers inside touch regions.
  void begin_frame();
  // Keys the keyboard alone holds.
  const KeySet& keyboard() const { return keyboard_; }
  // Keys the keyboard (or a script, or a gamepad) pressed this frame, leaving out the
  // touch regions: a menu laid over the battle answers these, not a finger that
  // happens to rest on a region beneath it.
  const KeySet& keyboard_pressed() const { return kb_pressed_; }
  // These keys, as far as the keyboard holds them now, count as up until it lets go of
  // them: the key that chose Resume in the pause menu does not fire on in the battle.
  void hold_back_until_released(const KeySet& keys) { held_back_ |= keys & keyboard_; }

  // ---- the gamepad ----
  // Whether the last press came from a gamepad (rather than the keyboard, the mouse or
  // a finger): the game then names the gamepad's controls instead of the keys.
  void set_pad_in_use(bool on) { pad_in_use_ = on; }
  bool pad_in_use() const { return pad_in_use_; }
  // What the player calls the gamepad control that sends key k ("B", "Back + RB"),
  // set by a platform that has gamepads; empty where no control sends it.
  void set_pad_name(Key k, std::string name) { pad_names_[static_cast<size_t>(k)] = std::move(name); }
  const std::string& pad_name(Key k) const { return pad_names_[static_cast<size_t>(k)]; }

  // What changed since the journal was last taken (for recording a run).
  struct Change {
    enum class Type { KeyDown, KeyUp, PointerDown, PointerUp } type;
    Key key = Key::None;
    std::int64_t id = 0;
    Point gui;
  };
  std::vector<Change> take_journal() { return std::exchange(journal_, {}); }

 private:
  KeySet keyboard_, latched_, now_, prev_, pressed_, released_, kb_prev_, kb_pressed_, held_back_;
  std::vector<Pointer> pointers_, lifted_;
  std::vector<Pointer> presses_pending_, presses_this_frame_;
  std::vector<VirtualKey> vkeys_;
  double gui_w_ = kGuiWidth, gui_h_ = kGuiHeight;
  int next_handle_ = 1;
  std::vector<Change> journal_;
  bool pad_in_use_ = false;
  std::array<std::string, kKeyCount> pad_names_;
  std::vector<Key> positions_ = std::vector<Key>(kPositions, Key::None);
  int last_position_ = -1;
  bool touch_seen_ = false;
};

}  // namespace mv
