// SPDX-License-Identifier: GPL-3.0-or-later
// The rule that places the battle's sounds against the view.
#include "sound/placement.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sound/catalog.h"

namespace mv::sound {

Placing placing(std::string_view name) {
  if (name == "sndSea") return Placing::Wide;
  // Sounds for the player himself, wherever the battle is: the menu, the loadout, a flag
  // won, a press refused.
  if (name == "sndButton" || name == "sndArmingAircraft" || name == "sndFlagCapture" || name == "sndRefused")
    return Placing::Centred;
  const SoundEntry* s = find(name);
  return s && s->type != SoundType::Effect ? Placing::Centred : Placing::Placed;
}

// Measures in half-views from the centre, so an edge lies at 1 whatever the view's size.
Placement place(const Seen& seen, double x, double y) {
  const double hw = (seen.x2 - seen.x1) / 2, hh = (seen.y2 - seen.y1) / 2;
  // The negated tests also turn away a NaN size, before it is divided by.
  if (!(hw > 0) || !(hh > 0) || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(hw) ||
      !std::isfinite(hh))
    return {};
  const double dx = (x - (seen.x1 + hw)) / hw, dy = (y - (seen.y1 + hh)) / hh;
  Placement p;
  p.pan = static_cast<float>(std::clamp(dx, -1.0, 1.0)) * kWidestPan;
  const double across = std::max(std::fabs(dx), std::fabs(dy));  // 1 on the view's edge
  if (across <= 1) {
    // Falls with the square: halfway out the level is 0.9, at the edge 0.6, where the fade below
    // takes over without a step.
    p.level = static_cast<float>(1 - (1 - kEdgeLevel) * across * across);
    return p;
  }
  // Zero on an axis where the point is within the view; 600 units past an edge, fade is 0.5 and
  // the level 0.15.
  const double ox = std::max({seen.x1 - x, 0.0, x - seen.x2});
  const double oy = std::max({seen.y1 - y, 0.0, y - seen.y2});
  const double fade = std::max(0.0, 1 - std::hypot(ox, oy) / kSilentPast);
  p.level = static_cast<float>(kEdgeLevel * fade * fade);
  return p;
}

Stereo stereo(const Placement& p) {
  // Tested before clamping, since clamp would let a NaN through; a level that is not finite
  // becomes silence.
  const float pan = std::clamp(std::isfinite(p.pan) ? p.pan : 0.0f, -1.0f, 1.0f);
  const float level = std::clamp(std::isfinite(p.level) ? p.level : 0.0f, 0.0f, 1.0f);
  // Equal power, raised so that the middle is 1 on both sides, held at 1.
  const float angle = (pan + 1) * std::numbers::pi_v<float> / 4;
  const float raise = std::numbers::sqrt2_v<float>;
  // At pan 0.8 the left gain is about 0.22, while the right would be 1.4 and is held at 1.
  return {level * std::min(1.0f, raise * std::cos(angle)), level * std::min(1.0f, raise * std::sin(angle))};
}

void turn_gains(std::span<std::int16_t> frames, Stereo from, Stereo to) {
  const std::size_t n = frames.size() / 2;
  // Unity gains leave the samples untouched, and an empty block must not reach the division by n.
  if (n == 0 || (from.left == 1 && from.right == 1 && to.left == 1 && to.right == 1)) return;
  const float dl = (to.left - from.left) / static_cast<float>(n),
              dr = (to.right - from.right) / static_cast<float>(n);
  float l = from.left, r = from.right;
  // Stepping before scaling puts the last frame on `to`: four frames from 1 to 0 get 0.75, 0.5,
  // 0.25, 0.
  for (std::size_t i = 0; i < n; ++i) {
    l += dl;
    r += dr;
    const float a = static_cast<float>(frames[2 * i]) * l, b = static_cast<float>(frames[2 * i + 1]) * r;
    frames[2 * i] = static_cast<std::int16_t>(std::lrint(std::clamp(a, -32768.0f, 32767.0f)));
    frames[2 * i + 1] = static_cast<std::int16_t>(std::lrint(std::clamp(b, -32768.0f, 32767.0f)));
  }
}

}  // namespace mv::sound
