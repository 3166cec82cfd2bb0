// SPDX-License-Identifier: GPL-3.0-or-later
// The flag points: who takes them and when, what gives way under them, the guard each is
// set up with, the enemy garrison's aim and fire, and the battle won with flags.
#include <algorithm>
#include <cmath>

#include "battle_control/battle_control.h"
#include "common/fields.h"
#include "common/names.h"
#include "game_fixture.h"

using namespace mv;
using mvtest::Battle;

namespace {

constexpr double kFlagX = 2000, kFlagY = 1000;

// An empty sea with the carrier at its left edge, far from everything a test places.
struct Sea : Battle {
  explicit Sea(const char* settings_text = nullptr, bool ashore = true) : Battle(3, "rTestSea") {
    if (ashore) land();
    if (settings_text) {
      write_settings(settings_text);
      w->restart_game();
      steps(1);
      w->go_to_room("rTestSea");
      w->apply_pending();
      steps(60);
      tap(400, 225);
      steps(1);
      if (ashore) land();
    }
  }
  // Ground about the flag, so that marines placed near it stand ashore rather than
  // boarding their craft again.
  void land() {
    for (double dx = -192; dx <= 192; dx += 64)
      for (double dy = -192; dy <= 192; dy += 64) w->spawn(oIslandTerrain, kFlagX + dx, kFlagY + dy, 1);
    // Bare ground: what the pieces grew on themselves goes.
    for (Instance* p : w->all_instances())
      if (p->kind != oIslandTerrain && p->kind != KindRef{"oIslandGreen"} && p->kind != oCarrier &&
          p->kind != oDeckGun && p->kind != oController && p->kind != oCameraToCv && p->x > kFlagX - 400 &&
          p->x < kFlagX + 400 && p->y > kFlagY - 400 && p->y < kFlagY + 400)
        w->remove(*p);
  }
  Instance& flag(KindRef kind = oCaptureFlag) { return *w->spawn(kind, kFlagX, kFlagY, -4); }
  // A unit whose box lies `gap` from the flag's, straight above it (or below). Strong
  // enough to stand for the whole test.
  Instance& unit_near(const Instance& flag, KindRef k, double gap, double side = -1) {
    Instance* p = w->spawn(k, flag.x, flag.y + side * 500, -2);
    p->y -= side * (w->edge_distance(*p, flag.kind) - gap);
    (*p)[hp] = 1e9;
    return *p;
  }
};

TEST(Flags, EachSideTakesAFlagOnlyAtItsCheckAndOnlyWithinRange) {
  struct Case {
    KindRef flag, unit;
    double gap;
    bool changes;
  };
  const Case cases[] = {
      {oCaptureFlag, oMarines, 31, true},        {oCaptureFlag, oMarines, 32, false},
      {oCaptureFlag, oMarineGarrison, 31, true}, {oCaptureFlag, oMarineGarrison, 32, false},
      {oCaptureFlag, oAiMarines, 0, false},      {oCaptureFlagUS, oAiLcpMarines, 31, true},
      {oCaptureFlagUS, oAiMarines, 31, true},    {oCaptureFlagUS, oAiMarines, 32, false},
      {oCaptureFlagUS, oMarines, 0, false},      {oCaptureFlagUS, oMarineGarrison, 0, false},
  };
  for (const Case& c : cases) {
    Sea s;
    const std::string what = c.flag.name() + " by " + c.unit.name() + " at " + std::to_string(c.gap);
    Instance& f = s.flag(c.flag);
    s.unit_near(f, c.unit, c.gap);
    EXPECT_EQ(f.frame, c.flag == oCaptureFlag ? 0 : 1) << what;
    s.steps(29);
    ASSERT_EQ(f.kind, c.flag) << "before its check, " << what;
    s.steps(1);
    const KindRef other = c.flag == oCaptureFlag ? oCaptureFlagUS : oCaptureFlag;
    ASSERT_EQ(f.kind, c.changes ? other : c.flag) << what;
    EXPECT_EQ(f.frame, f.kind == oCaptureFlag ? 0 : 1) << what;
    EXPECT_EQ(s.w->timer(f, 0), 30) << "the next check, " << what;
    const bool captured = c.changes && c.flag == oCaptureFlag,
               retaken = c.changes && c.flag == oCaptureFlagUS;
    EXPECT_EQ(s.audio.count(sndFlagCapture), captured ? 1 : 0) << what;
    EXPECT_EQ(s.w->count(oRecaptureFlag), retaken ? 1 : 0) << what;
    EXPECT_EQ(s.w->global_number("captureflags"), f.kind == oCaptureFlag ? 1 : 0) << what;
  }
}

TEST(Flags, WithBothSidesInRangeItChangesHandsAtEveryCheckAndTheBattleCanBeWon) {
  Sea s;
  Instance& f = s.flag();
  s.unit_near(f, oMarines, 10, -1);
  s.unit_near(f, oAiMarines, 10, 1);
  for (int check = 1; check <= 14; ++check) {
    s.steps(30);
    ASSERT_EQ(f.kind, check % 2 ? oCaptureFlagUS : oCaptureFlag) << check;
    EXPECT_EQ(s.audio.count(sndFlagCapture), (check + 1) / 2) << check;
  }
  // Seven recaptures: the first raised its alert, the next ones fell while it showed and
  // were dropped, and one came once it had gone.
  EXPECT_EQ(s.w->made(oRecaptureFlag), 2u);
  // With no primary target on this sea, a victory check fell while the flag was the player's.
  EXPECT_EQ(s.w->count(oMissionWin), 1);
}

TEST(Flags, TheBattleIsWonOnlyOnceNoFlagIsLeftInTheEnemysHands) {
  Sea s;
  Instance& f = s.flag();
  s.w->spawn(oCaptureFlagUS, kFlagX + 400, kFlagY, -4);  // one the player holds counts for nothing
  s.steps(270);
  EXPECT_EQ(s.w->count(oMissionWin), 0);
  s.unit_near(f, oMarines, 0);
  s.steps(30);
  ASSERT_EQ(f.kind, oCaptureFlagUS);
  s.steps(90);
  EXPECT_EQ(s.w->count(oMissionWin), 1);
}

TEST(Flags, MarinesPassingBetweenTwoChecksTakeNothingAndALaterAlertIsNotRaised) {
  Sea s;
  Instance& f = s.flag(oCaptureFlagUS);
  // A landing party walks for the flag: it is held where the test puts it, on the land.
  Instance& m = s.unit_near(f, oAiLcpMarines, 150);
  const double away = m.y;
  auto stand = [&](double y, int frames) {
    for (int i = 0; i < frames; ++i) {
      m.x = f.x;
      m.y = y;
      s.steps(1);
    }
  };
  stand(away, 5);
  stand(f.y - 20, 20);  // in range between two checks
  stand(away, 5);
  EXPECT_EQ(f.kind, oCaptureFlagUS);
  // Taken back while another alert shows: no alert, then or later.
  ASSERT_NE(raise_alert(*s.w, oCvl_sighted), nullptr);
  stand(f.y - 20, 30);
  EXPECT_EQ(f.kind, oCaptureFlag);
  s.w->remove(m);
  s.steps(400);
  EXPECT_EQ(s.w->count(oCvl_sighted), 0);
  EXPECT_EQ(s.w->made(oRecaptureFlag), 0u);
  // And the same for the player's marines: a capture needs them there at the check.
  Instance& marines = s.unit_near(f, oMarines, 500);
  const int wait = s.w->timer(f, 0);
  s.steps(wait - 10);
  marines.y = f.y - 20;
  s.steps(5);
  marines.y = f.y - 500;
  s.steps(10);
  EXPECT_EQ(f.kind, oCaptureFlag);
  EXPECT_EQ(s.audio.count(sndFlagCapture), 0);
}

TEST(Flags, ACaptureIsSilentWithSoundOff) {
  Sea s("[save1]\nsound=\"OFF\"\n");
  Instance& f = s.flag();
  s.unit_near(f, oMarines, 0);
  s.steps(30);
  EXPECT_EQ(f.kind, oCaptureFlagUS);
  EXPECT_EQ(s.audio.count(sndFlagCapture), 0);
}

// On a new enemy flag's spot the flag stays and what lay there gives way whole: an AA
// gun with the sandbags it stands in (which reach further than the gun), a coast gun
// with its mount; and nothing else goes.
TEST(Flags, WhatLiesUnderANewEnemyFlagGivesWayWhole) {
  struct Case {
    KindRef under;
    double dx;  // from the flag's origin
    bool gives_way;
  };
  const Case cases[] = {{oArmyCamp, 10, true},       {oCoastGun, 10, true},       {oSandbags, 10, true},
                        {oCaptureFlag, 10, true},    {oAA_gun, 24, true},         {oAA_dualgun, 24, true},
                        {oAA_triplegun, 24, true},   {oCoastGunMount, 24, true},  {oAA_gun, 30, false},
                        {oCaptureFlagUS, 10, false}, {oIslandTerrain, 10, false}, {oAiMarines, 10, false},
                        {oHedgehog, 10, false},      {oPalm, 10, false},          {oCargoShip, 10, false}};
  for (const Case& c : cases) {
    Sea s(nullptr, false);  // open water, where a cargo ship may pass
    const std::vector<Instance*> before = s.w->all_instances();
    s.w->spawn(c.under, kFlagX + c.dx, kFlagY, -1);
    // The thing placed and all it brought with it (an AA gun's sandbags, a mount's gun).
    std::vector<InstanceId> placed;
    for (Instance* p : s.w->all_instances())
      if (std::find(before.begin(), before.end(), p) == before.end()) placed.push_back(p->id);
    Instance& f = s.flag();
    EXPECT_FALSE(f.removed()) << c.under.name();
    for (InstanceId id : placed)
      EXPECT_EQ(s.w->find(id) == nullptr, c.gives_way)
          << c.under.name() << " at " << c.dx << ": one of " << placed.size() << " placed";
  }
  // The sandbags left by a wrecked AA gun go alone; the next gun along keeps its own.
  Sea s(nullptr, false);
  Instance* wrecked = s.w->spawn(oAA_gun, kFlagX, kFlagY, -2);
  const InstanceId bags = s.w->in_rect(oSandbags, s.w->bbox(*wrecked)).front()->id;
  s.w->remove(*wrecked);
  const InstanceId next_gun = s.w->spawn(oAA_gun, kFlagX + 60, kFlagY, -2)->id;
  s.flag();
  EXPECT_EQ(s.w->find(bags), nullptr);
  ASSERT_NE(s.w->find(next_gun), nullptr);
  EXPECT_EQ(s.w->count(oSandbags), 1);

  // The rule runs again when the flag is taken back, and the flag keeps its spot.
  Sea r;
  Instance& f = r.flag(oCaptureFlagUS);
  const InstanceId bunker = r.w->spawn(oBunker, kFlagX, kFlagY, -2)->id;
  r.unit_near(f, oAiMarines, 0);
  r.steps(30);
  ASSERT_EQ(f.kind, oCaptureFlag);
  EXPECT_EQ(r.w->find(bunker), nullptr);
  EXPECT_EQ(f.x, kFlagX);
  EXPECT_EQ(f.depth, -4);
  // Two spawners on one spot: one flag, and both guards.
  Sea t;
  t.w->spawn(oAiMarineSpawn, kFlagX, kFlagY, 0);
  const int first_guard = t.w->count(oAiMarines);
  t.w->spawn(oAiMarineSpawn, kFlagX, kFlagY, 0);
  EXPECT_EQ(t.w->count(oCaptureFlag), 1);
  EXPECT_GT(t.w->count(oAiMarines), first_guard);
}

TEST(Flags, EachSpawnerSetsUpItsFlagWithOneToFourGuardsAboutIt) {
  Sea s;
  int seen[6] = {};
  for (double y = 200; y < 3000; y += 160)
    for (double x = 600; x < 4600; x += 160) {
      const int before = s.w->count(oAiMarines);
      s.w->spawn(oAiMarineSpawn, x, y, 0);
      const int guard = s.w->count(oAiMarines) - before;
      ++seen[std::clamp(guard, 0, 5)];
      const Instance* f = s.w->nearest(oCaptureFlag, x, y);
      ASSERT_TRUE(f && f->x == x && f->y == y && f->depth == -4);
    }
  for (Instance* g : s.w->all_of(oAiMarines)) {
    const Instance* f = s.w->nearest(oCaptureFlag, g->x, g->y);
    EXPECT_LT(point_distance(g->x, g->y, f->x, f->y), 64);
    EXPECT_EQ(g->depth, -2);
  }
  EXPECT_EQ(seen[0] + seen[5], 0) << "a guard outside one to four";
  for (int n = 1; n <= 4; ++n) EXPECT_GT(seen[n], 40) << n << " guards";  // some 110 each
}

// ---- the enemy garrison ----

TEST(Garrison, StandsFacingAnyWayWithFullStrength) {
  Sea s;
  // A landing party converted on the move: it stops and faces a new way.
  Instance* g = s.w->spawn(oAiLcpMarines, kFlagX, kFlagY, -2);
  g->speed = 1;
  g->direction = g->angle = 45;
  s.w->convert(*g, oAiMarines);
  EXPECT_EQ(g->speed, 0);
  EXPECT_EQ(g->get(hp), 100);
  EXPECT_NE(g->angle, 45);
  EXPECT_GE(s.w->timer(*g, 0), 30);
  EXPECT_LE(s.w->timer(*g, 0), 60);
  EXPECT_EQ(s.w->timer(*g, 1), 30);
  const double x = g->x, y = g->y;
  s.steps(200);
  EXPECT_EQ(g->x, x);
  EXPECT_EQ(g->y, y);
}

TEST(Garrison, AimsOnlyAtMarinesAndFiresAtMarinesAndGarrisonsWithin128) {
  struct Case {
    double marines_gap, garrison_gap;  // 0: none there
    int bullets;                       // in each volley
    bool turns;
  };
  const Case cases[] = {
      {127, 0, 1, true},
      {128, 0, 0, false},
      {0, 100, 1, false},
      // A garrison turns to aim at the enemy, and its box with it: 100 stays in range.
      {0, 128, 0, false},
      {60, 60, 2, true},
      {60, 100, 2, true},
  };
  for (const Case& c : cases) {
    Sea s;
    const std::string what = std::to_string(c.marines_gap) + " / " + std::to_string(c.garrison_gap);
    Instance* g = s.w->spawn(oAiMarines, kFlagX, kFlagY, -2);
    // Facing east, and both to the north of it, so the aim at the marines is 90; a box
    // turned a quarter is the same box, so the gaps hold as it turns.
    g->angle = 0;
    const double facing = g->angle;
    const auto place = [&](KindRef k, double gap) {
      Instance* u = s.w->spawn(k, g->x, g->y - 500, -2);
      u->y += s.w->edge_distance(*u, oAiMarines) - gap;
      (*u)[hp] = 1e9;
    };
    if (c.marines_gap > 0) place(oMarines, c.marines_gap);
    if (c.garrison_gap > 0) place(oMarineGarrison, c.garrison_gap);
    const int first = s.w->timer(*g, 0);
    s.steps(first);
    EXPECT_NEAR(g->angle, c.turns ? 90 : facing, 1e-9) << what;
    const auto bullets = s.w->all_of(oAiMarinesBullet);
    ASSERT_EQ(static_cast<int>(bullets.size()), c.bullets) << what;
    for (const Instance* b : bullets) {
      EXPECT_EQ(b->speed, 4) << what;
      EXPECT_NEAR(b->direction, g->angle, 1e-9) << what;
      EXPECT_NEAR(b->angle, g->angle, 1e-9) << what;
    }
    const int next = s.w->timer(*g, 0);
    EXPECT_TRUE(next >= 30 && next <= 60) << next;
  }
}

TEST(Garrison, ItsMachineGunFiresAtAircraftWithin128AndItsBulletsFly30Frames) {
  for (const double gap : {127.0, 128.0}) {
    Sea s;
    Instance* g = s.w->spawn(oAiMarines, kFlagX, kFlagY, -2);
    Instance* plane = s.w->spawn(oF4F, g->x, g->y - 500, -5);
    plane->speed = 0;  // holding still over the gun
    plane->y += s.w->edge_distance(*plane, oAiMarines) - gap;
    s.steps(30);
    const auto shots = s.w->all_of(oAA_mg);
    ASSERT_EQ(shots.size(), gap < 128 ? 1u : 0u) << gap;
    if (shots.empty()) continue;
    EXPECT_EQ(shots[0]->speed, 4);
    EXPECT_NEAR(shots[0]->direction, 90, 1e-9);  // straight up at the plane
    EXPECT_NEAR(shots[0]->angle, 90, 1e-9);
    const InstanceId id = shots[0]->id;
    plane->x += 1000;  // out of range: no second burst
    s.steps(29);
    EXPECT_NE(s.w->find(id), nullptr);
    s.steps(1);
    EXPECT_EQ(s.w->find(id), nullptr);
    EXPECT_EQ(s.w->count(oAA_mg), 0);
  }
}

// Four rifle hits kill marines or a garrison; the fallen lie about them and the view
// goes home unless it is already going.
TEST(Garrison, FourRifleHitsKillTheMarinesOrAGarrison) {
  for (KindRef victim : {oMarines, oMarineGarrison}) {
    for (const bool camera_pending : {false, true}) {
      Sea s;
      const std::string what = victim.name() + (camera_pending ? " with a camera return pending" : "");
      Instance* m = s.w->spawn(victim, kFlagX, kFlagY, -2);
      (*m)[hp] = 100;
      if (camera_pending) s.w->spawn(oCameraToCv, 0, 0, 0);
      const std::uint64_t cameras = s.w->made(oCameraToCv);
      for (int hit = 1; hit <= 4; ++hit) {
        const std::uint64_t bullets = s.w->made(oAiMarinesBullet);
        s.w->spawn(oAiMarinesBullet, m->x, m->y, -2);
        s.steps(1);
        ASSERT_EQ(s.w->count(oAiMarinesBullet), 0) << "each bullet is spent on its hit, " << what;
        ASSERT_EQ(s.w->made(oAiMarinesBullet), bullets + 1);
        if (hit < 4) {
          EXPECT_EQ(m->get(hp), 100 - 25 * hit) << what;
        }
      }
      EXPECT_TRUE(m->removed()) << what;
      const auto fallen = s.w->all_of(oMarinesDest);
      ASSERT_EQ(fallen.size(), 3u) << what;
      for (const Instance* d : fallen) {
        EXPECT_LE(std::abs(d->x - kFlagX), 24) << what;
        EXPECT_LE(std::abs(d->y - kFlagY), 24) << what;
        EXPECT_EQ(d->depth, -2) << what;
      }
      EXPECT_EQ(s.w->made(oCameraToCv), camera_pending ? cameras : cameras + 1) << what;
    }
  }
}

TEST(Garrison, RiflesAndMachineGunsAreHeardWithin1000OfThePlayersUnits) {
  struct Case {
    KindRef shot;
    SoundRef sound;
    double gap;
    bool heard;
  };
  const Case cases[] = {{oAiMarinesBullet, sndRifle, 999, true},
                        {oAiMarinesBullet, sndRifle, 1001, false},
                        {oAA_mg, sndLandMg, 999, true},
                        {oAA_mg, sndLandMg, 1001, false}};
  for (const Case& c : cases) {
    Sea s;
    Instance& cv = s.carrier();
    Instance* shot = s.w->spawn(c.shot, cv.x, cv.y - 2000);
    shot->y += s.w->edge_distance(*shot, oCarrier) - c.gap;
    const double y = shot->y;
    s.w->remove(*shot);
    s.w->spawn(c.shot, cv.x, y);
    EXPECT_EQ(s.audio.count(c.sound), c.heard ? 1 : 0) << c.shot.name() << " at " << c.gap;
  }
  // The machine gun's sound does not start again over itself.
  Sea s;
  s.w->spawn(oAA_mg, s.carrier().x, s.carrier().y - 100);
  s.w->spawn(oAA_mg, s.carrier().x, s.carrier().y - 100);
  EXPECT_EQ(s.audio.count(sndLandMg), 1);
}

}  // namespace
