// SPDX-License-Identifier: GPL-3.0-or-later
// The world's health check of the player's side, the island works, the infantry, the
// shots in flight and the reinforcements' caps: a world of plain boxes in order passes,
// and each fault put into it is found and named.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/fields.h"
#include "common/names.h"
#include "fixture.h"
#include "harness/audit.h"

using namespace mv;

namespace {

// Each table row gets a fresh battle room, fills it, breaks at most one thing in it, and then has
// audit_world's answer compared with a fragment of the fault expected. A row with an empty
// fragment demands an empty answer, so such rows pin the healthy state and the permitted side of a
// limit. The tables all go through expect_found, which builds the SidesWorld itself, so nothing
// carries over from row to row. The tests never step the world: the audit sees the state just as
// the row left it.
const Field scaling{"scaling"};

// A battle room of plain boxes, 2000 each way, named as the map creator's battles are.
struct SidesWorld : mvtest::TestWorld {
  // Hides the owning pointer TestWorld::w behind a plain one, so that rows can write t.w->
  // directly. The base keeps the ownership, and this pointer is good only while the base still
  // holds the same World.
  World* w = nullptr;
  // The room, sprites and groups go into reg before the World is built from it, and the room is
  // started before w is set, so put can spawn as soon as the constructor returns.
  SidesWorld() {
    reg.room({"rMapSmall", 2000, 2000, {0, 0, 0}, nullptr, {}});
    for (KindRef k : {oController,  oCarrier,   oDeckGun,   oPlane,      oLCP,      oMarines, oBunker,
                      oAA_gun,      oAiMarines, oCargoShip, oAA_bullet,  oTorpedo,  oBomb,    oG4M,
                      oLandingShip, oUS_CL,     oExplosion, oTargetDest, oLifeboat, oDD_dest})
      reg.kind(k).sprite(mvtest::sBox);
    // The one kind here in oAiWarships; the caps test fills the room with it to reach seven enemy
    // warships.
    reg.kind(oDD).sprite(mvtest::sBox).groups({oAiWarships});
    for (KindRef k : {oAirstrikeIncoming, oLST_enters}) reg.kind(k).groups({oMessageBoxes});
    mv::WorldOptions o;
    o.seed = 7;
    o.seed_fixed = true;
    o.sprites = &mvtest::test_sprites();
    TestWorld::w = std::make_unique<World>(reg, o);
    TestWorld::w->start("rMapSmall");
    w = TestWorld::w.get();
  }
  // The default place is the middle of the room, clear of every edge rule. The spawned pointer is
  // dereferenced unchecked, so the spawn must succeed.
  Instance& put(KindRef k, double x = 1000, double y = 1000) { return *w->spawn(k, x, y); }
};

struct Case {
  const char* what;
  std::function<void(SidesWorld&)> make;  // the world in order, then one thing wrong
  std::string found;                      // a part of the fault, or "" for none
};

void expect_found(const Case& c) {
  SidesWorld t;
  c.make(t);
  const std::string found = audit_world(*t.w);
  // The empty case needs its own branch: find("") succeeds at position 0 in any text, so a faulty
  // world would pass as a healthy one.
  if (c.found.empty()) {
    EXPECT_EQ(found, "") << c.what;
  } else {
    EXPECT_NE(found.find(c.found), std::string::npos) << c.what << ": " << found;
  }
}

// The player's side as a battle has it: the controller, the carrier with its deck gun,
// and the plane up.
void players_side(SidesWorld& t) {
  Instance& c = t.put(oController);
  c[zoom] = 1;
  c[loadout] = 1;
  c[throttle_handle] = 128;
  Instance& cv = t.put(oCarrier);
  cv[hp] = 600;
  cv[planes] = 80;
  cv[lcp] = 8;
  cv.speed = 1;
  Instance& gun = t.put(oDeckGun);
  // Twenty shells is the most that passes; a row below sets 21 and expects a fault.
  gun[ammo] = 20;
  // The carrier knows its gun by id, so removing the gun later leaves a reference to something
  // gone, which the missing-gun row depends on.
  cv.set_ref(deckgun, gun.id);
  Instance& p = t.put(oPlane, 1200, 1000);
  p[hp] = 100;
  // Fuel stands at its upper limit, so the row that sets 151 is over by one.
  p[fuel] = 150;
  p[bombs] = 8;
  p[torpedos] = 6;
  p[mg] = 80;
  p.speed = 3;
}

TEST(AuditSides, FindsThePlayersSideOutOfOrder) {
  // Builds the healthy side first and spoils it second, since spoil looks up instances that must
  // already exist. It is captured by value because the returned function outlives this call.
  auto with = [](std::function<void(SidesWorld&)> spoil) {
    return [spoil](SidesWorld& t) {
      players_side(t);
      spoil(t);
    };
  };
  // The written return type matters: plain auto would return a copy, and the spoiling would miss
  // the instance in the world. Use it only for kinds that players_side has put down.
  auto first = [](SidesWorld& t, KindRef k) -> Instance& { return *t.w->first(k); };
  const Case cases[] = {
      {"all in order", with([](SidesWorld&) {}), ""},
      {"two controllers", with([](SidesWorld& t) { t.put(oController); }), "2 of oController at once"},
      {"a zoom past the widest", with([&](SidesWorld& t) { first(t, oController)[zoom] = 5; }),
       "is at zoom 5"},
      {"a sunk carrier afloat", with([&](SidesWorld& t) { first(t, oCarrier)[hp] = 0; }),
       "is afloat with hp 0"},
      {"a carrier past full ahead", with([&](SidesWorld& t) { first(t, oCarrier).speed = 1.5; }),
       "steams at 1.5"},
      {"planes owed", with([&](SidesWorld& t) { first(t, oCarrier)[planes] = -1; }), "has -1 planes"},
      {"a carrier out of the room", with([&](SidesWorld& t) { first(t, oCarrier).x = -1; }),
       "has left the room"},
      {"its deck gun gone", with([&](SidesWorld& t) { t.w->remove(first(t, oDeckGun)); }),
       "'s deck gun is gone"},
      {"a deck gun over its shells", with([&](SidesWorld& t) { first(t, oDeckGun)[ammo] = 21; }),
       "has 21 rounds"},
      {"a plane over its fuel", with([&](SidesWorld& t) { first(t, oPlane)[fuel] = 151; }), "out of bounds"},
      {"a plane too fast", with([&](SidesWorld& t) { first(t, oPlane).speed = 4; }), "flies at 4"},
      {"a plane on the warning's edge", with([&](SidesWorld& t) { first(t, oPlane).x = 2700; }), ""},
      {"a plane past it", with([&](SidesWorld& t) { first(t, oPlane).x = 2701; }), "far outside the room"},
      {"a plane past it, the carrier sunk", with([&](SidesWorld& t) {
         // The same x that is a fault in the row before passes once the carrier is gone, so the
         // carrier must be removed here for the row to mean anything.
         first(t, oPlane).x = 2701;
         t.w->remove(first(t, oCarrier));
       }),
       ""},
      {"craft and plane at once", with([](SidesWorld& t) { t.put(oLCP); }), "of the player's units"},
  };
  for (const Case& c : cases) expect_found(c);
  // The landing craft and the marines, on their own.
  const Case alone[] = {
      {"a craft astern past full",
       [](SidesWorld& t) {
         // Spawned without players_side, because a craft beside the plane is a fault of its own.
         Instance& c = t.put(oLCP);
         c[hp] = 100;
         c.speed = -2;
       },
       "runs at -2"},
      {"marines with no hp", [](SidesWorld& t) { t.put(oMarines)[hp] = 0; }, "fight on with hp 0"},
  };
  for (const Case& c : alone) expect_found(c);
}

TEST(AuditSides, FindsTheIslandsAndTheShotsOutOfOrder) {
  // Pairs of rows fix the limits: a bunker passes with hp 100 and not with 101, and x 2001 is one
  // past the room's width.
  const Case cases[] = {
      {"a bunker in order", [](SidesWorld& t) { t.put(oBunker)[hp] = 100; }, ""},
      {"a bunker over full", [](SidesWorld& t) { t.put(oBunker)[hp] = 101; }, "stands with hp 101"},
      {"an AA gun moving",
       [](SidesWorld& t) {
         Instance& g = t.put(oAA_gun);
         g[hp] = 50;
         g.speed = 1;
       },
       "is on the move"},
      {"a bunker out of the room", [](SidesWorld& t) { t.put(oBunker, 2001, 1000)[hp] = 100; },
       "stands outside the room"},
      {"a guard with no hp", [](SidesWorld& t) { t.put(oAiMarines)[hp] = 0; }, "fight on with hp 0"},
      {"a cruiser's gun shot away", [](SidesWorld& t) { t.put(oCL_gun)[hp] = 0; }, "fires on with hp 0"},
      {"a cargo ship sunk afloat", [](SidesWorld& t) { t.put(oCargoShip)[hp] = -5; }, "is afloat with hp -5"},
      {"an AA shell in flight",
       [](SidesWorld& t) {
         // A shell in order needs both a speed of 4 and a running timer 0. Ninety frames passes
         // and 91 does not, while a shell whose timer was never set is reported with 0 frames
         // left.
         Instance& s = t.put(oAA_bullet);
         s.speed = 4;
         t.w->set_timer(s, 0, 90);
       },
       ""},
      {"an AA shell too slow",
       [](SidesWorld& t) {
         // The fuse is valid, so the speed is the one thing wrong.
         Instance& s = t.put(oAA_bullet);
         s.speed = 3;
         t.w->set_timer(s, 0, 90);
       },
       "flies at 3"},
      {"an AA shell that never bursts", [](SidesWorld& t) { t.put(oAA_bullet).speed = 4; },
       "has 0 frames left to live"},
      {"an AA shell with too long a fuse",
       [](SidesWorld& t) {
         Instance& s = t.put(oAA_bullet);
         s.speed = 4;
         t.w->set_timer(s, 0, 91);
       },
       "has 91 frames left"},
      {"a torpedo dropping", [](SidesWorld& t) { t.w->set_timer(t.put(oTorpedo), 0, 300); }, ""},
      {"a bomb that never bursts", [](SidesWorld& t) { t.put(oBomb)[scaling] = 0.05; }, "falls at size 0.05"},
  };
  for (const Case& c : cases) expect_found(c);
}

TEST(AuditSides, FindsTheReinforcementsOverTheirCaps) {
  // Gives back a function that lines up n instances 100 apart: the first stands at x 100 and the
  // seventh at 700, all inside the room. k and n are copied because the rows run after this call
  // has returned.
  auto many = [](KindRef k, int n) {
    return [k, n](SidesWorld& t) {
      for (int i = 0; i < n; ++i) {
        Instance& p = t.put(k, 100 + 100.0 * i, 1000);
        p[hp] = 100;
        // A bomber flies at 2.5 and the other kinds lie still, so that the number of them is the
        // only thing at fault.
        p.speed = k == oG4M ? 2.5 : 0;
        p[Field{"payload"}] = 1;
        p[Field{"marines"}] = 6;
      }
    };
  };
  // Three of these caps are tried at the limit and one over it: 3 and 4 bombers, 4 and 5 landing
  // ships, 6 and 7 warships.
  const Case cases[] = {
      {"a raid and one more", many(oG4M, 3), ""},
      {"two raids", many(oG4M, 4), "4 bombers at once"},
      {"four landing ships", many(oLandingShip, 4), ""},
      {"five landing ships", many(oLandingShip, 5), "5 landing ships at once"},
      {"six warships", many(oDD, 6), ""},
      {"seven warships", many(oDD, 7), "7 enemy warships at once"},
      {"seven allied cruisers", many(oUS_CL, 7), "7 allied cruisers at once"},
  };
  for (const Case& c : cases) expect_found(c);
}

}  // namespace

namespace {

TEST(AuditSides, FindsABannerThatWouldStayForGood) {
  // Timer 0 is what an alert has left to show: 240 passes, 241 does not. In the last row each
  // alert is in order by itself, and the fault comes from counting two different kinds together.
  const Case cases[] = {
      {"an alert showing", [](SidesWorld& t) { t.w->set_timer(t.put(oAirstrikeIncoming), 0, 240); }, ""},
      {"an alert that never ends", [](SidesWorld& t) { t.put(oAirstrikeIncoming); },
       "has 0 frames left to show"},
      {"an alert over its time", [](SidesWorld& t) { t.w->set_timer(t.put(oLST_enters), 0, 241); },
       "has 241 frames left to show"},
      {"two alerts at once",
       [](SidesWorld& t) {
         t.w->set_timer(t.put(oAirstrikeIncoming), 0, 240);
         t.w->set_timer(t.put(oLST_enters), 0, 240);
       },
       "2 alerts at once"},
  };
  for (const Case& c : cases) expect_found(c);
}

}  // namespace

namespace {

TEST(AuditSides, FindsAnEffectOrAWreckThatWouldStayForGood) {
  // What ends each kind differs: the blast and the raft are judged by timer 0, the burning wreck
  // by timer 1, and the sunk destroyer by its alpha, where 0.5 passes and 0 is a fault.
  const Case cases[] = {
      {"a blast", [](SidesWorld& t) { t.w->set_timer(t.put(oExplosion), 0, 20); }, ""},
      {"a blast that never ends", [](SidesWorld& t) { t.put(oExplosion); }, "has 0 frames left"},
      {"a burning wreck over its time", [](SidesWorld& t) { t.w->set_timer(t.put(oTargetDest), 1, 301); },
       "has 301 frames left"},
      {"a raft afloat", [](SidesWorld& t) { t.w->set_timer(t.put(oLifeboat), 0, 240); }, ""},
      {"a raft that never sinks", [](SidesWorld& t) { t.put(oLifeboat); }, "frames left afloat"},
      {"a sunk destroyer settling", [](SidesWorld& t) { t.put(oDD_dest).alpha = 0.5; }, ""},
      {"a sunk destroyer gone from sight", [](SidesWorld& t) { t.put(oDD_dest).alpha = 0; }, "shows at 0"},
  };
  for (const Case& c : cases) expect_found(c);
}

}  // namespace
