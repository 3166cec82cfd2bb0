// SPDX-License-Identifier: GPL-3.0-or-later
// The island map: islands oIsland made of terrain pieces oIslandTerrain, their surf
// oShoreWaves, the ground decorations oGrass, oRocks, oSeaoats_place and oSeaoats,
// palms oPalm, land targets, the coast gun mount oCoastGunMount, and the drifting
// clouds oCloud. Everything is placed by the map creator when a battle room starts.
#include <algorithm>
#include <cmath>
#include <vector>

#include "battle_map/battle_map.h"
#include "common/fields.h"
#include "common/names.h"
#include "front_end/settings.h"
#include "island_defences/island_defences.h"
#include "runtime/world.h"

namespace mv {
namespace {

const SpriteRef sIslandTerrain{"sIslandTerrain"};
const SpriteRef sIslandGreen{"sIslandGreen"};
const SpriteRef sPalm{"sPalm"};
const SpriteRef sRocks{"sRocks"};
const SpriteRef sGrass{"sGrass"};
const SpriteRef sSeaoats{"sSeaoats"};
const SpriteRef sCloud{"sCloud"};
const SpriteRef sCoastGunMount{"sCoastGunMount"};
const SpriteRef sSurf[3] = {SpriteRef{"sShoreWaves1"}, SpriteRef{"sShoreWaves2"}, SpriteRef{"sShoreWaves3"}};
const Field born{"born"};
const KindRef oIslandGreen{"oIslandGreen"};

// The surf swells and fades for its first 150 frames, then turns between ebbing and
// swelling every 120, by this much scale and opacity a frame.
constexpr int kSurfFirstTurn = 150, kSurfTurn = 120;
constexpr double kSurfSwell = 0.001, kSurfFade = 0.002;

// An island: this many terrain pieces within this radius of its centre, by island size
// (a size not yet resolved from "Random" builds a medium island).
struct IslandShape {
  IslandSize size;
  int pieces;
  double radius;
};
constexpr IslandShape kIslandShapes[] = {{IslandSize::Small, 10, 80},
                                         {IslandSize::Medium, 20, 160},
                                         {IslandSize::Large, 30, 240},
                                         {IslandSize::Huge, 40, 320}};
constexpr std::int64_t kMaxSurf = 3;  // surf pieces on a terrain piece

// What grows on a piece of land, and how far from its centre: decorations (grass,
// rocks, sea oats), palms, and now and then a reef of rocks further out.
constexpr std::int64_t kMaxDecorations = 20, kMaxPalms = 8, kMaxReefRocks = 20;
constexpr double kDecorationsFrom = 8, kPalmsFrom = 32, kGrowthTo = 72;
constexpr double kReefFrom = 80, kReefTo = 192;
// A clump of sea oats: up to this many, this far about its place.
constexpr std::int64_t kMaxSeaOats = 32, kSeaOatsSpread = 32;

// Clouds drift west; one that has drifted out past the west edge comes in again at
// the east edge, so the sky keeps its clouds for the whole battle.
constexpr double kCloudSpeed = 0.1, kCloudAlpha = 0.7;

// The twelve-entry pick of land targets; the single AA gun is listed twice.
const KindRef kLandTargets[12] = {oAA_gun, oAA_gun,   oAA_dualgun, oAA_triplegun, oArmyCamp, oBunker,
                                  oTower,  oHedgehog, oBarbedWire, oCoastGun,     oFuelTank, oArmor};

void island_create(World& w, Instance& self) {
  const IslandSize size = islandsize(w);
  IslandShape shape = kIslandShapes[1];  // medium, for a size still "Random"
  for (const IslandShape& s : kIslandShapes)
    if (s.size == size) shape = s;
  const int n = shape.pieces;
  const double r = shape.radius;
  for (int i = 0; i < n; ++i) {
    const double d = w.random().real(0, r), a = w.random().real(0, 360);
    const Point at = offset(self.x, self.y, d, a);
    Instance* piece = w.spawn(oIslandTerrain, at.x, at.y, 1);
    if (!piece || piece->removed()) continue;
    const auto surf = w.random().irandom(0, kMaxSurf);
    for (std::int64_t k = 0; k < surf; ++k) {
      if (Instance* s = w.spawn(oShoreWaves, piece->x, piece->y, 2)) {
        s->xscale = piece->xscale;
        s->yscale = piece->yscale;
      }
    }
  }
}

void terrain_create(World& w, Instance& self) {
  self.frame = w.random().pick({0, 0, 1, 2});
  self.angle = w.random().real(0, 360);
  const double s = w.random().real(1, 2);
  self.xscale = self.yscale = s;
  if (w.point_test(oCarrier, self.x, self.y)) {
    w.remove(self);
    return;
  }
  // The green heart of the piece, drawn above every piece's sand so that pieces
  // merge into one coastline.
  if (Instance* g = w.spawn(oIslandGreen, self.x, self.y, 0.5)) {
    g->frame = self.frame;
    g->angle = self.angle;
    g->xscale = g->yscale = s;
  }
  if (w.global_number("mission") != 1) return;
  if (!w.random().one_in(3)) {
    const auto decorations = w.random().irandom(0, kMaxDecorations);
    for (std::int64_t i = 0; i < decorations; ++i) {
      // The angle is drawn before the distance, in this order on every compiler.
      const double a = w.random().real(0, 360);
      const Point at = offset(self.x, self.y, w.random().real(kDecorationsFrom, kGrowthTo), a);
      const KindRef kind = w.random().pick({oGrass, oGrass, oRocks, oSeaoats_place});
      w.spawn(kind, at.x, at.y, -1);
    }
    const auto palms = w.random().irandom(0, kMaxPalms);
    for (std::int64_t i = 0; i < palms; ++i) {
      const double a = w.random().real(0, 360);
      const Point at = offset(self.x, self.y, w.random().real(kPalmsFrom, kGrowthTo), a);
      w.spawn(oPalm, at.x, at.y, -3);
    }
  } else {
    const Amount amount = amount_primary(w);
    const int m = amount == Amount::Few ? 6 : amount == Amount::Lots ? 2 : 4;
    if (w.random().one_in(m + 1)) {
      const KindRef target = kLandTargets[w.random().irandom(0, 11)];
      w.spawn(target, self.x, self.y, -2);
    }
  }
  if (w.random().one_in(30)) {
    const auto rocks = w.random().irandom(0, kMaxReefRocks);
    for (std::int64_t i = 0; i < rocks; ++i) {
      const double a = w.random().real(0, 360);
      const Point at = offset(self.x, self.y, w.random().real(kReefFrom, kReefTo), a);
      w.spawn(oRocks, at.x, at.y, 1);
    }
  }
}

void turned_and_scaled(World& w, Instance& self, int frames) {
  self.frame = static_cast<double>(w.random().irandom(0, frames - 1));
  self.angle = w.random().real(0, 360);
  const double s = w.random().real(0.5, 1);
  self.xscale = self.yscale = s;
}

void shore_waves_create(World& w, Instance& self) {
  self.alpha = w.random().real(0.1, 1);
  self.angle = w.random().real(0, 360);
  self.sprite = w.random().pick({sSurf[0], sSurf[1], sSurf[2]});
  self[born] = static_cast<double>(w.frame());
}

// How far the surf has swelled after `n` frames, in frames of swelling: it swells for
// the first 149 (the turn comes at the start of the 150th), then ebbs and swells by
// turns for 120 each.
double surf_swell(std::uint64_t n) {
  if (n < kSurfFirstTurn) return static_cast<double>(n);
  const std::uint64_t j = n - kSurfFirstTurn, turn = j / kSurfTurn, into = j % kSurfTurn + 1;
  const bool ebbing = turn % 2 == 0;
  const double before = ebbing ? 0.0 : -static_cast<double>(kSurfTurn);  // the turns already done
  return kSurfFirstTurn - 1 + before + (ebbing ? -1.0 : 1.0) * static_cast<double>(into);
}

// A cloud wholly past the west edge comes in again at the east edge, at its height.
void cloud_left_room(World& w, Instance& self) {
  const Rect b = w.bbox(self);
  if (b.x2 < 0) self.x += w.room_width() + b.w();
}

// The surf's ink lies between these radii of its sprite (its foam from 52 units out, its
// shallows fading out by 80); where the sand of the island lies wholly over it, it is
// left out. The sand is opaque this far inside its outline.
constexpr RingCover::Ring kSurfRing{8, 46, 80, kSurfSwell* kSurfFirstTurn};
constexpr double kSandRim = 3;
// At the two widest views (more than 1.3 units a pixel) the surf is drawn from kept
// pictures, each made again before it is five frames old (eight at the widest): a
// frame's swell moves its ring there by under a twentieth of a pixel and its colour by
// a third of a level, so an old picture is at most 0.3 pixels and 3 levels off. The ring
// reaches past its box by up to its swell's 0.149 of its 80 units.
constexpr Pulse kSurfPictures{1.3, 5, kSurfSwell* kSurfFirstTurn * 80 + 4};

// The surf is drawn as it stands this frame, reckoned from the frames since it was
// made: it pulses the same whether or not it was in sight, and costs nothing between.
// Where the sand of the island lies wholly over a piece of its ring, that piece is left
// out (the answer holds over the whole pulse, so it is not asked again as it swells).
void shore_waves_draw(World& w, Instance& self) {
  if (!self.sprite) return;
  const double born_at = self.get(born);
  const double n = std::max(0.0, static_cast<double>(w.frame()) - born_at);
  const double s = surf_swell(static_cast<std::uint64_t>(n));
  const double xs = self.xscale + kSurfSwell * s, ys = self.yscale + kSurfSwell * s;
  const double alpha = self.alpha - kSurfFade * s;
  const int frame = static_cast<int>(std::floor(self.frame));
  Renderer& g = w.gfx();
  const Point k = g.view_scale();
  const RingCover::Cover sand{oIslandTerrain, kSandRim, self.depth};
  const std::uint32_t hidden =
      w.ring_cover().hidden(w, self, kSurfRing, sand, 1 / std::max(1e-9, std::min(k.x, k.y)));
  if (hidden == 0) {
    g.sprite(self.sprite, frame, self.x, self.y, xs, ys, self.angle, self.blend, alpha);
    return;
  }
  g.ring(self.sprite, frame, self.x, self.y, xs, ys, self.angle, self.blend, alpha, kSurfRing.sectors,
         kSurfRing.inner, kSurfRing.outer, hidden);
}

void remove_palm(World& w, Instance&, Instance& palm) { w.remove(palm); }

// What stands on the island's pieces: the ground, its decorations and surf, and the
// enemy's works, guns, flags and garrisons.
const KindRef kStandsOnLand[] = {oIslandTerrain, oIslandGreen, oShoreWaves,    oPalm,     oRocks,
                                 oGrass,         oSeaoats,     oSeaoats_place, oSandbags, oCoastGunMount,
                                 oCoastGun,      oArmyCamp,    oBunker,        oTower,    oFuelTank,
                                 oArmor,         oHedgehog,    oBarbedWire,    oAA_gun,   oAA_dualgun,
                                 oAA_triplegun,  oCaptureFlag, oAiMarineSpawn, oAiMarines};
// Room left around the carrier to turn in.
constexpr double kClearMargin = 24;
// A flag point's guard stands within this of its flag.
constexpr double kGuardReach = 128;

// A flag point cleared away takes its guard with it, where the guard stood on land that
// stays: enemy marines left with no flag point within reach have nothing to hold.
void remove_guards_of(World& w, const std::vector<Point>& flags) {
  for (Instance* g : w.all_of(oAiMarines)) {
    bool guarded = false;
    for (const Point& f : flags) guarded |= point_distance(g->x, g->y, f.x, f.y) <= kGuardReach;
    if (!guarded) continue;
    const Instance* other = w.nearest(oFlags, g->x, g->y);
    if (!other || point_distance(g->x, g->y, other->x, other->y) > kGuardReach) w.remove(*g);
  }
}

}  // namespace

void clear_land_under(World& w, const Instance& carrier) {
  const Rect c = w.bbox(carrier);
  const Rect around{c.x1 - kClearMargin, c.y1 - kClearMargin, c.x2 + kClearMargin, c.y2 + kClearMargin};
  std::vector<Rect> cleared{around};
  for (Instance* p : w.all_instances())
    if (p->kind == oIslandTerrain && !p->removed() && w.bbox(*p).overlaps(around))
      cleared.push_back(w.bbox(*p));
  std::vector<Point> flags;
  for (Instance* p : w.all_instances()) {
    if (p->removed()) continue;
    bool land = false;
    for (KindRef k : kStandsOnLand) land |= p->kind == k;
    if (!land) continue;
    for (const Rect& r : cleared) {
      if (r.contains(p->x, p->y) || (p->kind == oIslandTerrain && w.bbox(*p).overlaps(around))) {
        if (p->kind == oCaptureFlag) flags.push_back({p->x, p->y});
        w.remove(*p);
        break;
      }
    }
  }
  if (!flags.empty()) remove_guards_of(w, flags);
}

void register_islands(Registry& reg) {
  reg.kind(oIsland).on_create(island_create);
  // Land is solid: ships steer round it and nothing afloat may be placed on it.
  reg.kind(oIslandTerrain).sprite(sIslandTerrain).still().solid().on_create(terrain_create);
  reg.kind(oIslandGreen).sprite(sIslandGreen).still();
  reg.kind(oShoreWaves).pulsing(kSurfPictures).on_create(shore_waves_create).on_draw(shore_waves_draw);
  reg.kind(oPalm)
      .sprite(sPalm)
      .still()
      .on_create([](World& w, Instance& self) { turned_and_scaled(w, self, 2); })
      .on_draw(draw_with_shadow<2, -2>);
  reg.kind(oRocks)
      .sprite(sRocks)
      .still()
      .on_create([](World& w, Instance& self) { turned_and_scaled(w, self, 5); })
      .on_draw(draw_with_shadow<1, -1>);
  reg.kind(oGrass).sprite(sGrass).still().on_create(
      [](World& w, Instance& self) { self.frame = static_cast<double>(w.random().irandom(0, 2)); });
  reg.kind(oSeaoats).sprite(sSeaoats).still().on_create(
      [](World& w, Instance& self) { self.frame = static_cast<double>(w.random().irandom(0, 5)); });
  reg.kind(oSeaoats_place).sprite(sSeaoats).still().on_create([](World& w, Instance& self) {
    const auto n = w.random().irandom(0, kMaxSeaOats);
    for (std::int64_t i = 0; i < n; ++i) {
      const double a = w.random().real(0, 360);
      const Point at = offset(self.x, self.y, static_cast<double>(w.random().irandom(0, kSeaOatsSpread)), a);
      w.spawn(oSeaoats, at.x, at.y, 0);
    }
  });
  reg.kind(oCloud)
      .sprite(sCloud)
      .on_create([](World& w, Instance& self) {
        self.xscale = 2 * w.random().real(0.5, 2);
        self.yscale = 2 * w.random().real(0.5, 1);
        self.speed = kCloudSpeed;
        self.direction = 180;
        self.alpha = kCloudAlpha;
      })
      .on_left_room(cloud_left_room);
  reg.kind(oCoastGunMount)
      .sprite(sCoastGunMount)
      .stationary()
      .on_create([](World& w, Instance& self) {
        if (w.overlap_at(self, self.x, self.y, oPrimaryTargets)) {
          w.remove(self);
          return;
        }
        if (Instance* gun = w.spawn(oCoastGun, self.x, self.y, self.depth - 1)) join_installation(self, *gun);
      })
      .on_contact(oPalm, remove_palm)
      .on_draw(draw_with_shadow<2, -2>);
  // Marines run into the wire (it has no behaviour of its own).
  reg.kind(oBarbedWire).sprite(SpriteRef{"sBarbedWire"}).stationary();
  // Every primary target clears the palms that stand on it.
  reg.group(oPrimaryTargets).on_contact(oPalm, remove_palm);
}

}  // namespace mv
