// SPDX-License-Identifier: GPL-3.0-or-later
// The battle as a whole: the controller with victory, defeat, the views and the
// battle's own keys; the banners and alerts; the touch regions.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "common/fields.h"
#include "runtime/input.h"
#include "runtime/kind.h"
#include "runtime/names.h"

namespace mv {

class World;

void register_battle_control(Registry& reg);
void register_controller(Registry& reg);
void register_banners(Registry& reg);
void register_hud(Registry& reg);
void register_captions(Registry& reg);
void register_pause(Registry& reg);  // battle_control/pause.h

// The caption showing now: the newest radio call still playing, who says it and its
// words, for the frames it has left. None while no call plays or the player turned
// the captions off.
struct Caption {
  std::string_view speaker;  // "PILOT"
  std::string_view words;    // "Bombs away!"
  Color colour;              // the speaker's
  std::uint64_t frames_left;
};
std::optional<Caption> caption_now(const World& w);
// The radio over GAME OVER: from the lose banner on, no radio call reaches the speakers
// (the battle still counts them as playing for their length), and those on the air when
// it came up are cut off.
bool radio_silent(const World& w, SoundRef s);
void silence_radio(World& w);

// The controller's timer that raises the lose banner, set by whatever sinks the
// carrier: the carrier's wreck, or 30 frames after a sinking by shellfire.
inline constexpr int kDefeatTimer = 3;
inline constexpr int kDefeatDelay = 90;
inline constexpr int kShellfireDefeatDelay = 30;

// World extents of the four views, from the closest ("x4") to the widest ("x1").
inline constexpr double kViewWidths[4] = {800, 1200, 1800, 2880};

// Where the HUD's pieces hold on to the screen on a window that is not 16:9: the
// steering buttons and the wheel by the bottom-left corner, the firing buttons by the
// bottom-right, zoom and loadout by the top-left, the radar and the plane's warnings
// by the top-right, the banners by the centre.
inline constexpr Anchor kSteeringAnchor = Anchor::BottomLeft;
inline constexpr Anchor kFiringAnchor = Anchor::BottomRight;
inline constexpr Anchor kZoomAnchor = Anchor::TopLeft;
inline constexpr Anchor kRadarAnchor = Anchor::TopRight;
inline constexpr Anchor kBannerAnchor = Anchor::Centre;

// Where the map view lies on the GUI layer: by the top-right corner, below the top
// panel and the plane's warnings, above the sortie and firing buttons.
Rect map_frame(const World& w);

// The loadout panel: the nine buttons with what each load carries, the chosen one's
// frame and the card that reads it out.
void draw_loadout_panel(World& w, const Instance& controller);

// Raises one of the six alerts that show one at a time: spawned only while no other
// of them shows. Returns the alert, or null when it was dropped.
Instance* raise_alert(World& w, KindRef alert);
// The camera rule: a camera return unless one exists.
void return_camera_to_carrier(World& w);
// The lose banner comes `frames` from now (the controller's defeat timer).
void set_defeat_timer(World& w, int frames);
// The controller's zoom key.
void next_zoom(World& w, Instance& controller);

}  // namespace mv
