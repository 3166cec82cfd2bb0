// SPDX-License-Identifier: GPL-3.0-or-later
// Basic value types of the game runtime: keys, colours, rectangles, and the
// angle and distance helpers that every kind uses. Angles are degrees
// counterclockwise with y growing downward, so direction 90 points up the screen.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

namespace mv {

using InstanceId = std::uint32_t;  // 0 is "no instance"
inline constexpr InstanceId kNoInstance = 0;
inline constexpr int kTimerCount = 12;
inline constexpr double kGuiWidth = 800.0;
inline constexpr double kGuiHeight = 450.0;
inline constexpr double kPi = 3.14159265358979323846;

// Every key the game answers. The platform maps physical keys, gamepad buttons and
// touch regions onto these.
enum class Key : std::uint8_t {
  None,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  Space,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  PageUp,
  Backspace,
  Escape,
  Enter,
  Count
};
inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// The name the input script and the report use ("A", "7", "Space", "F3", "PageUp").
std::string_view key_name(Key k);
std::optional<Key> key_from_name(std::string_view name);
// Key for a digit 0..9.
Key digit_key(int d);

struct Color {
  std::uint8_t r = 255, g = 255, b = 255;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color rgb(std::uint32_t v) {
    return Color{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                 static_cast<std::uint8_t>(v)};
  }
};
inline constexpr Color kWhite{255, 255, 255};
inline constexpr Color kBlack{0, 0, 0};

struct Point {
  double x = 0, y = 0;
};

// Axis-aligned box, [x1, x2] x [y1, y2].
struct Rect {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double w() const { return x2 - x1; }
  double h() const { return y2 - y1; }
  bool contains(double px, double py) const { return px >= x1 && px <= x2 && py >= y1 && py <= y2; }
  bool overlaps(const Rect& o) const { return x1 < o.x2 && o.x1 < x2 && y1 < o.y2 && o.y1 < y2; }
  static Rect xywh(double x, double y, double w, double h) { return {x, y, x + w, y + h}; }
};

// Distance between two boxes' edges; 0 when they touch or overlap.
inline double rect_distance(const Rect& a, const Rect& b) {
  const double dx = std::fmax(0.0, std::fmax(a.x1 - b.x2, b.x1 - a.x2));
  const double dy = std::fmax(0.0, std::fmax(a.y1 - b.y2, b.y1 - a.y2));
  return std::sqrt(dx * dx + dy * dy);
}

inline double deg_to_rad(double d) { return d * kPi / 180.0; }
inline double dcos(double deg) { return std::cos(deg_to_rad(deg)); }
inline double dsin(double deg) { return std::sin(deg_to_rad(deg)); }

// The point at distance d and angle a (degrees) from (x, y).
inline Point offset(double x, double y, double d, double a) { return {x + d * dcos(a), y - d * dsin(a)}; }
inline double point_distance(double x1, double y1, double x2, double y2) {
  return std::hypot(x2 - x1, y2 - y1);
}
// Direction from the first point to the second, in [0, 360).
inline double point_direction(double x1, double y1, double x2, double y2) {
  double a = std::atan2(-(y2 - y1), x2 - x1) * 180.0 / kPi;
  if (a < 0) a += 360.0;
  return a;
}
// Wraps an angle into [0, 360).
inline double wrap_angle(double a) {
  a = std::fmod(a, 360.0);
  if (a < 0) a += 360.0;
  return a;
}
// Signed smallest turn from `from` to `to`, in (-180, 180].
inline double angle_difference(double to, double from) {
  double d = wrap_angle(to - from);
  if (d > 180.0) d -= 360.0;
  return d;
}

}  // namespace mv
