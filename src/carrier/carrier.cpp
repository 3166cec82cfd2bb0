// SPDX-License-Identifier: GPL-3.0-or-later
// The player's carrier oCarrier: the helm and throttle, the elevator, the landing
// craft and sortie keys, its anti-aircraft guns, the bridge's radio calls, its wake
// oWake, and its sinking into the wreck oCarrierDest.
#include "carrier/carrier.h"

#include <cmath>

#include "battle_control/battle_control.h"
#include "battle_control/refusals.h"
#include "battle_control/results.h"
#include "common/battle_look.h"
#include "common/battle_marks.h"
#include "common/damage.h"
#include "common/fields.h"
#include "common/game_sound.h"
#include "common/look.h"
#include "common/names.h"
#include "front_end/settings.h"
#include "runtime/world.h"

namespace mv {
namespace {

const SpriteRef sCarrier{"sCarrier"};
const SpriteRef sWake{"sWake"};
const SpriteRef sControlButtons{"sControlButtons"};
const Field launchf4f{"launchf4f"};
const Field stopping{"stopping"};
const Field battlestations{"battlestations"};
const Field turn_voice{"turn_voice"};
const Field ahead_voice{"ahead_voice"};

// oCarrier's timers.
enum CarrierTimer : int {
  kAaTimer = 0,              // the deck's anti-aircraft guns
  kWakeTimer = 1,            // a wake mark
  kLaunchTimer = 2,          // the deck is clear for the next sortie
  kBattleStationsTimer = 3,  // the bridge's lookout for zeros
};
// oCarrierDest's timer.
enum CarrierWreckTimer : int { kLifeboatsTimer = 0 };

// The helm and the throttle.
constexpr double kTurnRate = 0.2;       // degrees a frame, and only while under way
constexpr double kThrottleStep = 0.01;  // speed a frame, gained or lost (W, S, and all stop)
constexpr double kFullAhead = 1;
constexpr double kFullAstern = -1;
constexpr double kReverseCallBelow = 0.1;  // the reverse-throttle call, below this speed
// The HUD's wheel and throttle handle move with the helm; all stop sets the handle
// back to its stop mark.
constexpr double kWheelStep = 1;
constexpr double kHandleTop = 200, kHandleBottom = 50, kHandleStep = 0.5, kHandleAllStop = 128;

// Where things stand on the deck, along the keel from the centre (ahead positive).
constexpr double kDeckGunAstern = -100, kDeckGunToPort = -24;
constexpr double kSortieLaunchAhead = 16;
constexpr int kSortieInterval = 60;  // frames between two sortie launches

// The deck's anti-aircraft guns: one of the four fires at the nearest enemy aircraft
// while any is within range.
constexpr int kAaPeriod = 10;
constexpr double kAaRange = 256;
constexpr double kAaGunsAlong[4] = {64, 48, -48, -64};
constexpr double kAaShellSpeed = 4;

// The wake: a mark astern (ahead, going astern) while the ship makes way; each mark
// spreads and fades.
constexpr int kWakePeriod = 3;
constexpr double kWakeSpeed = 0.3;
constexpr double kWakeAlong = 110;
// Laid a little beneath the ship, so the wake never shows over its own deck (the island's
// ground lies deeper still, at 0.5 and 1).
constexpr double kWakeBeneath = 0.25;
constexpr double kWakeSpread = 0.0025, kWakeFade = 0.002;

// The bridge calls battle stations once when zeros come within range.
constexpr int kBattleStationsPeriod = 300;
constexpr double kBattleStationsRange = 320;

// The wreck puts out its lifeboats a while after the sinking, about the hull.
constexpr int kLifeboatsDelay = 60;
constexpr std::int64_t kMaxLifeboats = 20;
constexpr double kLifeboatSpreadX = 96, kLifeboatSpreadY = 24;

// The hp a running torpedo takes from the carrier: a fighter's, a bomber's.
constexpr int kFighterTorpedoDamage = 25;
constexpr int kBomberTorpedoDamage = 100;

// What the carrier starts with, by difficulty.
struct Start {
  Difficulty difficulty;
  double hp, planes, lcp;
};
constexpr Start kStarts[] = {{Difficulty::VeryEasy, 1000, 120, 12}, {Difficulty::Easy, 800, 100, 10},
                             {Difficulty::Medium, 600, 80, 8},      {Difficulty::Hard, 400, 60, 6},
                             {Difficulty::VeryHard, 200, 40, 4},    {Difficulty::Extreme, 100, 20, 2}};

// The sortie menu's five touch regions: key, top-left corner on the 800 x 450 layer
// (held to the screen's bottom-right corner, above the firing buttons), button frame.
struct SortieButton {
  Key key;
  double x, y;
  int frame;
};
constexpr SortieButton kSortieButtons[] = {{Key::F5, kGuiWidth - 512, kGuiHeight - 96, 11},
                                           {Key::F4, kGuiWidth - 432, kGuiHeight - 96, 10},
                                           {Key::F6, kGuiWidth - 512, kGuiHeight - 176, 12},
                                           {Key::F7, kGuiWidth - 432, kGuiHeight - 176, 13},
                                           {Key::F8, kGuiWidth - 352, kGuiHeight - 176, 16}};
constexpr Anchor kSortieAnchor = Anchor::BottomRight;

Instance* controller(World& w) { return w.first(oController); }
Instance* deck_gun(World& w, const Instance& cv) { return w.find(cv.ref(deckgun)); }
bool gun_manned(World& w, const Instance& cv) {
  const Instance* g = deck_gun(w, cv);
  return g && g->flag(active);
}
// A unit under the player's hand: the plane, a landing craft or marines.
bool unit_in_play(World& w) { return w.exists(oPlane) || w.exists(oLCP) || w.exists(oMarines); }
bool helm_free(World& w, const Instance& cv) { return !unit_in_play(w) && !gun_manned(w, cv); }

Start start_for(Difficulty diff) {
  Start s = kStarts[0];  // every difficulty has its row
  for (const Start& st : kStarts)
    if (diff == st.difficulty) s = st;
  return s;
}

void carrier_create(World& w, Instance& self) {
  w.follow_in_shown_views(self.id);
  const Start s = start_for(difficulty(w));
  self[hp] = s.hp;
  self[planes] = s.planes;
  self[lcp] = s.lcp;
  self[sortie] = 0;
  self[launchf4f] = 0;
  self[stopping] = 0;
  self[battlestations] = 0;
  self[turn_voice] = 0;
  self[ahead_voice] = 0;
  w.set_timer(self, kAaTimer, kAaPeriod);
  w.set_timer(self, kWakeTimer, kWakePeriod);
  w.set_timer(self, kBattleStationsTimer, kBattleStationsPeriod);
  Instance* gun = w.spawn(oDeckGun, self.x, self.y, self.depth - 1);
  self.set_ref(deckgun, gun ? gun->id : kNoInstance);
}

void carrier_frame(World& w, Instance& self) {
  self.direction = self.angle;
  if (Instance* gun = deck_gun(w, self)) {
    const Point astern = offset(self.x, self.y, kDeckGunAstern, self.angle);
    const Point port = offset(astern.x, astern.y, kDeckGunToPort, self.angle - 90);
    gun->x = port.x;
    gun->y = port.y;
    if (!gun->flag(active)) gun->angle = self.angle;
  }
  if (self.flag(stopping)) {
    if (self.speed > 0) {
      self.speed = std::max(0.0, self.speed - kThrottleStep);
    } else if (self.speed < 0) {
      self.speed = std::min(0.0, self.speed + kThrottleStep);
    }
    // Hundredths added and taken away leave rounding dust: a speed this small is stopped.
    if (std::fabs(self.speed) < 1e-9) self.speed = 0;
    if (self.speed == 0) self[stopping] = 0;
  }
}

void helm_turn(World& w, Instance& self, double turn, SoundRef call, int voice, double wheel) {
  if (helm_free(w, self)) {
    if (self.speed != 0) self.angle += turn;
    if (chatter_on(w) && self.get(turn_voice) != voice && !w.playing(call)) {
      w.play(call);
      self[turn_voice] = voice;
    }
  }
  self.direction = self.angle;
  if (!gun_manned(w, self))
    if (Instance* c = controller(w)) (*c)[ship_wheel] += wheel;
}

void carrier_key_held(World& w, Instance& self, Key k) {
  Instance* c = controller(w);
  switch (k) {
    case Key::A:
      helm_turn(w, self, kTurnRate, sndTurnPort, 1, kWheelStep);
      break;
    case Key::D:
      helm_turn(w, self, -kTurnRate, sndTurnStarboard, 2, -kWheelStep);
      break;
    case Key::W:
      if (!helm_free(w, self)) break;
      if (self.speed < kFullAhead) self.speed = std::min(kFullAhead, self.speed + kThrottleStep);
      if (c && c->get(throttle_handle) < kHandleTop) (*c)[throttle_handle] += kHandleStep;
      if (self.speed >= kFullAhead && chatter_on(w) && !self.flag(ahead_voice)) {
        if (!w.playing(sndAheadFull)) w.play(sndAheadFull);
        self[ahead_voice] = 1;
      }
      break;
    case Key::S:
      if (!helm_free(w, self)) break;
      if (self.speed > kFullAstern) self.speed = std::max(kFullAstern, self.speed - kThrottleStep);
      if (c && c->get(throttle_handle) > kHandleBottom) (*c)[throttle_handle] -= kHandleStep;
      if (chatter_on(w) && self.speed < kReverseCallBelow && !w.playing(sndReverseThrottle))
        w.play(sndReverseThrottle);
      break;
    default:
      break;
  }
}

void carrier_key_released(World&, Instance& self, Key k) {
  if (k == Key::A || k == Key::D) self[turn_voice] = 0;
  if (k == Key::W) self[ahead_voice] = 0;
}

void open_or_close_sortie_menu(World& w, Instance& self) {
  if (!self.flag(sortie)) {
    self[sortie] = 1;
    if (self.get(planes) <= 0) refuse(w, Refusal::NoPlanesAboard);
    if (self.get(planes) > 0) {
      play_call(w, sndManPlanes);
      self.frame = 1;
      for (const SortieButton& b : kSortieButtons)
        w.input().add_virtual_key(Rect::xywh(b.x, b.y, 64, 64), b.key, kSortieAnchor);
    }
    return;
  }
  self[sortie] = 0;
  // Delete the regions of F4 to F8, whoever added them.
  std::vector<int> doomed;
  for (const VirtualKey& v : w.input().virtual_keys())
    if (v.key >= Key::F4 && v.key <= Key::F8) doomed.push_back(v.handle);
  for (int h : doomed) w.input().delete_virtual_key(h);
}

void launch_sortie(World& w, Instance& self, int mission) {
  if (self.get(planes) <= 0) return refuse(w, Refusal::NoPlanesAboard);
  if (self.flag(launchf4f)) return refuse(w, Refusal::SortieTooSoon);
  self[launchf4f] = 1;
  tally(w, Tally::SortiesFlown);
  const Point at = offset(self.x, self.y, kSortieLaunchAhead, self.angle);
  if (Instance* f = w.spawn(oF4F, at.x, at.y, -5)) (*f)[sortie] = mission;
  w.set_timer(self, kLaunchTimer, kSortieInterval);
}

void carrier_key_pressed(World& w, Instance& self, Key k) {
  switch (k) {
    case Key::Q:
      play_call(w, sndAllStop);
      if (Instance* c = controller(w)) (*c)[throttle_handle] = kHandleAllStop;
      self[stopping] = 1;
      break;
    case Key::Z:
      if (!unit_in_play(w) && self.get(planes) > 0) {
        self[planes] -= 1;
        self.frame = 1;
        const Point at = offset(self.x, self.y, kElevatorAlong, self.angle);
        w.spawn(oPlane, at.x, at.y, -5);
      } else {
        refuse(w, unit_in_play(w) ? Refusal::UnitOut : Refusal::NoPlanesAboard);
      }
      break;
    case Key::L:
      if (!unit_in_play(w) && self.get(lcp) > 0) {
        self[lcp] -= 1;
        const Point at = offset(self.x, self.y, kLcpLaunchAhead, self.angle);
        if (Instance* craft = w.spawn(oLCP, at.x, at.y, self.depth)) craft->angle = self.angle;
      } else if (!w.exists(oMarines)) {
        refuse(w, unit_in_play(w) ? Refusal::UnitOut : Refusal::NoCraftAboard);
      }
      if (w.exists(oMarines)) {
        for (Instance* m : w.all_of(oMarines)) w.convert(*m, oMarineGarrison);
        if (!w.exists(oCameraToCv)) w.spawn(oCameraToCv, self.x, self.y, 0);  // one return at a time
      }
      break;
    case Key::F3:
      open_or_close_sortie_menu(w, self);
      break;
    case Key::F4:
      launch_sortie(w, self, kSortieAntiShip);
      break;
    case Key::F5:
      launch_sortie(w, self, kSortieAntiCarrier);
      break;
    case Key::F6:
      launch_sortie(w, self, kSortieCap);
      break;
    case Key::F7:
      launch_sortie(w, self, kSortieGround);
      break;
    case Key::F8:
      for (Instance* f : w.all_of(oF4F)) (*f)[sortie] = kSortieReturn;
      break;
    default:
      break;
  }
}

void carrier_aa(World& w, Instance& self) {
  w.set_timer(self, kAaTimer, kAaPeriod);
  if (!w.exists(oAiPlanes) || w.edge_distance(self, oAiPlanes) >= kAaRange) return;
  if (sound_on(w) && within_earshot(w, self, kEarshot, {oPlane, oMarines, oLCP})) w.play(sndFlak);
  const double along = kAaGunsAlong[w.random().irandom(0, 3)];
  const Point gun = offset(self.x, self.y, along, self.angle);
  const Instance* target = w.nearest(oAiPlanes, gun.x, gun.y);
  if (!target) return;
  if (Instance* shell = w.spawn(oCarrierAA_bullet, gun.x, gun.y, self.depth)) {
    shell->speed = kAaShellSpeed;
    shell->direction = point_direction(gun.x, gun.y, target->x, target->y);
    shell->angle = shell->direction;
  }
}

void carrier_wake(World& w, Instance& self) {
  w.set_timer(self, kWakeTimer, kWakePeriod);
  double along = 0;
  if (self.speed >= kWakeSpeed) along = kWakeAlong;
  if (self.speed <= -kWakeSpeed) along = -kWakeAlong;
  if (along == 0) return;
  const Point at = offset(self.x, self.y, along, self.angle);
  if (Instance* wake = w.spawn(oWake, at.x, at.y, self.depth + kWakeBeneath)) wake->angle = self.angle;
}

void battle_stations_call(World& w, Instance& self) {
  w.set_timer(self, kBattleStationsTimer, kBattleStationsPeriod);
  if (!chatter_on(w) || !w.exists(oZero)) return;
  const double d = w.edge_distance(self, oZero);
  if (!self.flag(battlestations) && d < kBattleStationsRange) {
    self[battlestations] = 1;
    if (!w.playing(sndBattlestations)) w.play(sndBattlestations);
  }
  if (d >= kBattleStationsRange) self[battlestations] = 0;
}

// A running torpedo takes `Damage` hp; the carrier it sinks leaves its deck gun
// standing, darkened.
template <int Damage>
void hit_by_torpedo(World& w, Instance& self, Instance& torpedo) {
  if (torpedo.speed != 2) {
    w.remove(torpedo);
    return;
  }
  w.spawn(oTorpedoExplosion, torpedo.x, torpedo.y, self.depth);
  w.remove(torpedo);
  apply_hit(w, self,
            {.damage = Damage,
             .smoke = std::nullopt,
             .explosion = std::nullopt,
             .on_kill =
                 [](World& world, Instance& cv) {
                   if (Instance* gun = deck_gun(world, cv)) gun->blend = kBlack;
                 },
             .wreck = Wreck::ship(oCarrierDest)});
}

// The carrier burns for the hp it has lost of what it started with, and at the wide
// zooms wears the cyan mark the map view gives it.
void carrier_draw(World& w, Instance& self) {
  w.draw_shadow(self, 2, -2);
  w.draw_self(self);
  look::draw_fires(w, self, start_for(difficulty(w)).hp);
  look::draw_player_mark(w, self, look::kCyan);
}

// Under a cloud the carrier and its fires are drawn again over it.
void carrier_through_cloud(World& w, Instance& self) {
  if (look::draw_through_cloud(w, self)) look::draw_fires(w, self, start_for(difficulty(w)).hp);
}

void carrier_gui(World& w, Instance& self) {
  if (!self.flag(sortie)) return;
  const double alpha = w.global_number("guiAlpha", 0.5);
  for (const SortieButton& b : kSortieButtons) {
    const Point at = w.layout().place(Point{b.x + 32, b.y + 32}, kSortieAnchor);
    w.gfx().sprite(sControlButtons, b.frame, at.x, at.y, 1, 1, 0, kWhite, alpha);
  }
}

// ---- the wreck ----

void wreck_create(World& w, Instance& self) {
  self.blend = Color{64, 64, 64};
  self.frame = 1;
  w.spawn(oLargeSmokeUp, self.x, self.y, self.depth);
  if (Instance* c = controller(w)) w.set_timer(*c, kDefeatTimer, kDefeatDelay);
  w.set_timer(self, kLifeboatsTimer, kLifeboatsDelay);
}

void wreck_lifeboats(World& w, Instance& self) {
  const auto n = w.random().irandom(0, kMaxLifeboats);
  for (std::int64_t i = 0; i < n; ++i) {
    const double x = w.random().real(self.x - kLifeboatSpreadX, self.x + kLifeboatSpreadX);
    const double y = w.random().real(self.y - kLifeboatSpreadY, self.y + kLifeboatSpreadY);
    w.spawn(oLifeboatShip, x, y, self.depth);
  }
}

// ---- the wake ----

void wake_create(World&, Instance& self) {
  self.alpha = 1;
  self.frame_speed = 0;
}

void wake_frame(World& w, Instance& self) {
  self.yscale += kWakeSpread;
  if (self.alpha > 0) self.alpha -= kWakeFade;
  if (self.alpha <= 1e-9) w.remove(self);
}

}  // namespace

void register_carrier(Registry& reg) {
  reg.kind(oCarrier)
      .sprite(sCarrier)
      .groups({oUS_ships})
      .on_create(carrier_create)
      .on_frame(carrier_frame)
      .on_key_held(carrier_key_held)
      .on_key_pressed(carrier_key_pressed)
      .on_key_released(carrier_key_released)
      .on_timer(kAaTimer, carrier_aa)
      .on_timer(kWakeTimer, carrier_wake)
      .on_timer(kLaunchTimer, [](World&, Instance& self) { self[launchf4f] = 0; })
      .on_timer(kBattleStationsTimer, battle_stations_call)
      .on_room_edge([](World&, Instance& self) { self.speed = 0; })
      .on_contact(oAiTorpedo, hit_by_torpedo<kFighterTorpedoDamage>)
      .on_contact(oG4M_Torpedoes, hit_by_torpedo<kBomberTorpedoDamage>)
      .on_draw(carrier_draw)
      .on_draw_over(look::kOverCloudsDepth, carrier_through_cloud)
      .on_gui_draw(carrier_gui);
  reg.kind(oCarrierDest)
      .on_create(wreck_create)
      .on_timer(kLifeboatsTimer, wreck_lifeboats)
      .on_draw([](World& w, Instance& self) {
        w.draw_self(self);
        look::draw_wreck_fires(w, self, 1);
      });
  reg.kind(oWake).sprite(sWake).on_create(wake_create).on_frame(wake_frame);
  register_carrier_guns(reg);
}

}  // namespace mv
