// The game's screen colours and its panel look, shared by the menus, banners and HUD.
#pragma once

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
