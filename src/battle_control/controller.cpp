// SPDX-License-Identifier: GPL-3.0-or-later
// The battle controller oController: it opens the battle, keeps the counters of
// primary targets and enemy-held flags, checks for victory, raises the lose banner,
// scatters wave marks on the sea, runs the four views and the map, and answers zoom,
// map view, loadout, restart and quit (each asking first in a battle), and the pause.
// Also the camera return oCameraToCv and the wave mark oWave.
#include <algorithm>

#include "battle_control/battle_control.h"
#include "battle_control/pause.h"
#include "battle_control/refusals.h"
#include "common/battle_look.h"
#include "common/game_sound.h"
#include "common/names.h"
#include "front_end/settings.h"
#include "runtime/world.h"

namespace mv {
namespace {

const SpriteRef sWave{"sWave"};

// oController's timers; its defeat timer (kDefeatTimer) is set by others.
enum ControllerTimer : int { kWaveTimer = 1, kVictoryTimer = 2 };
static_assert(kDefeatTimer != kWaveTimer && kDefeatTimer != kVictoryTimer);
// oCameraToCv's timer.
enum CameraReturnTimer : int { kReturnTimer = 0 };

constexpr int kVictoryCheckPeriod = 90;
constexpr int kCameraReturnDelay = 90;  // frames before the views go back to the carrier
// A wave mark on the sea in view every 1 to 30 frames, drifting up and fading.
constexpr std::int64_t kWaveMaxPeriod = 30;
constexpr double kWaveDrift = 0.05, kWaveFade = 0.01;

bool in_tutorial(const World& w) { return w.room().name == "rTutorial"; }

// The 24 touch regions: 64 x 64, by their top-left corners on the 800 x 450 layer,
// each cluster held to its corner of the screen.
void add_touch_regions(World& w) {
  struct Region {
    Key key;
    double x, y;
    Anchor anchor;
  };
  constexpr Anchor kS = kSteeringAnchor, kF = kFiringAnchor;
  static const Region regions[] = {
      {Key::A, 32, 290, kS},         {Key::W, 96, 226, kS},
      {Key::D, 160, 290, kS},        {Key::S, 96, 354, kS},
      {Key::Z, 96, 290, kS},         {Key::L, 32, 354, kS},
      {Key::G, 160, 354, kS},        {Key::Q, 32, 226, kS},
      {Key::E, 160, 226, kS},        {Key::F3, 448, 354, kF},
      {Key::F1, 528, 354, kF},       {Key::F2, 608, 354, kF},
      {Key::Space, 688, 354, kF},    {Key::PageUp, 0, 64, kZoomAnchor},
      {Key::O, 64, 64, kZoomAnchor},
  };
  for (const Region& r : regions) w.input().add_virtual_key(Rect::xywh(r.x, r.y, 64, 64), r.key, r.anchor);
  for (int k = 1; k <= 9; ++k)
    w.input().add_virtual_key(Rect::xywh(128 + 64.0 * (k - 1), 64, 64, 64), digit_key(k), kZoomAnchor);
  add_pause_button(w);
}

// How far a view that follows may show open sea past the room's edges, in GUI units:
// the steering buttons reach 224 in from the left and up to 226 from the bottom, the
// top panel with the zoom buttons 128 down from the top; the right side is given as
// much as the left, so a carrier placed at either edge starts where the player can see
// it, clear of every button, at every zoom.
constexpr View::Edges kPanPast{256, 160, 256, 256};

// The map shows twice the widest view's width and height, on a port whose shape
// follows the window's between 16:9 and 3:4.
constexpr double kMapScale = 2;
constexpr double kMapFrameWidth = 240;

void set_up_views(World& w) {
  for (int n = 0; n < kViewCount; ++n) {
    View& v = w.view(n);
    v.w = kViewWidths[n];
    v.h = kViewWidths[n] * 9.0 / 16.0;
    v.x = (w.room_width() - v.w) / 2;
    v.y = (w.room_height() - v.h) / 2;
    v.shown = n == 0;
    v.ahead = n == 1;  // the next zoom
    v.follow = kNoInstance;
    v.port = Rect{0, 0, 1, 1};
    v.pan_past = kPanPast;
  }
  View& map = w.map_view();
  map.shown = false;
  map.follow = kNoInstance;
}

// The map follows what the main view follows, over twice the widest view's extent on
// this window (a scale that stays put across zooms, so its kept pictures of the
// ground are made once), in its frame by the top-right corner.
void place_map_view(World& w) {
  View& map = w.map_view();
  const Rect frame = map_frame(w);
  const double gw = w.layout().gui_width(), gh = w.layout().gui_height();
  map.port = Rect{frame.x1 / gw, frame.y1 / gh, frame.x2 / gw, frame.y2 / gh};
  const Rect widest = w.shown_rect(kViewCount - 1);
  map.w = widest.w() * kMapScale;
  map.h = widest.h() * kMapScale;
  map.pan_past = {};
  for (int n = 0; n < kViewCount; ++n) {
    const View& main = w.view(n);
    if (!main.shown) continue;
    map.follow = main.follow;
    // Following nothing (before the carrier is placed), it shows round the main view.
    if (!w.find(main.follow)) {
      const Rect r = w.shown_rect(n);
      map.x = (r.x1 + r.x2 - map.w) / 2;
      map.y = (r.y1 + r.y2 - map.h) / 2;
    }
    break;
  }
}

void controller_create(World& w, Instance& self) {
  look::dress_effects(w);
  self[zoom] = 1;
  self[loadout_open] = 0;
  self[loadout] = 1;
  if (!in_tutorial(w)) w.spawn(oMissionStart, 400, 225, -100);
  w.set_timer(self, kWaveTimer, static_cast<int>(w.random().irandom(1, kWaveMaxPeriod)));
  add_touch_regions(w);
  if (!in_tutorial(w)) w.set_timer(self, kVictoryTimer, kVictoryCheckPeriod);
  resolve_random_settings(w);
  if (!in_tutorial(w) && !w.global_text("scenario").empty()) w.spawn(oScenarioGoal, 0, 0, -100);
  self[ship_wheel] = 0;
  self[throttle_handle] = 128;
  set_up_views(w);
  // The title music belongs to the screens outside a battle, however a battle began.
  w.stop(sndMusic);
  // The sea and the wind under the battle, so that it is never dead silent.
  if (sound_on(w)) w.loop(sndSea);
}

// The decorations (clouds, palms, grass, sea oats, rocks, surf) are never switched off
// by what the views show: what a player sees must not change the battle, and each costs
// nothing out of sight anyway. Clouds drift and give cover everywhere; palms are cleared
// from the targets they stand on wherever they are; the surf is drawn as it stands from
// the frame number; grass, sea oats, rocks and palms never change and are drawn from the
// kept pictures of the ground, only where a view shows them.
void controller_frame(World& w, Instance&) {
  w.set_global("primarytargets", static_cast<double>(w.count(oPrimaryTargets)));
  w.set_global("captureflags", static_cast<double>(w.count(oCaptureFlag)));
  place_map_view(w);
}

// A wave mark is made at every turn of the timer, wherever view 0 looks, so that the
// marks the battle holds never hang on the views; one that falls on land is never shown.
void ambient_waves(World& w, Instance& self) {
  const View& v = w.view(0);
  const double x = w.random().real(v.x, v.x + v.w);
  const double y = w.random().real(v.y, v.y + v.h);
  const bool on_land = w.point_test(oIslandTerrain, x, y);
  if (Instance* mark = w.spawn(oWave, x, y, 1)) mark->visible = !on_land;
  w.set_timer(self, kWaveTimer, static_cast<int>(w.random().irandom(1, kWaveMaxPeriod)));
}

void victory_check(World& w, Instance& self) {
  // A scenario's goal keeper decides its battle by the scenario's own goal.
  if (!w.exists(oScenarioGoal) && !w.exists(oPrimaryTargets) && !w.exists(oCaptureFlag) &&
      !w.exists(oMissionWin))
    w.spawn(oMissionWin, 400, 150, -100);
  w.set_timer(self, kVictoryTimer, kVictoryCheckPeriod);
}

void controller_key(World& w, Instance& self, Key k) {
  switch (k) {
    case Key::R:
      if (!ask_before(w, Key::R)) w.restart_game();
      return;
    case Key::Backspace:
      if (!ask_before(w, Key::Backspace)) w.quit();
      return;
    case Key::Escape:
      open_pause(w);
      return;
    case Key::M:
      w.map_view().shown = !w.map_view().shown;
      return;
    case Key::PageUp:
      next_zoom(w, self);
      return;
    case Key::O:
      self[loadout_open] = self.flag(loadout_open) ? 0 : 1;
      return;
    default:
      break;
  }
  const int digit = static_cast<int>(k) - static_cast<int>(Key::Num0);
  if (digit >= 1 && digit <= 9) {
    if (sound_on(w) && !w.playing(sndArmingAircraft)) w.play(sndArmingAircraft);
    if (self.flag(loadout_open)) {
      self[loadout] = digit;
    } else {
      refuse(w, Refusal::LoadoutClosed);
    }
  }
}

}  // namespace

Rect map_frame(const World& w) {
  const double gw = w.layout().gui_width(), gh = w.layout().gui_height();
  const double h = std::clamp(kMapFrameWidth * gh / gw, kMapFrameWidth * 9 / 16, kMapFrameWidth * 4 / 3);
  return Rect::xywh(gw - 8 - kMapFrameWidth, 136, kMapFrameWidth, h);
}

void next_zoom(World& w, Instance& controller) {
  int z = static_cast<int>(controller.get(zoom)) + 1;
  if (z >= 5) z = 1;
  controller[zoom] = z;
  for (int n = 0; n < kViewCount; ++n) {
    w.view(n).shown = n == z - 1;
    w.view(n).ahead = n == z % kViewCount;  // the zoom after this one
  }
  Instance* target = w.first(oMarines);
  if (!target) target = w.first(oLCP);
  if (!target) target = w.first(oPlane);
  if (!target) target = w.first(oCarrier);
  if (target) w.view(z - 1).follow = target->id;
}

void return_camera_to_carrier(World& w) {
  if (!w.exists(oCameraToCv)) w.spawn(oCameraToCv, 0, 0, 0);
}

void set_defeat_timer(World& w, int frames) {
  if (Instance* c = w.first(oController)) w.set_timer(*c, kDefeatTimer, frames);
}

void register_controller(Registry& reg) {
  reg.kind(oController)
      .on_create(controller_create)
      .on_frame(controller_frame)
      .on_timer(kWaveTimer, ambient_waves)
      .on_timer(kVictoryTimer, victory_check)
      .on_timer(kDefeatTimer, [](World& w, Instance&) { w.spawn(oMissionLose, 400, 150, -100); })
      .on_key_pressed(controller_key);
  reg.kind(oCameraToCv)
      .on_create([](World& w, Instance& self) { w.set_timer(self, kReturnTimer, kCameraReturnDelay); })
      .on_timer(kReturnTimer, [](World& w, Instance& self) {
        if (Instance* cv = w.first(oCarrier)) w.follow_in_shown_views(cv->id);
        w.remove(self);
      });
  reg.kind(oWave)
      .sprite(sWave)
      .on_create([](World&, Instance& self) {
        self.speed = kWaveDrift;
        self.direction = 270;
      })
      .on_frame([](World& w, Instance& self) {
        self.alpha -= kWaveFade;
        if (self.alpha <= 0.01) w.remove(self);
      });
}

}  // namespace mv
