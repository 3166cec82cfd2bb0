// SPDX-License-Identifier: GPL-3.0-or-later
// The game's screen colours and its panel look, shared by the menus, banners and HUD.
#pragma once

#include <algorithm>

#include "runtime/world.h"

namespace mv::look {

inline constexpr Color kLightGrey{204, 208, 212};
inline constexpr Color kCyan{64, 232, 240};
inline constexpr Color kOrange{255, 168, 64};
inline constexpr Color kYellow{255, 232, 72};
inline constexpr Color kGreen{96, 232, 96};
inline constexpr Color kRed{255, 80, 72};
inline constexpr Color kPanel{8, 14, 20};

// The battle's smoke and fire.
inline constexpr Color kSmoke{128, 128, 128};
inline constexpr Color kDarkSmoke{64, 64, 64};
inline constexpr Color kFire{255, 140, 32};
inline constexpr Color kSpray{226, 240, 240};  // water thrown up by a blast

// A flak burst: for its first moments a sharp, dense puff (frame 0 of its sprite) that
// swells as it spreads, then it settles into the faint smudge of frame 1, and the smudge
// thins away to nothing a few seconds after the burst, so that a long battle's sky is not
// freckled with them. Only the look changes with age: the burst's box, and so what it hits,
// stays as it was until an aircraft flies into it.
inline const Field flak_born{"born"};             // the frame it burst
inline constexpr double kFlakPuffFrames = 24;     // the sharp puff
inline constexpr double kFlakSettleFrames = 150;  // then its smoke thins out to the smudge
inline constexpr double kFlakSmudgeAlpha = 0.85;  // the smudge at its thinnest
inline constexpr double kFlakFadeFrames = 180;    // then the smudge fades out
inline constexpr double kFlakGoneAt = kFlakPuffFrames + kFlakSettleFrames + kFlakFadeFrames;

// How much of the burst's own opacity its smudge shows at an age (frames since it burst):
// from 1 down to kFlakSmudgeAlpha over the settling, then down to 0 over the fade.
inline double flak_smudge_alpha(double age) {
  if (age < kFlakPuffFrames) return std::max(0.0, age) / kFlakPuffFrames;
  const double u = std::min(1.0, (age - kFlakPuffFrames) / kFlakSettleFrames);
  const double settled = 1.0 - (1.0 - kFlakSmudgeAlpha) * u;
  const double fade = (age - kFlakPuffFrames - kFlakSettleFrames) / kFlakFadeFrames;
  return settled * std::clamp(1.0 - fade, 0.0, 1.0);
}

inline void draw_flak_burst(World& w, Instance& self) {
  const double age = static_cast<double>(w.frame()) - self.get(flak_born);
  if (age >= kFlakGoneAt) return;
  Renderer& g = w.gfx();
  if (age < kFlakPuffFrames) {
    const double t = std::max(0.0, age) / kFlakPuffFrames;
    const double s = (0.75 + 0.35 * t) * self.xscale;
    g.sprite(self.sprite, 0, self.x, self.y, s, s, self.angle, self.blend, self.alpha);
    g.sprite(self.sprite, 1, self.x, self.y, s, s, self.angle, self.blend,
             self.alpha * flak_smudge_alpha(age));
    return;
  }
  const double u = std::min(1.0, (age - kFlakPuffFrames) / kFlakSettleFrames);
  const double s = (1.1 + 0.2 * u) * self.xscale;
  // The puff fades out over the first part of the settling, leaving the smudge.
  const double puff = std::max(0.0, 1.0 - 3.0 * u);
  if (puff > 0)
    g.sprite(self.sprite, 0, self.x, self.y, s, s, self.angle, self.blend, self.alpha * puff * 0.8);
  g.sprite(self.sprite, 1, self.x, self.y, s, s, self.angle, self.blend, self.alpha * flak_smudge_alpha(age));
}

// A dark rounded panel at the given opacity.
inline void panel(World& w, const Rect& r, double alpha) {
  w.gfx().round_rect(r, 10, kPanel, alpha);
  w.gfx().round_rect(r, 10, Color{120, 140, 150}, alpha * 0.6, true);
}

// A panel fitted around a text centred on (x, y), with the text on it.
inline void text_panel(World& w, double x, double y, std::string_view text, Font f, Color c,
                       double alpha = 0.6) {
  const double tw = w.gfx().text_width(f, text), th = w.gfx().text_height(f, text);
  panel(w, Rect{x - tw / 2 - 18, y - th / 2 - 12, x + tw / 2 + 18, y + th / 2 + 12}, alpha);
  w.gfx().text(f, x, y - th / 2, text, c, 1.0, Align::Center);
}

}  // namespace mv::look
