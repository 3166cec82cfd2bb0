// SPDX-License-Identifier: GPL-3.0-or-later
// The player's carrier: helm, throttle, stops, the keys that launch things, damage,
// sinking; its deck gun and flak.
#include "carrier/carrier.h"

#include <cmath>
#include <set>

#include "battle_control/battle_control.h"
#include "common/damage.h"
#include "common/fields.h"
#include "common/names.h"
#include "game_fixture.h"

using namespace mv;
using mvtest::Battle;

namespace {

// Plays the carrier, its deck gun, its flak and the wrecks through real frames of a battle and
// checks the state they end in. A test builds a Battle or a bare Sky, feeds it keys or spawns
// instances, advances a counted number of frames, then reads fields, instance counts and the
// sounds the audio counter recorded. Frame counts carry the meaning: press() and hold() run frames
// of their own, so speeds, timers and ranges come out exact only when those frames are counted in.
// Each test builds its own world, so nothing carries over between them.
const Field stopping{"stopping"};
const Field battlestations{"battlestations"};

TEST(Carrier, StartsByDifficulty) {
  struct Case {
    const char* difficulty;
    double hp, planes, lcp;
  };
  // Battles built without a difficulty show the Medium complement: later tests read 79 planes
  // after one launch and 7 landing craft after one.
  const Case cases[] = {{"Very Easy", 1000, 120, 12}, {"Medium", 600, 80, 8}, {"EXTREME!", 100, 20, 2}};
  for (const Case& c : cases) {
    Battle b(1, "rMapSmall", c.difficulty);
    EXPECT_EQ(b.carrier().get(hp), c.hp) << c.difficulty;
    EXPECT_EQ(b.carrier().get(planes), c.planes);
    EXPECT_EQ(b.carrier().get(lcp), c.lcp);
    // The gun is an instance of its own that the carrier holds by reference, so the reference must
    // resolve in the world, not merely be set.
    ASSERT_NE(b.w->find(b.carrier().ref(deckgun)), nullptr);
  }
}

TEST(Carrier, FullAheadIn100FramesWithOneCallPerHold) {
  Battle b;
  Instance& cv = b.carrier();
  // W adds 0.01 a frame: 99 frames leave 0.99, and the call must wait for the hundredth, when the
  // speed reaches 1.
  b.hold(Key::W, 99);
  EXPECT_LT(cv.speed, 1);
  EXPECT_EQ(b.audio.count(sndAheadFull), 0);
  b.hold(Key::W, 1);
  EXPECT_EQ(cv.speed, 1);
  EXPECT_EQ(b.audio.count(sndAheadFull), 1);
  b.steps(100);  // released: the latch clears, and the call has ended
  // Twice the frames a start from rest would need, so that the cap at 1 and the single call are
  // tested while the key stays down at full speed.
  b.hold(Key::W, 200);
  EXPECT_EQ(cv.speed, 1);
  EXPECT_EQ(b.audio.count(sndAheadFull), 2);
  // The handle reads 200 at full ahead and 128 at a stop, as the all-stop test checks.
  EXPECT_EQ(b.controller().get(throttle_handle), 200);
  // The ship moves along its heading.
  const double x = cv.x;
  b.steps(10);
  // Speed 1 for 10 frames makes 10 units. All of it shows in x because the ship lies level; fabs
  // accepts either heading along that line.
  EXPECT_NEAR(std::fabs(cv.x - x), 10, 1e-9);
}

TEST(Carrier, AtRestTheHelmTurnsOnlyTheWheel) {
  Battle b;
  Instance& cv = b.carrier();
  const double angle = cv.angle;
  b.hold(Key::A, 30);
  EXPECT_EQ(cv.angle, angle);
  EXPECT_EQ(b.controller().get(ship_wheel), 30);
  EXPECT_EQ(b.audio.count(sndTurnPort), 1);
  b.hold(Key::D, 10);
  // The wheel counts frames of helm with a sign: 30 to port less 10 to starboard leaves 20.
  EXPECT_EQ(b.controller().get(ship_wheel), 20);
  // Under way the same keys turn the ship 0.2 degrees a frame.
  b.hold(Key::W, 50);
  b.hold(Key::A, 10);
  // Ten frames at 0.2 make 2 degrees, and port adds to the angle. The tolerance covers the
  // rounding of repeated additions of 0.2.
  EXPECT_NEAR(cv.angle, angle + 2, 1e-9);
}

TEST(Carrier, AllStopFromFullAheadTakes100Frames) {
  struct Case {
    Key held;
    double after_50;
  };
  // Two frames of stopping come with the press of Q; then 48 with a key held or not.
  // W's +0.01 holds the speed where it is; S's -0.01 doubles the stop.
  const Case cases[] = {{Key::None, 0.5}, {Key::W, 0.98}, {Key::S, 0.02}};
  for (const Case& c : cases) {
    Battle b;
    Instance& cv = b.carrier();
    b.hold(Key::W, 100);
    b.press(Key::Q);  // the press's own frame and the one after stop by 0.02
    if (c.held != Key::None) b.w->input().set_key(c.held, true);
    b.steps(48);
    b.w->input().set_key(c.held, false);
    // From 1, the press leaves 0.98. Then 48 frames at 0.01 leave 0.50 with no key, W cancels the
    // stop and leaves 0.98, and S doubles it: 0.98 - 48 x 0.02 = 0.02.
    EXPECT_NEAR(cv.speed, c.after_50, 1e-9) << static_cast<int>(c.held);
    b.steps(60);
    // The 60 extra frames cover the 50 that a speed of 0.5 still needs. With W the remaining 0.98
    // would need 98, so the end state is checked for the plain stop alone.
    if (c.held == Key::None) {
      EXPECT_EQ(cv.speed, 0);
      EXPECT_EQ(cv.get(stopping), 0);
      EXPECT_EQ(b.controller().get(throttle_handle), 128);
    }
  }
}

TEST(Carrier, ThePlaneOnTheElevatorLocksTheHelm) {
  Battle b;
  Instance& cv = b.carrier();
  b.hold(Key::W, 50);
  b.press(Key::Z);
  ASSERT_EQ(b.w->count(oPlane), 1);
  EXPECT_EQ(cv.get(planes), 79);
  EXPECT_EQ(cv.frame, 1);
  // Taken after the launch, as the values the lock must hold. Unlocked, 20 frames of W would add
  // 0.2 to the speed and 20 of A would turn the ship 4 degrees, so exact equality is the right
  // test.
  const double speed = cv.speed, angle = cv.angle;
  b.hold(Key::W, 20);
  b.hold(Key::A, 20);
  EXPECT_EQ(cv.speed, speed);
  EXPECT_EQ(cv.angle, angle);
  b.press(Key::Z);
  EXPECT_EQ(b.w->count(oPlane), 1);  // one at a time
  // No marines are ashore here, so L would otherwise send a landing craft; the occupied elevator
  // refuses that launch too.
  b.press(Key::L);
  EXPECT_EQ(b.w->count(oLCP), 0);
}

TEST(Carrier, NoPlanesMeansNoLaunchesButTheMenuStillOpens) {
  Battle b;
  Instance& cv = b.carrier();
  cv[planes] = 0;
  // Other buttons have regions of their own, so the menu's share is measured against this count
  // rather than against zero.
  const size_t regions = b.w->input().virtual_keys().size();
  for (Key k : {Key::Z, Key::F4, Key::F5, Key::F6, Key::F7}) b.press(k);
  EXPECT_EQ(b.w->count(oPlane) + b.w->count(oF4F), 0);
  b.press(Key::F3);
  EXPECT_EQ(cv.get(sortie), 1);
  // The menu is open, yet with no planes to send it offers no sortie regions to touch.
  EXPECT_EQ(b.w->input().virtual_keys().size(), regions);
  b.press(Key::F3);
  EXPECT_EQ(cv.get(sortie), 0);
  // With planes the menu adds its five regions, and closing deletes them.
  cv[planes] = 5;
  b.press(Key::F3);
  EXPECT_EQ(b.w->input().virtual_keys().size(), regions + 5);
  b.press(Key::F3);
  EXPECT_EQ(b.w->input().virtual_keys().size(), regions);
}

TEST(Carrier, OneSortieEvery60Frames) {
  Battle b;
  b.press(Key::F4);
  // This second press falls within 60 frames of the first and is dropped, not queued: the count
  // stays at one.
  b.press(Key::F4);
  EXPECT_EQ(b.w->count(oF4F), 1);
  EXPECT_EQ(b.w->first(oF4F)->get(sortie), kSortieAntiShip);
  b.steps(60);
  b.press(Key::F6);
  EXPECT_EQ(b.w->count(oF4F), 2);
  // The recall comes right after a launch, so it does not wait out the 60 frames, and it reaches
  // both fighters, the earlier anti-ship one included.
  b.press(Key::F8);
  for (Instance* f : b.w->all_of(oF4F)) EXPECT_EQ(f->get(sortie), kSortieReturn);
}

TEST(Carrier, LWithMarinesAshoreMakesAGarrisonAndLaunchesNothing) {
  Battle b;
  Instance& cv = b.carrier();
  b.w->spawn(oMarines, 1000, 1000);
  b.w->spawn(oMarines, 1100, 1000);
  // A marine already lost has the view coming back: the staging makes no second return.
  b.w->spawn(oCameraToCv, 0, 0);
  // The key has two meanings, chosen by whether marines are ashore. Here each of the two becomes a
  // garrison where one press is spent, and the stock of 8 craft is untouched.
  b.press(Key::L);
  EXPECT_EQ(b.w->count(oLCP), 0);
  EXPECT_EQ(cv.get(lcp), 8);
  EXPECT_EQ(b.w->count(oMarines), 0);
  EXPECT_EQ(b.w->count(oMarineGarrison), 2);
  EXPECT_EQ(b.w->count(oCameraToCv), 1);
  // Without marines, L sends a landing craft off the bow.
  b.press(Key::L);
  ASSERT_EQ(b.w->count(oLCP), 1);
  EXPECT_EQ(cv.get(lcp), 7);
  EXPECT_NEAR(point_distance(cv.x, cv.y, b.w->first(oLCP)->x, b.w->first(oLCP)->y), 212, 1e-9);
}

TEST(Carrier, TorpedoesSinkItOnlyWhenRunning) {
  struct Case {
    KindRef torpedo;
    int count;
    bool sunk;
  };
  const Case cases[] = {{oAiTorpedo, 3, false}, {oAiTorpedo, 4, true}, {oG4M_Torpedoes, 1, true}};
  for (const Case& c : cases) {
    // EXTREME! gives the carrier 100 hp. If each oAiTorpedo takes the same amount, three leaving
    // some and four leaving none put it between 25 and 33.3, while one oG4M_Torpedoes must take
    // all 100.
    Battle b(1, "rMapSmall", "EXTREME!");
    Instance& cv = b.carrier();
    // One not yet running first: removed without harm.
    b.w->spawn(c.torpedo, cv.x, cv.y)->speed = 0;
    b.steps(1);
    EXPECT_EQ(b.w->count(c.torpedo), 0);
    EXPECT_EQ(cv.get(hp), 100);
    for (int i = 0; i < c.count; ++i) {
      Instance* t = b.w->spawn(c.torpedo, cv.x, cv.y);
      // A speed above zero is what makes a torpedo count as running. One is spawned and resolved
      // per frame, so the hits do not fall together.
      t->speed = 2;
      t->direction = 90;
      b.steps(1);
    }
    // The carrier turns into its wreck in place, so this reference stays good after the sinking
    // and the change of kind is the sign of it.
    EXPECT_EQ(cv.kind == oCarrierDest, c.sunk) << c.torpedo.name() << " x" << c.count;
    if (c.sunk) {
      EXPECT_EQ(cv.get(hp), 0);
      EXPECT_EQ(b.w->count(oCarrier), 0);
      // The gun outlives the ship as a blackened instance; were it removed, first() would have
      // nothing to give.
      EXPECT_EQ(b.w->first(oDeckGun)->blend, kBlack);
    }
  }
}

TEST(Carrier, TheWreckSmokesLowersLifeboatsAndTheLoseBannerFollows) {
  Battle b;
  Instance& cv = b.carrier();
  // An outright hit kills whatever hp is left. It asks for no smoke or explosion of its own and
  // sets no defeat timer, so the plume and the 90 frames checked below come from the wreck.
  apply_hit(*b.w, cv,
            {.outright = true,
             .smoke = std::nullopt,
             .explosion = std::nullopt,
             .wreck = Wreck::ship(oCarrierDest)});
  EXPECT_EQ(cv.frame, 1);
  EXPECT_EQ(cv.blend, (Color{64, 64, 64}));
  EXPECT_EQ(b.w->count(oLargeSmokeUp), 1);
  EXPECT_EQ(b.controller().timers[kDefeatTimer], 90);
  b.steps(60);
  const int boats = b.w->count(oLifeboatShip);
  EXPECT_LE(boats, 21);
  for (Instance* boat : b.w->all_of(oLifeboatShip)) {
    // Boats appear over the hull's own extent, up to 96 either way along it and 24 across.
    EXPECT_LE(std::fabs(boat->x - cv.x), 96);
    EXPECT_LE(std::fabs(boat->y - cv.y), 24);
  }
  // With the 60 frames above this makes the timer's full 90, so the banner is due now; 150 more
  // must be enough for the return to the title.
  b.steps(30);
  EXPECT_EQ(b.w->count(oMissionLose), 1);
  b.steps(150);
  EXPECT_EQ(b.w->room().name, "rTitle");
}

TEST(Carrier, TheRoomEdgeStopsItEveryFrame) {
  Battle b;
  Instance& cv = b.carrier();
  cv.x = b.w->room_width() - 100;  // the hull crosses the edge
  // Angle 0 points along growing x, straight at the edge the hull already crosses.
  cv.angle = 0;
  cv.speed = 1;
  b.steps(1);
  EXPECT_EQ(cv.speed, 0);
  const double x = cv.x;
  b.hold(Key::W, 10);  // creeps 0.01 a frame
  // The speed cannot build up: each frame W adds 0.01, the ship moves by it and the edge zeroes it
  // again. Ten frames make 0.1, where a free ship would have covered 0.01 + 0.02 + ... + 0.10 =
  // 0.55.
  EXPECT_NEAR(cv.x - x, 0.1, 1e-9);
  EXPECT_EQ(cv.speed, 0);
}

TEST(Carrier, BattleStationsSoundsOncePerApproach) {
  Battle b;
  Instance& cv = b.carrier();
  b.steps(300);
  EXPECT_EQ(b.audio.count(sndBattlestations), 0);
  // Within 320 of the hull but beyond the 256 of its AA guns, which would shoot it down.
  Instance* zero = &mvtest::hold_still(*b.w, *b.w->spawn(oZero, cv.x, cv.y - 100));
  // Up is smaller y, so subtracting moves the aircraft away. With a gap of 60 it would go up 200,
  // to leave exactly 260.
  zero->y -= 260 - b.w->edge_distance(cv, oZero);
  ASSERT_NEAR(b.w->edge_distance(cv, oZero), 260, 1e-9);
  b.steps(300);
  EXPECT_EQ(b.audio.count(sndBattlestations), 1);
  // 300 frames outlast the call itself, so a second one would have had time to sound.
  b.steps(300);
  EXPECT_EQ(b.audio.count(sndBattlestations), 1);  // still near: no repeat
  // Going far off is what re-arms the call: the latch must read 0 before the next approach can
  // sound it.
  zero->y = cv.y - 1000;
  b.steps(300);
  EXPECT_EQ(cv.get(battlestations), 0);
  zero->y += b.w->edge_distance(cv, oZero) - 260;  // the next approach
  b.steps(300);
  EXPECT_EQ(b.audio.count(sndBattlestations), 2);
}

// Enemy aircraft off the carrier's bow and stern, their boxes `gap` from its hull.
struct AaTargets {
  Instance *ahead, *astern;
  AaTargets(Battle& b, double gap) {
    Instance& cv = b.carrier();
    // 64 ahead and 64 astern are the places of the outermost guns, so each target stands nearest
    // to one end of the ship.
    const Point bow = offset(cv.x, cv.y, 64, cv.angle), stern = offset(cv.x, cv.y, -64, cv.angle);
    ahead = b.w->spawn(oZero, bow.x, bow.y - 1000);
    astern = b.w->spawn(oG4M, stern.x, stern.y - 1000);
    for (Instance* a : {ahead, astern}) {
      mvtest::hold_still(*b.w, *a);
      // Both start 1000 above and are lowered by what exceeds the gap. From 940 away with a gap of
      // 255.5 the drop is 684.5; y grows downward.
      a->y += b.w->edge_distance(*a, oCarrier) - gap;
    }
  }
};

TEST(Carrier, ItsFourAaGunsFireEvery10FramesWithin256AtTheAircraftNearestEachGun) {
  Battle b(3, "rTestSea");
  Instance& cv = b.carrier();
  // This pair and the next straddle the range of 256 by half a unit each way, which fixes the
  // limit and not just its neighbourhood.
  AaTargets out_of_range(b, 256.5);
  b.steps(100);
  EXPECT_EQ(b.w->count(oCarrierAA_bullet) + b.w->count(oCarrierFlak), 0);
  for (Instance* a : {out_of_range.ahead, out_of_range.astern}) b.w->remove(*a);

  const AaTargets in_range(b, 255.5);
  // Gun places along the keel, positive towards the bow. The order matters: indices 0 and 1 are
  // the forward guns, which the aim check below relies on.
  const double along[4] = {64, 48, -48, -64};
  std::set<int> guns_fired;
  int shells = 0;
  for (int frame = 0; frame < 400; ++frame) {
    b.steps(1);
    for (Instance* shell : b.w->all_of(oCarrierAA_bullet)) {
      ++shells;
      // Where it left the gun, one frame's flight ago.
      const Point from = offset(shell->x, shell->y, -shell->speed, shell->direction);
      int gun = -1;
      for (int g = 0; g < 4; ++g) {
        const Point at = offset(cv.x, cv.y, along[g], cv.angle);
        if (point_distance(at.x, at.y, from.x, from.y) < 1e-6) gun = g;
      }
      ASSERT_NE(gun, -1) << "a shell from no gun, at " << from.x << ", " << from.y;
      guns_fired.insert(gun);
      const Instance* aimed = gun < 2 ? in_range.ahead : in_range.astern;
      EXPECT_NEAR(shell->direction, point_direction(from.x, from.y, aimed->x, aimed->y), 1e-6)
          << "gun " << gun;
      EXPECT_EQ(shell->angle, shell->direction);
      EXPECT_EQ(shell->speed, 4);
      EXPECT_EQ(shell->depth, cv.depth);
      // Removing the shell makes it count once and keeps it from flying on to burst among the
      // targets, which must survive all 400 frames.
      b.w->remove(*shell);
    }
  }
  // The guns share one clock: 400 frames at one shell per 10 make 40, where four guns firing on
  // their own would make 160. The set then shows that each of the four had a turn.
  EXPECT_EQ(shells, 40);
  EXPECT_EQ(guns_fired.size(), 4u);
}

TEST(Carrier, ItsAaFireIsHeardWithThePlaneMarinesOrALandingCraftWithin2000) {
  struct Case {
    KindRef unit;  // none: only the carrier
    double away;   // from the carrier, straight ahead
    bool heard;
  };
  const Case cases[] = {{KindRef{}, 0, false},
                        {oPlane, 0, true},
                        {oMarines, 1000, true},
                        {oLCP, 1000, true},
                        {oLCP, 2300, false}};
  for (const Case& c : cases) {
    Battle b(3, "rTestSea");
    Instance& cv = b.carrier();
    // An empty KindRef tests false, which leaves the carrier without any unit near it.
    if (c.unit) {
      const Point at = offset(cv.x, cv.y, c.away, cv.angle);
      b.w->spawn(c.unit, at.x, at.y);
    }
    const AaTargets targets(b, 100);
    const int flak_calls = b.audio.count(sndFlak);
    std::set<InstanceId> shells;
    for (int frame = 0; frame < 100; ++frame) {
      b.steps(1);
      // The shells fly on here and are seen in many frames, so a set of ids counts each of them
      // once.
      for (Instance* shell : b.w->all_of(oCarrierAA_bullet)) shells.insert(shell->id);
    }
    // Ten shells in 100 frames whether heard or not: distance silences the sound and leaves the
    // firing as it is.
    ASSERT_EQ(shells.size(), 10u);
    EXPECT_EQ(b.audio.count(sndFlak) - flak_calls, c.heard ? 10 : 0) << c.unit.name() << " at " << c.away;
  }
}

TEST(DeckGun, TwentyShellsEachFlying240Units) {
  Battle b;
  Instance& gun = *b.w->first(oDeckGun);
  b.press(Key::G);
  EXPECT_EQ(gun.get(active), 1);
  b.hold(Key::A, 10);
  // Ten frames at 2 degrees each. The gun starts in line with the ship, so its turn is measured
  // from the carrier's angle.
  EXPECT_NEAR(gun.angle, b.carrier().angle + 20, 1e-9);
  // One press more than the magazine holds: the twenty-first must neither sound nor take the ammo
  // below 0.
  for (int i = 0; i < 21; ++i) b.press(Key::Space);
  EXPECT_EQ(gun.get(ammo), 0);
  EXPECT_EQ(b.audio.count(sndCannon), 20);
  // One shell, watched from its start.
  Battle c;
  Instance& g2 = *c.w->first(oDeckGun);
  c.press(Key::G);
  // The key is worked by hand for one frame because press() runs a second one, and the shell has
  // to be caught on its first.
  c.w->input().set_key(Key::Space, true);
  c.steps(1);
  c.w->input().set_key(Key::Space, false);
  Instance* shell = c.w->first(oDeckGunBullet);
  ASSERT_NE(shell, nullptr);
  const InstanceId id = shell->id;
  const double x0 = shell->x, y0 = shell->y;
  EXPECT_EQ(c.w->count(oDeckGunFlash), 1);
  c.steps(59);
  ASSERT_NE(c.w->find(id), nullptr);
  // 59 frames at 4 a frame make 236. The sixtieth would complete 240, and on that frame the shell
  // is gone.
  EXPECT_NEAR(point_distance(x0, y0, shell->x, shell->y), 236, 1e-6);
  c.steps(1);
  EXPECT_EQ(c.w->find(id), nullptr);
  EXPECT_EQ(c.w->count(oDeckGunFlash), 0);
  (void)g2;
}

TEST(DeckGun, ItStaysPutWhileThePlaneIsOut) {
  Battle b;
  Instance& gun = *b.w->first(oDeckGun);
  b.press(Key::G);
  b.w->spawn(oPlane, 0, 0);
  // With the plane away both keys must be dead: G would otherwise put the gun out of use and Space
  // would spend a shell.
  b.press(Key::G);
  b.press(Key::Space);
  EXPECT_EQ(gun.get(active), 1);
  EXPECT_EQ(gun.get(ammo), 20);
}

TEST(Flak, ABurstIsSpentByTheFirstAircraftAndKillsZerosOneIn32AndBombersOneIn36) {
  struct Case {
    KindRef aircraft;
    int odds;
    KindRef wreck;
  };
  for (const Case& c : {Case{oZero, 32, oZeroDest}, Case{oG4M, 36, oG4M_dest}}) {
    mvtest::Sky s;
    int kills = 0;
    for (int i = 0; i < 2000; ++i) {
      s.w->spawn(oCarrierFlak, 300, 300);
      // Two aircraft in one burst: it is spent on the first, with one roll.
      const InstanceId first = mvtest::hold_still(*s.w, *s.w->spawn(c.aircraft, 300, 300)).id,
                       second = mvtest::hold_still(*s.w, *s.w->spawn(c.aircraft, 301, 300)).id;
      // A copy of the generator foretells the roll without drawing from the world's own. It is
      // taken after the spawns, so that their draws are already behind it.
      Random foretold = s.w->random();
      const bool kill = foretold.one_in(c.odds);
      s.steps(1);
      ASSERT_EQ(s.w->count(oCarrierFlak), 0) << c.aircraft.name();
      ASSERT_EQ(s.w->find(first) == nullptr, kill) << c.aircraft.name() << ", trial " << i;
      ASSERT_NE(s.w->find(second), nullptr) << c.aircraft.name();
      // A fighter's falling wreck draws its own course.
      if (!kill) {
        // On a miss the world's generator must stand where the copy stands after one roll, so the
        // second aircraft cannot have been rolled for as well.
        ASSERT_TRUE(mvtest::same_draws(foretold, s.w->random()))
            << c.aircraft.name() << ": other draws than the kill's";
      }
      ASSERT_EQ(s.w->count(c.wreck), kill ? 1 : 0) << c.aircraft.name();
      if (kill) {
        ++kills;
        const Instance& wreck = *s.w->first(c.wreck);
        EXPECT_EQ(wreck.x, 300);
        EXPECT_EQ(wreck.depth, -5);
        s.w->remove(*s.w->first(c.wreck));
      }
      // Survivors would meet the next trial's burst and take its roll, so each trial starts with
      // an empty sky.
      for (Instance* a : s.w->all_of(c.aircraft)) s.w->remove(*a);
    }
    // Odds of 1 in 32 and 1 in 36 over 2000 trials lead one to expect about 62 and 56 kills, so
    // none at all would mean the roll is not reached.
    EXPECT_GT(kills, 0) << c.aircraft.name();
  }
  // An AA shell bursts on its fuse where it is.
  mvtest::Sky s;
  Instance* shell = s.w->spawn(oCarrierAA_bullet, 1000, 1000);
  shell->speed = 4;
  const InstanceId id = shell->id;
  s.steps(90);
  // The same id finds the burst, since the shell changes kind in place and is not replaced.
  Instance* burst = s.w->find(id);
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->kind, oCarrierFlak);
  EXPECT_EQ(burst->speed, 0);
  const double x = burst->x;
  s.steps(100);
  EXPECT_EQ(burst->x, x);  // it stays
}

TEST(Wrecks, LifetimesAndPickUps) {
  Battle b;
  Instance& cv = b.carrier();
  Instance* wreck = b.w->spawn(oTargetDest, 2000, 1000);
  wreck->angle = 0;
  Instance* raft = b.w->spawn(oLifeboat, 2400, 1000);
  Instance* boat = b.w->spawn(oLifeboatShip, 2600, 1000);
  Instance* doomed = b.w->spawn(oLifeboatShip, cv.x, cv.y);  // under the carrier
  // Ids are kept because find() answers null for an instance that is gone, while a bare pointer
  // could not be asked.
  const InstanceId w_id = wreck->id, r_id = raft->id, b_id = boat->id, d_id = doomed->id;
  b.steps(1);
  EXPECT_EQ(b.w->find(d_id), nullptr);
  EXPECT_GE(b.w->count(oLargeSmokeUp), 1);
  // Frame 299, the last on which the wreck and the boat exist; the single step after it removes
  // both.
  b.steps(298);
  EXPECT_NE(b.w->find(w_id), nullptr);
  EXPECT_NE(b.w->find(b_id), nullptr);
  b.steps(1);
  EXPECT_EQ(b.w->find(w_id), nullptr);
  EXPECT_EQ(b.w->find(b_id), nullptr);      // at once, without fading
  EXPECT_GT(b.w->count(oLargeSmokeUp), 0);  // plumes outlive the wreck
  ASSERT_NE(b.w->find(r_id), nullptr);
  EXPECT_LT(raft->alpha, 1);  // fading since frame 240
  // Frame 440 in all: the raft fades from frame 240 and must have vanished by then, well after the
  // ship's boat.
  b.steps(140);
  EXPECT_EQ(b.w->find(r_id), nullptr);
}

}  // namespace
