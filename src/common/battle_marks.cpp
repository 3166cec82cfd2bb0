// SPDX-License-Identifier: GPL-3.0-or-later
// Infantry over the canopy, the player's own through the clouds, and the badges of the
// sides at the wide zooms.
#include "common/battle_marks.h"

#include <algorithm>
#include <cmath>

#include "common/battle_look.h"
#include "common/names.h"

namespace mv::look {
namespace {

// The badge's size on the screen, in units of the GUI layer (so the same share of any
// window), its clearance from the unit's box, and the least length an aircraft is drawn.
constexpr double kBadgeGui = 6.5, kRiflemanBadgeGui = 4.5;
constexpr double kBadgeClearGui = 0.5;
constexpr double kBadgeAstern = 0.45;  // of the half length, from the middle of the hull
constexpr double kLeastAircraftGui = 13;
constexpr double kBadgeSpritePixels = 16;  // a frame of sSideMark
constexpr double kLongHull = 40;           // half length

// An aircraft below its full size is on a deck, or just leaving it: the carrier's badge
// serves for it.
bool on_deck(const Instance& self) { return std::abs(self.xscale) < 0.95; }

// Pixels of the window a GUI unit takes; in a small window the badges and aircraft keep
// the size they have in one about 1000 wide, or they are too small to tell apart.
constexpr double kLeastGuiPixels = 1.25;
double gui_pixels(World& w) { return std::max(kLeastGuiPixels, w.layout().scale()); }

// Over the clouds: the player's own where a cloud lies over them, and far out every
// aircraft no shorter than the least length, unless it is the enemy's and a cloud hides
// it (its badge still says where it is).
// How much longer an aircraft is drawn far out (1: as it is).
template <Side S>
double drawn_longer(World& w, const Instance& self) {
  const double px = std::max(1e-3, w.gfx().view_scale().x);
  if (px >= kBadgeBelowScale || !self.sprite || on_deck(self)) return 1;
  const double drawn = 2 * body_of(w, self).half_len * px;
  const double least = kLeastAircraftGui * gui_pixels(w);
  if (drawn <= 0 || drawn >= least || (S == Side::Enemy && under_cloud(w, self))) return 1;
  return least / drawn;
}

// Over the clouds: the player's own where a cloud lies over them, and far out every
// aircraft no shorter than the least length, unless it is the enemy's and a cloud hides
// it (its badge still says where it is).
template <Side S, bool Aircraft, bool ThroughClouds>
void draw_over_clouds(World& w, Instance& self) {
  if constexpr (Aircraft) {
    // Drawn longer, it is drawn whole over any cloud.
    if (const double k = drawn_longer<S>(w, self); k > 1) {
      w.gfx().sprite(self.sprite, static_cast<int>(std::floor(self.frame)), self.x, self.y, self.xscale * k,
                     self.yscale * k, self.angle, self.blend, self.alpha);
      return;
    }
  }
  if constexpr (ThroughClouds) draw_through_cloud(w, self);
}

// The badge: on a hull long enough to hold it, toward its stern, as a roundel painted on
// it; by the top right corner of the box of anything smaller, clear of it.
template <Side S, bool Aircraft>
void draw_badge(World& w, Instance& self) {
  const double px = std::max(1e-3, w.gfx().view_scale().x);
  if (px >= kBadgeBelowScale || (Aircraft && on_deck(self))) return;
  const double gui = gui_pixels(w);
  const Body b = body_of(w, self);
  const double half = kBadgeGui * gui / 2 / px, s = 2 * half / kBadgeSpritePixels;
  const int frame = S == Side::Ours ? 0 : 1;
  if (!Aircraft && b.half_len >= 3 * half) {
    const Point at = offset(b.cx, b.cy, -kBadgeAstern * b.half_len, self.angle);
    w.gfx().sprite(sSideMark, frame, at.x, at.y, s, s, 0, kWhite, 1);
    return;
  }
  const double co = std::abs(dcos(self.angle)), si = std::abs(dsin(self.angle));
  const double clear = kBadgeClearGui * gui / px;
  const double least_half = Aircraft ? kLeastAircraftGui * gui / 4 / px : 0;
  const double ex = std::max(least_half, b.half_len * co + b.half_wid * si);
  const double ey = std::max(least_half, b.half_len * si + b.half_wid * co);
  w.gfx().sprite(sSideMark, frame, b.cx + ex + clear + half * 0.4, b.cy - ey - clear - half * 0.4, s, s, 0,
                 kWhite, 1);
}

// The enemy's riflemen, a few pixels of khaki on the green far out, wear a smaller badge.
void draw_rifleman_badge(World& w, Instance& self) {
  const double px = std::max(1e-3, w.gfx().view_scale().x);
  if (px >= kBadgeBelowScale) return;
  const double half = kRiflemanBadgeGui * gui_pixels(w) / 2 / px;
  const double s = 2 * half / kBadgeSpritePixels;
  w.gfx().sprite(sSideMark, 1, self.x + half, self.y - half, s, s, 0, kWhite, 0.9);
}

template <Side S, bool Aircraft, bool ThroughClouds>
constexpr SideMarked row(KindRef k) {
  return {k, S, Aircraft, ThroughClouds};
}

const SideMarked kSideMarked[] = {
    // The player's own.
    row<Side::Ours, false, false>(oCarrier),
    row<Side::Ours, true, true>(oPlane),
    row<Side::Ours, true, true>(oF4F),
    row<Side::Ours, true, true>(oF4F_cvl),
    row<Side::Ours, false, true>(oLCP),
    // The allies.
    row<Side::Ours, false, false>(oUS_CL),
    row<Side::Ours, false, false>(oUS_cvl),
    // The enemy's ships.
    row<Side::Enemy, false, false>(oAiCarrier),
    row<Side::Enemy, false, false>(oAi_BB),
    row<Side::Enemy, false, false>(oAi_CL),
    row<Side::Enemy, false, false>(oDD),
    row<Side::Enemy, false, false>(oPT),
    row<Side::Enemy, false, false>(oLandingShip),
    row<Side::Enemy, false, false>(oCargoShip),
    row<Side::Enemy, false, false>(oJapLCP),
    // The enemy's aircraft.
    row<Side::Enemy, true, false>(oZero),
    row<Side::Enemy, true, false>(oG4M),
    row<Side::Enemy, true, false>(oG4M_Torpedoes),
};

Handler over_clouds_of(const SideMarked& r) {
  if (r.side == Side::Enemy)
    return r.aircraft ? draw_over_clouds<Side::Enemy, true, false> : Handler{nullptr};
  if (r.aircraft)
    return r.through_clouds ? draw_over_clouds<Side::Ours, true, true>
                            : draw_over_clouds<Side::Ours, true, false>;
  return r.through_clouds ? draw_over_clouds<Side::Ours, false, true> : Handler{nullptr};
}
Handler badge_of(const SideMarked& r) {
  if (r.side == Side::Ours) return r.aircraft ? draw_badge<Side::Ours, true> : draw_badge<Side::Ours, false>;
  return r.aircraft ? draw_badge<Side::Enemy, true> : draw_badge<Side::Enemy, false>;
}

const KindRef kOverTheCanopy[] = {oMarines,      oMarineGarrison,  oMarinesDest, oMarinesBullet, oAiMarines,
                                  oAiLcpMarines, oAiMarinesBullet, oCaptureFlag, oCaptureFlagUS};

const KindRef kRiflemen[] = {oAiMarines, oAiLcpMarines};

}  // namespace

bool under_cloud(World& w, const Instance& self) {
  if (w.point_test(oCloud, self.x, self.y)) return true;
  // A hull longer than a cloud is thick is looked for at its bow and stern as well.
  const Body b = body_of(w, self);
  if (b.half_len < kLongHull) return false;
  const Point bow = offset(b.cx, b.cy, b.half_len * 0.8, self.angle);
  const Point stern = offset(b.cx, b.cy, -b.half_len * 0.8, self.angle);
  return w.point_test(oCloud, bow.x, bow.y) || w.point_test(oCloud, stern.x, stern.y);
}

std::span<const KindRef> badged_riflemen() { return kRiflemen; }

bool draw_through_cloud(World& w, Instance& self) {
  if (!self.sprite || !under_cloud(w, self)) return false;
  w.gfx().sprite(self.sprite, static_cast<int>(std::floor(self.frame)), self.x, self.y, self.xscale,
                 self.yscale, self.angle, self.blend, self.alpha * kThroughCloud);
  return true;
}

std::span<const SideMarked> side_marked() { return kSideMarked; }
std::span<const KindRef> over_the_canopy() { return kOverTheCanopy; }

void dress_for_reading(Registry& reg) {
  // Each kind's drawings over the clouds one after another (a depth of their own, a
  // hair apart), then all the badges: the same sprite at the same size runs unbroken.
  double apart = 0;
  for (const SideMarked& r : kSideMarked) {
    KindDef k = reg.kind(r.kind);
    if (Handler h = over_clouds_of(r)) k.on_draw_over(kOverCloudsDepth - apart, h);
    apart += 0.001;
    // All the badges after everything else, so that they are drawn one after another.
    k.on_draw_over(kBadgesDepth, badge_of(r));
  }
  for (KindRef k : kOverTheCanopy) reg.kind(k).drawn_no_deeper_than(kOverCanopyDepth);
  for (KindRef k : kRiflemen) reg.kind(k).on_draw_over(kBadgesDepth, draw_rifleman_badge);
}

}  // namespace mv::look
