// SPDX-License-Identifier: GPL-3.0-or-later
// The reinforcements: the map creator's three timers and their periods by setting,
// nothing sent while a banner shows, the caps on what is afloat, the draws made for the
// allied ships, and the bomber raids with their two-stage draw and their alert.
#include <cmath>
#include <string>

#include "battle_map/battle_map.h"
#include "common/names.h"
#include "game_fixture.h"

using namespace mv;

namespace {

const char* const kAmounts[] = {"Few", "Some", "Lots"};

// An open sky with a map creator and nothing else: the cargo ships and clouds it lays
// out are cleared away, so that the only draws a frame makes are those of the timers
// (and of what they send).
struct Spawner : mvtest::Game {
  Instance* mc = nullptr;
  explicit Spawner(const std::string& ini, std::uint64_t seed = 1) : Game(seed) {
    write_settings("[save1]\n" + ini);
    launch();
    w->go_to_room("rTestSky");
    w->apply_pending();
    mc = w->spawn(oMapCreator, 0, 0, 0);
    for (KindRef k : {oCargoShip, oDD_aa, oCloud})
      for (Instance* p : w->all_of(k)) w->remove(*p);
    steps(1);
  }
  int timer(int t) const { return w->timer(*mc, t); }
  // Steps to the frame on which timer `t` fires next, that frame not yet run; with
  // `no_allies`, the allied ships that timer 1 sends are taken away as they come, so that
  // the enemy's ships lie where they are put.
  bool no_allies = false;
  void to_firing(int t) {
    for (int i = 0; i < 9000 && timer(t) > 1; ++i) step();
  }
  void step() {
    steps(1);
    if (no_allies)
      for (KindRef k : {oUS_CL, oUS_lightgun, oUS_dual_aa, oUS_cvl, oF4F_cvl})
        for (Instance* p : w->all_of(k)) w->remove(*p);
  }
  std::uint64_t warships_made() const { return w->made(oDD) + w->made(oAi_CL) + w->made(oAi_BB); }
};

std::string setting(const char* key, const char* amount) {
  return std::string(key) + "=\"" + amount + "\"\n";
}

// The draws of an edge position, as the spawner makes them.
void edge_draws(Random& r) {
  const auto side = r.irandom(0, 3);
  r.real(0, side < 2 ? 4800 : 3200);
}

}  // namespace

TEST(Spawner, EachTimerFiresAtThePeriodOfItsSetting) {
  struct Case {
    const char* amount;
    int ships;
    std::int64_t raids_from, raids_to;
  };
  const Case cases[] = {{"Few", 900, 1800, 8500}, {"Some", 600, 900, 4500}, {"Lots", 300, 450, 2700}};
  for (const Case& c : cases) {
    // The ships' timers: each setting on its own timer, the other at "Some".
    for (int t : {kWarshipsTimer, kUsShipsTimer}) {
      const char* key = t == kWarshipsTimer ? "warships" : "usships";
      Spawner s(setting(key, c.amount));
      EXPECT_EQ(s.timer(t), c.ships - 1) << key << " " << c.amount;
      for (int firing = 0; firing < 3; ++firing) {
        s.to_firing(t);
        s.steps(1);
        EXPECT_EQ(s.timer(t), c.ships) << key << " " << c.amount << ", firing " << firing;
      }
    }
    // The raid timer draws a new span at every firing. A win banner keeps the firings
    // from sending anything, so the span is the firing's only draw.
    Spawner s(setting("airstrikes", c.amount));
    s.w->spawn(oMissionWin, 0, 0, 0);
    for (int firing = 0; firing < 40; ++firing) {
      s.to_firing(kRaidTimer);
      if (s.timer(kWarshipsTimer) == 1 || s.timer(kUsShipsTimer) == 1) {
        s.steps(1);
        continue;
      }
      Random foretold = s.w->random();
      const auto span = foretold.irandom(c.raids_from, c.raids_to);
      s.steps(1);
      ASSERT_EQ(s.timer(kRaidTimer), span) << c.amount << ", firing " << firing;
      ASSERT_TRUE(mvtest::same_draws(foretold, s.w->random())) << c.amount;
    }
  }
}

TEST(Spawner, NothingArrivesWhileABannerShowsAndTheTimersRunOn) {
  for (KindRef banner : {oMissionStart, oMissionWin, oMissionLose}) {
    Spawner s("warships=\"Lots\"\nusships=\"Lots\"\nairstrikes=\"Lots\"\n");
    Instance* b = s.w->spawn(banner, 0, 0, 0);
    for (int t = 0; t < kTimerCount; ++t) s.w->set_timer(*b, t, 0);  // it stays up
    s.steps(6000);
    EXPECT_EQ(s.warships_made() + s.w->made(oAiCarrier) + s.w->made(oLandingShip) + s.w->made(oG4M) +
                  s.w->made(oUS_CL) + s.w->made(oUS_cvl),
              0u)
        << banner.name();
    for (int t : {kWarshipsTimer, kUsShipsTimer, kRaidTimer}) EXPECT_GT(s.timer(t), 0) << banner.name();
    // Gone, the banner lets them come.
    s.w->remove(*b);
    s.steps(6000);
    EXPECT_GT(s.warships_made(), 0u) << banner.name();
    EXPECT_GT(s.w->made(oLandingShip), 0u) << banner.name();
    EXPECT_GT(s.w->made(oG4M), 0u) << banner.name();
    EXPECT_GT(s.w->made(oUS_CL), 0u) << banner.name();
    EXPECT_GT(s.w->made(oUS_cvl), 0u) << banner.name();
  }
}

TEST(Spawner, WarshipsCarriersAndLandingShipsComeOnlyUnderTheirCaps) {
  struct Case {
    const char* warships;
    int cap;
  };
  for (const Case& c : {Case{"Few", 2}, Case{"Some", 4}, Case{"Lots", 6}}) {
    Spawner s(setting("warships", c.warships));
    s.no_allies = true;
    // The fleet at its caps, lying out at sea where nothing of the player's draws it on.
    for (int i = 0; i < c.cap; ++i) s.w->spawn(oDD, 600 + 200 * i, 600, 0);
    s.w->spawn(oLandingShip, 600, 2600, 0);  // one landing ship afloat at most
    s.w->spawn(oAiCarrier, 2400, 1600, 0);
    const auto warships = s.warships_made(), landing = s.w->made(oLandingShip),
               carriers = s.w->made(oAiCarrier);
    for (int firing = 0; firing < 30; ++firing) {
      s.to_firing(kWarshipsTimer);
      s.steps(1);
    }
    EXPECT_EQ(s.warships_made(), warships) << c.warships;
    EXPECT_EQ(s.w->made(oLandingShip), landing) << c.warships;
    EXPECT_EQ(s.w->made(oAiCarrier), carriers) << c.warships;
    // One short of each cap: each comes again, one at a time (the landing ship, 1 in 12,
    // is given more firings).
    s.w->remove(*s.w->first(oDD));
    s.w->remove(*s.w->first(oLandingShip));
    s.w->remove(*s.w->first(oAiCarrier));
    for (int firing = 0; firing < 120; ++firing) {
      s.to_firing(kWarshipsTimer);
      s.steps(1);
    }
    EXPECT_EQ(s.w->count(oAiWarships), c.cap) << c.warships;
    EXPECT_EQ(s.w->count(oLandingShip), 1) << c.warships;
    EXPECT_EQ(s.w->count(oAiCarrier), 1) << c.warships;
  }
}

// Is the point 256 beyond one of the room's edges (a few units of a first frame's way
// allowed)?
bool at_an_edge(const World& w, const Instance& p) {
  auto near = [](double v, double at) { return std::abs(v - at) < 4; };
  const double rw = w.room_width(), rh = w.room_height();
  const bool along_x = p.x > -4 && p.x<rw + 4, along_y = p.y> - 4 && p.y < rh + 4;
  return ((near(p.y, -256) || near(p.y, rh + 256)) && along_x) ||
         ((near(p.x, -256) || near(p.x, rw + 256)) && along_y);
}

TEST(Spawner, EnemyShipsArriveBeyondTheEdgesEachOnADrawOfItsOwn) {
  Spawner s("warships=\"Lots\"\n");
  s.no_allies = true;
  int all_three = 0, firings = 0;
  for (int firing = 0; firing < 300; ++firing) {
    s.to_firing(kWarshipsTimer);
    // Cleared away each time, so that every firing may send all three.
    for (KindRef k : {oAiWarships, oAiCarrier, oLandingShip, oZero, oTriple_aa})
      for (Instance* p : s.w->all_of(k)) s.w->remove(*p);
    s.steps(1);
    ++firings;
    int kinds = 0;
    for (KindRef k : {oAiWarships, oAiCarrier, oLandingShip}) {
      for (Instance* p : s.w->all_of(k)) {
        EXPECT_TRUE(at_an_edge(*s.w, *p)) << p->kind.name() << " at " << p->x << ", " << p->y;
        EXPECT_EQ(p->depth, 0) << p->kind.name();
      }
      kinds += s.w->exists(k) ? 1 : 0;
    }
    all_three += kinds == 3 ? 1 : 0;
  }
  // A warship and a carrier each 1 in 3, a landing ship 1 in 12: some firings send all
  // three at once.
  EXPECT_GT(s.w->made(oAiCarrier), 0.2 * firings);
  EXPECT_LT(s.w->made(oAiCarrier), 0.5 * firings);
  EXPECT_GT(s.w->made(oLandingShip), 0.03 * firings);
  EXPECT_LT(s.w->made(oLandingShip), 0.15 * firings);
  EXPECT_GT(all_three, 0);
}

TEST(Spawner, TheAlliedShipsComeAtEveryFiringByUsshipsUnderTheWarshipsCap) {
  struct Case {
    const char* usships;
    int odds;
  };
  for (const Case& c : {Case{"Few", 4}, Case{"Some", 3}, Case{"Lots", 2}}) {
    Spawner s(setting("usships", c.usships) + "warships=\"Few\"\n");
    s.no_allies = true;  // gone again the frame after they come: they fight nothing
    std::uint64_t cruisers = 0, escorts = 0;
    for (int firing = 0; firing < 30; ++firing) {
      s.to_firing(kUsShipsTimer);
      // What was sent meanwhile goes, the warships' guns too (they would shoot at the
      // cruisers that come): its own draws would come between.
      for (KindRef k :
           {oG4M, oAiWarships, oAiCarrier, oLandingShip, oZero, oTriple_aa, oDual_aa, oDD_aa, oDD_gun,
            oCL_gun, oBB_gun, oUS_CL, oUS_lightgun, oUS_dual_aa, oUS_cvl, oF4F_cvl, oMessageBoxes})
        for (Instance* p : s.w->all_of(k)) s.w->remove(*p);
      if (s.timer(kWarshipsTimer) == 1 || s.timer(kRaidTimer) == 1) {
        s.step();
        continue;
      }
      // The cruiser's chance and place, then the escort carrier's, then the period.
      Random foretold = s.w->random();
      cruisers = s.w->made(oUS_CL);
      escorts = s.w->made(oUS_cvl);
      if (foretold.irandom(0, c.odds - 1) == 0) edge_draws(foretold), ++cruisers;
      if (foretold.irandom(0, c.odds - 1) == 0) edge_draws(foretold), ++escorts;
      s.steps(1);
      ASSERT_TRUE(mvtest::same_draws(foretold, s.w->random())) << c.usships << ", firing " << firing;
      EXPECT_EQ(s.w->made(oUS_CL), cruisers) << c.usships << ", firing " << firing;
      EXPECT_EQ(s.w->made(oUS_cvl), escorts) << c.usships << ", firing " << firing;
      for (KindRef k : {oUS_CL, oUS_cvl})
        for (Instance* p : s.w->all_of(k)) {
          EXPECT_TRUE(at_an_edge(*s.w, *p)) << k.name() << " at " << p->x << ", " << p->y;
          EXPECT_EQ(p->depth, 0);
        }
    }
  }
}

// "Few" warships and "Lots" of allied ships: cruisers come 1 in 2 every 300 frames, but
// never more than 2 at once; one escort carrier at a time.
TEST(Spawner, NoMoreAlliedCruisersThanTheWarshipsSettingAllowsAndOneEscortCarrier) {
  Spawner s("usships=\"Lots\"\nwarships=\"Few\"\n");
  int most_cruisers = 0, most_escorts = 0;
  // Twenty firings, 300 frames apart; the enemy's arrivals go as they come, so that
  // nothing sinks the cruisers.
  for (int frame = 0; frame < 20 * 300; ++frame) {
    s.steps(1);
    for (KindRef k : {oAiWarships, oAiCarrier, oLandingShip, oG4M, oZero})
      for (Instance* p : s.w->all_of(k)) s.w->remove(*p);
    most_cruisers = std::max(most_cruisers, s.w->count(oUS_CL));
    most_escorts = std::max(most_escorts, s.w->count(oUS_cvl));
  }
  EXPECT_EQ(most_cruisers, 2);
  EXPECT_EQ(most_escorts, 1);
  EXPECT_EQ(s.w->made(oUS_CL), 2u);
  EXPECT_EQ(s.w->made(oUS_cvl), 1u);
}

TEST(Spawner, ABomberRaidComesOnTheTwoStageDrawWithItsAlert) {
  struct Case {
    const char* airstrikes;
    int most_k;
    std::int64_t span_from, span_to;
  };
  const Case cases[] = {{"Few", 6, 1800, 8500}, {"Some", 4, 900, 4500}, {"Lots", 2, 450, 2700}};
  for (const Case& c : cases) {
    Spawner s(setting("airstrikes", c.airstrikes));
    int raids = 0, checked = 0;
    for (int firing = 0; firing < 30; ++firing) {
      s.to_firing(kRaidTimer);
      for (KindRef k : {oG4M, oMessageBoxes, oAiWarships, oAiCarrier, oLandingShip, oZero, oTriple_aa})
        for (Instance* p : s.w->all_of(k)) s.w->remove(*p);
      if (s.timer(kWarshipsTimer) == 1 || s.timer(kUsShipsTimer) == 1) {
        s.steps(1);
        continue;
      }
      // Every other raid finds another alert showing: it is dropped, the bombers come.
      const bool other_alert = firing % 2 == 1;
      if (other_alert) s.w->spawn(oLST_enters, 400, 166, -100);
      Random foretold = s.w->random();
      const auto k = foretold.irandom(0, c.most_k);
      const bool raid = foretold.irandom(0, k) == 0;
      if (raid)
        for (int b = 0; b < 2; ++b) edge_draws(foretold);
      const auto span = foretold.irandom(c.span_from, c.span_to);
      s.steps(1);
      ++checked;
      ASSERT_EQ(s.w->count(oG4M), raid ? 2 : 0) << c.airstrikes << ", firing " << firing;
      EXPECT_EQ(s.w->count(oG4M_airstrike), raid && !other_alert ? 1 : 0) << c.airstrikes;
      ASSERT_EQ(s.timer(kRaidTimer), span) << c.airstrikes;
      for (Instance* b : s.w->all_of(oG4M)) {
        EXPECT_EQ(b->depth, -5);
        EXPECT_TRUE(at_an_edge(*s.w, *b)) << b->x << ", " << b->y;
      }
      raids += raid ? 1 : 0;
    }
    EXPECT_GT(raids, 0) << c.airstrikes;
    EXPECT_LT(raids, checked) << c.airstrikes;
  }
}

TEST(Spawner, NoRaidWhileTwoBombersFlyAndUpToThreeWhenOneOfAPairIsLost) {
  Spawner s("airstrikes=\"Lots\"\n");
  s.no_allies = true;  // no allied flak or ships for the bombers to find
  // A pair far out over the sea, flying on with no carrier to find.
  Instance* pair[2] = {s.w->spawn(oG4M, -3000, 800, -5), s.w->spawn(oG4M, -3000, 2400, -5)};
  for (int firing = 0; firing < 20; ++firing) {
    s.to_firing(kRaidTimer);
    s.step();
  }
  EXPECT_EQ(s.w->made(oG4M), 2u);
  s.w->remove(*pair[0]);
  for (int i = 0; i < 60000 && s.w->made(oG4M) == 2u; ++i) s.step();
  EXPECT_EQ(s.w->count(oG4M), 3);
}
