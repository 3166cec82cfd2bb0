// SPDX-License-Identifier: GPL-3.0-or-later
// Keys, pointers and touch regions, and the GUI layer's place in the window.
#include "runtime/input.h"

#include <algorithm>

namespace mv {

double ScreenLayout::scale() const {
  const double w = std::max(1, window_w), h = std::max(1, window_h);
  const double fit = std::min(w / kGuiWidth, h / kGuiHeight);
  // A button a finger can press, so long as the layer still keeps 450 units each way.
  const double finger = kMinButtonPoints / kSmallestButtonUnits * std::max(1.0, pixel_ratio);
  return std::max(fit, std::min({finger, w / kGuiHeight, h / kGuiHeight}));
}
double ScreenLayout::gui_width() const { return std::max(1, window_w) / scale(); }
double ScreenLayout::gui_height() const { return std::max(1, window_h) / scale(); }

Point ScreenLayout::window_to_gui(double px, double py) const {
  const double s = scale();
  return {px / s, py / s};
}

Point ScreenLayout::gui_to_window(double gx, double gy) const {
  const double s = scale();
  return {gx * s, gy * s};
}

Point anchor_shift(Anchor a, double gui_w, double gui_h) {
  const int i = static_cast<int>(a);
  const double fx = (i % 3) / 2.0, fy = (i / 3) / 2.0;
  // On a layer narrower than the layout (a phone held upright) what holds to the bottom
  // right corner would run into what holds to the bottom left: it rises above it.
  constexpr double kNarrowRise = 208;
  const double rise = a == Anchor::BottomRight && gui_w < kGuiWidth - 0.5 ? kNarrowRise : 0;
  return {(gui_w - kGuiWidth) * fx, (gui_h - kGuiHeight) * fy - rise};
}

Point ScreenLayout::place(Point p, Anchor a) const {
  const Point d = anchor_shift(a, gui_width(), gui_height());
  return {p.x + d.x, p.y + d.y};
}

Rect ScreenLayout::place(const Rect& r, Anchor a) const {
  const Point d = anchor_shift(a, gui_width(), gui_height());
  return {r.x1 + d.x, r.y1 + d.y, r.x2 + d.x, r.y2 + d.y};
}

void Input::set_key(Key k, bool down) {
  if (k == Key::None || k == Key::Count) return;
  const auto i = static_cast<size_t>(k);
  // Only a change is journaled, so a key reported down again while held adds nothing.
  if (keyboard_[i] != down)
    journal_.push_back({down ? Change::Type::KeyDown : Change::Type::KeyUp, k, 0, {}});
  if (down) {
    keyboard_[i] = true;
    latched_[i] = true;  // seen by the next frame even if released before it
  } else {
    keyboard_[i] = false;
  }
}

void Input::bind_position(int scancode, Key k) {
  if (scancode < 0 || scancode >= kPositions) return;
  positions_[static_cast<size_t>(scancode)] = k;
}

void Input::clear_positions() { std::fill(positions_.begin(), positions_.end(), Key::None); }

Key Input::key_at_position(int scancode) const {
  return scancode >= 0 && scancode < kPositions ? positions_[static_cast<size_t>(scancode)] : Key::None;
}

bool Input::bound_by_position(Key k) const {
  return k != Key::None && std::find(positions_.begin(), positions_.end(), k) != positions_.end();
}

void Input::pointer_down(std::int64_t id, Point gui, Point window_frac) {
  if (id >= 1) touch_seen_ = true;
  pointer_up(id);
  // More fingers than any screen reports at once: a touch beyond them is not taken.
  if (pointers_.size() >= kMostPointers) return;
  journal_.push_back({Change::Type::PointerDown, Key::None, id, gui});
  Pointer p{id, gui, window_frac};
  pointers_.push_back(p);
  presses_pending_.push_back(p);
}

void Input::pointer_move(std::int64_t id, Point gui, Point window_frac) {
  for (auto& p : pointers_)
    if (p.id == id) {
      p.gui = gui;
      p.window_frac = window_frac;
    }
}

void Input::pointer_up(std::int64_t id) {
  auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == id; });
  if (it == pointers_.end()) return;
  journal_.push_back({Change::Type::PointerUp, Key::None, id, it->gui});
  // A press that lifts before any frame saw it still holds its key for one frame.
  for (const auto& pending : presses_pending_)
    if (pending.id == id) lifted_.push_back(*it);
  pointers_.erase(it);
}

void Input::release_all() {
  // The releases are journaled before the state is cleared. `now_` is left alone, so the next
  // begin_frame still reports these keys as released.
  for (int k = 1; k < kKeyCount; ++k)
    if (keyboard_[static_cast<size_t>(k)])
      journal_.push_back({Change::Type::KeyUp, static_cast<Key>(k), 0, {}});
  for (const auto& p : pointers_) journal_.push_back({Change::Type::PointerUp, Key::None, p.id, p.gui});
  keyboard_.reset();
  latched_.reset();
  pointers_.clear();
  lifted_.clear();
  presses_pending_.clear();
}

int Input::add_virtual_key(const Rect& area, Key key, Anchor anchor) {
  const int h = next_handle_++;
  const Point d = anchor_shift(anchor, gui_w_, gui_h_);
  // The unshifted area is kept too, so that set_gui_size shifts from it afresh instead of adding
  // shift to shift.
  vkeys_.push_back({h, {area.x1 + d.x, area.y1 + d.y, area.x2 + d.x, area.y2 + d.y}, area, anchor, key});
  return h;
}

void Input::set_gui_size(double w, double h) {
  if (w == gui_w_ && h == gui_h_) return;
  gui_w_ = w;
  gui_h_ = h;
  for (VirtualKey& v : vkeys_) {
    const Point d = anchor_shift(v.anchor, w, h);
    v.area = {v.design.x1 + d.x, v.design.y1 + d.y, v.design.x2 + d.x, v.design.y2 + d.y};
  }
}

void Input::delete_virtual_key(int handle) {
  std::erase_if(vkeys_, [&](const VirtualKey& v) { return v.handle == handle; });
}

void Input::clear_virtual_keys() { vkeys_.clear(); }

void Input::begin_frame() {
  prev_ = now_;
  now_ = keyboard_ | latched_;
  kb_pressed_ = now_ & ~kb_prev_;
  kb_pressed_[0] = false;
  kb_prev_ = now_;
  held_back_ &= keyboard_;
  now_ &= ~held_back_;
  latched_.reset();
  auto hold = [&](const Pointer& p) {
    for (const auto& v : vkeys_)
      if (v.area.contains(p.gui.x, p.gui.y)) now_[static_cast<size_t>(v.key)] = true;
  };
  for (const auto& p : pointers_) hold(p);
  for (const auto& p : lifted_) hold(p);
  lifted_.clear();
  now_[0] = false;
  pressed_ = now_ & ~prev_;
  released_ = prev_ & ~now_;
  presses_this_frame_.swap(presses_pending_);
  presses_pending_.clear();
}

}  // namespace mv
