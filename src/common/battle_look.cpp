// SPDX-License-Identifier: GPL-3.0-or-later
// Fires, blasts, splashes, flashes, tracers, torpedo tracks and the player's marks.
#include "common/battle_look.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "common/fields.h"
#include "common/look.h"
#include "common/names.h"

namespace mv::look {
namespace {

const SpriteRef sSmokePuff{"sSmokePuff"};
const SpriteRef sFlame{"sFlame"};

// One wind for the whole battle, from the west-south-west as the sea's swell runs.
constexpr double kWindX = 0.3, kWindY = -0.1;

// Fires: one for every share of the hp lost, up to a hull's length's worth; each
// flickers through the flame's frames and trails its puffs of smoke down the wind.
constexpr double kUnitsPerFire = 28;  // of hull length
constexpr int kMostFires = 7;
constexpr int kFlameFrames = 3, kFlickerFrames = 5;
constexpr int kPuffsPerFire = 6;
constexpr double kFewerPuffsBelowScale = 0.6;
constexpr int kPuffLife = 120;      // frames a puff of a fire's smoke is seen
constexpr double kPuffAlpha = 0.6;  // at the fire, thinning to nothing
constexpr Color kFirstSmoke{150, 150, 150};
constexpr Color kBlackSmoke{24, 24, 26};

// Tracers: a line behind the bullet some frames of its flight long.
constexpr double kTracerFrames = 3, kTracerShortest = 5, kTracerLongest = 36;
constexpr double kTracerLeastPixels = 9, kTracerPixels = 1.4;
constexpr Color kAlliedTracer{255, 236, 150};
constexpr Color kEnemyTracer{255, 130, 70};

// A running torpedo's track.
constexpr double kTrackLength = 70;
constexpr int kTrackMarks = 7;
// Far out, on the screen: the track's least length, its foam's least size, its line.
constexpr double kTrackLeastPixels = 48, kTrackFoamPixels = 4, kTrackLinePixels = 1.5;

// The player's marks: shown where a pixel holds more than this much of the world.
constexpr double kMarkBelowScale = 0.8;
constexpr double kMarkPixels = 9;  // the box's half size, at the least
constexpr double kMarkPad = 4, kMarkArm = 9, kMarkWidth = 2;

// A look-only number in [0, 1) fixed by an instance and an index.
double hashed(InstanceId id, int i) {
  std::uint64_t h = (static_cast<std::uint64_t>(id) + 1) * 0x9E3779B97F4A7C15ull +
                    static_cast<std::uint64_t>(i) * 0xBF58476D1CE4E5B9ull;
  h ^= h >> 31;
  h *= 0x94D049BB133111EBull;
  h ^= h >> 29;
  return static_cast<double>(h >> 11) / 9007199254740992.0;
}

Color mix(Color a, Color b, double t) {
  auto m = [&](std::uint8_t x, std::uint8_t y) {
    return static_cast<std::uint8_t>(std::clamp(x + (y - x) * t, 0.0, 255.0));
  };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

}  // namespace

Body body_of(World& w, const Instance& self) {
  const SpriteInfo& s = w.sprites().get(self.sprite);
  if (!s.known) return {8, 8, self.x, self.y};
  const double ax = (s.width / 2 - s.origin_x) * self.xscale, ay = (s.height / 2 - s.origin_y) * self.yscale;
  const double c = dcos(self.angle), n = dsin(self.angle);
  return {s.width / 2 * std::abs(self.xscale), s.height / 2 * std::abs(self.yscale), self.x + ax * c + ay * n,
          self.y - ax * n + ay * c};
}

namespace {

void fires(World& w, const Instance& self, double lost, double heat) {
  if (lost <= 0.001 || heat <= 0) return;
  Renderer& g = w.gfx();
  const Body b = body_of(w, self);
  const int room = std::clamp(static_cast<int>(2 * b.half_len / kUnitsPerFire), 1, kMostFires);
  // A scratch shows only its hit smoke; the fires come with the hp lost, to the nearest.
  const int n = std::min(static_cast<int>(std::floor(lost * room + 0.5)), room);
  if (n <= 0) return;
  const double c = dcos(self.angle), s = dsin(self.angle);
  const double vx = self.speed * dcos(self.direction), vy = -self.speed * dsin(self.direction);
  const double wx = w.effects().wind_x(), wy = w.effects().wind_y();
  const auto frame = static_cast<std::int64_t>(w.frame());
  const Color smoke = mix(kFirstSmoke, kBlackSmoke, std::clamp(lost * 1.3, 0.0, 1.0));
  const double size = std::clamp(b.half_wid / 12, 0.6, 1.6);
  // Far out, where a puff is a few pixels across, half as many puffs make the same smoke.
  const int puffs = g.view_scale().x < kFewerPuffsBelowScale ? kPuffsPerFire / 2 : kPuffsPerFire;
  for (int i = 0; i < n; ++i) {
    const double along = (hashed(self.id, i) * 1.6 - 0.8) * b.half_len;
    const double across = (hashed(self.id, i + 50) - 0.5) * b.half_wid;
    const double fx = b.cx + along * c + across * s, fy = b.cy - along * s + across * c;
    const auto phase = static_cast<std::int64_t>(hashed(self.id, i + 100) * kPuffLife);
    for (int k = 0; k < puffs; ++k) {
      const auto age = static_cast<double>((frame + phase + k * kPuffLife / puffs) % kPuffLife);
      const double t = age / kPuffLife;
      const double r = (4 + age * 0.2) * size;
      g.sprite(sSmokePuff, 0, fx + (wx - vx) * age, fy + (wy - vy) * age, r / 16, r / 16, 0, smoke,
               kPuffAlpha * heat * (1 - t));
    }
    const int f = static_cast<int>((frame / kFlickerFrames + i) % kFlameFrames);
    const double flicker = 0.85 + 0.15 * hashed(self.id, static_cast<int>(frame / kFlickerFrames) + i * 7);
    g.sprite(sFlame, f, fx, fy, size * flicker, size * flicker, 0, kWhite, std::min(1.0, heat * 1.2));
  }
}

}  // namespace

void dress_effects(World& w) {
  w.effects().set_puff(sSmokePuff);
  w.effects().set_wind(kWindX, kWindY);
}

bool over_land(World& w, double x, double y) { return w.point_test(oIslandTerrain, x, y); }

void shot_falls(World& w, double x, double y, EffectSize size) {
  w.effect(over_land(w, x, y) ? EffectType::Dust : EffectType::Splash, size, x, y, kWhite);
}

void muzzle_flash(World& w, double x, double y, EffectSize size) {
  w.effect(EffectType::Flash, size, x, y, kWhite);
}

void blow_up(World& w, const Instance& victim) {
  const Body b = body_of(w, victim);
  w.blast(b.cx, b.cy, b.half_len, b.half_wid, victim.angle, !over_land(w, b.cx, b.cy));
}

void draw_fires(World& w, const Instance& self, double full_hp) {
  if (full_hp <= 0) return;
  fires(w, self, 1 - std::clamp(self.get(hp) / full_hp, 0.0, 1.0), 1);
}

void draw_wreck_fires(World& w, const Instance& self, double heat) { fires(w, self, heat, heat); }

namespace {
void tracer(World& w, Instance& self, Color c) {
  const double px = std::max(1e-3, w.gfx().view_scale().x);
  // Far out a tracer keeps a few pixels of length and grows brighter, or it is lost.
  const double len = std::max(std::clamp(self.speed * kTracerFrames, kTracerShortest, kTracerLongest),
                              kTracerLeastPixels / px);
  const double x2 = self.x - len * dcos(self.direction), y2 = self.y + len * dsin(self.direction);
  w.gfx().line(self.x, self.y, x2, y2, std::max(1.0, kTracerPixels / px), c, px < 1 ? 0.95 : 0.75);
  w.draw_self(self);
}
}  // namespace

void draw_tracer(World& w, Instance& self) { tracer(w, self, kAlliedTracer); }
void draw_enemy_tracer(World& w, Instance& self) { tracer(w, self, kEnemyTracer); }

void draw_torpedo_track(World& w, const Instance& self) {
  if (self.speed <= 0) return;
  const double px = std::max(1e-3, w.gfx().view_scale().x);
  const double c = dcos(self.direction), s = dsin(self.direction);
  // Far out the foam keeps its size on the screen, the track its length, and a pale
  // line runs down its middle so that a torpedo on its way is seen at every zoom.
  const double length = std::max(kTrackLength, kTrackLeastPixels / px);
  const double step = length / kTrackMarks;
  const double least = kTrackFoamPixels / px;
  const double alpha = px < 1 ? 0.75 : 0.5;
  if (px < 1)
    w.gfx().line(self.x, self.y, self.x - length * c, self.y + length * s, kTrackLinePixels / px, kSpray,
                 0.7);
  for (int k = 1; k <= kTrackMarks; ++k) {
    const double d = k * step, t = static_cast<double>(k) / kTrackMarks;
    const double r = std::max(2.5 + 4 * t, least * (0.6 + 0.8 * t));
    w.gfx().sprite(sSmokePuff, 0, self.x - d * c, self.y + d * s, r / 16, r / 16, 0, kSpray, alpha * (1 - t));
  }
}

void draw_player_mark(World& w, const Instance& self, Color c) {
  const double px = std::max(1e-3, w.gfx().view_scale().x);
  if (px >= kMarkBelowScale) return;
  // Corner brackets round the unit's turned box, a few pixels clear of it.
  const Body b = body_of(w, self);
  const double co = std::abs(dcos(self.angle)), si = std::abs(dsin(self.angle));
  const double pad = kMarkPad / px;
  const double ex = std::max(kMarkPixels / px, b.half_len * co + b.half_wid * si + pad);
  const double ey = std::max(kMarkPixels / px, b.half_len * si + b.half_wid * co + pad);
  const double arm = std::min(std::min(ex, ey), kMarkArm / px);
  const double width = kMarkWidth / px;
  for (const double sx : {-1.0, 1.0})
    for (const double sy : {-1.0, 1.0}) {
      const double x = b.cx + sx * ex, y = b.cy + sy * ey;
      for (const auto& [under, col, wid] :
           {std::tuple{true, kBlack, width * 2.2}, std::tuple{false, c, width}}) {
        const double a = under ? 0.5 : 0.9;
        w.gfx().line(x, y, x - sx * arm, y, wid, col, a);
        w.gfx().line(x, y, x, y - sy * arm, wid, col, a);
      }
    }
}

}  // namespace mv::look
