// SPDX-License-Identifier: GPL-3.0-or-later
// The world's health check of long unattended runs: each fault it looks for, put into
// a world, is found and named; and the frame loop stops on it with exit code 3.
#include "harness/audit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "common/fields.h"
#include "common/names.h"
#include "fixture.h"
#include "harness/cli.h"
#include "harness/run.h"
#include "island_defences/island_defences.h"
#include "platform/platform.h"

using namespace mv;

namespace {

// Puts one wrong value or arrangement at a time into a small world and compares audit_world's
// answer with the fault expected, as the whole text in some tests and as a beginning or fragment
// in others. AuditWorld supplies the started world, and tests that need further kinds register
// them before spawning. Several tests first demand an empty answer, so that a fault found
// afterwards must come from the change just made. The way from a fault to the exit code goes
// through run_game, with FaultyPlatform spoiling a position in mid-run.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
const KindRef kHulk{"aHulk"};

// A world of plain boxes, with the game's two kinds of flak burst among them.
struct AuditWorld : mvtest::TestWorld {
  World& w;
  // The reference is bound by setup, which runs once the TestWorld base is complete but before w
  // exists. setup may therefore use reg and start(), and must return the world rather than touch
  // w.
  AuditWorld() : w(setup(*this)) {}
  static World& setup(AuditWorld& t) {
    for (KindRef k : {kHulk, oFlak, oCarrierFlak, oCaptureFlag, oCaptureFlagUS, oSandbags, oIslandTerrain})
      t.reg.kind(k).sprite(mvtest::sBox);
    // What can be hurt starts whole, as in the game.
    const auto whole = [](World&, Instance& self) { self[hp] = 100; };
    // The hook runs at each spawn, so a test can put these kinds down without giving them hp and
    // still expect no fault.
    for (KindRef k : {oAiMarines, oAA_gun, oPlane, oLCP, oMarines, oMarineGarrison})
      t.reg.kind(k).sprite(mvtest::sBox).on_create(whole);
    for (KindRef k : {oBunker, oCoastGun})
      t.reg.kind(k).sprite(mvtest::sBox).groups({oPrimaryTargets}).on_create(whole);
    // Start comes after the kinds are registered and before the first spawn, which needs a running
    // room.
    World& w = t.start();
    // One island from 100 to 900 each way, where the flags stand.
    Instance* land = w.spawn(oIslandTerrain, 500, 500);
    // The island spans 800, which is a box of 32 scaled by 25, so it reaches 400 to each side of
    // its centre at 500.
    land->xscale = land->yscale = 25;
    return w;
  }
};

TEST(Audit, FindsEveryNumberThatIsNotANumber) {
  struct Case {
    const char* what;
    // A pointer to member lets one table and one assignment reach every number listed below.
    double Instance::*member;
    double value;
  };
  const Case cases[] = {
      {"x", &Instance::x, kNan},           {"y", &Instance::y, kInf},
      {"speed", &Instance::speed, -kInf},  {"direction", &Instance::direction, kNan},
      {"angle", &Instance::angle, kNan},   {"frame", &Instance::frame, kInf},
      {"xscale", &Instance::xscale, kNan}, {"yscale", &Instance::yscale, kNan},
      {"alpha", &Instance::alpha, kNan},   {"depth", &Instance::depth, -kInf},
  };
  for (const Case& c : cases) {
    // A new world for each member, as a number spoiled earlier would still be there and be
    // reported in place of the next.
    AuditWorld t;
    // A sound hulk stands beside the bad one, so the id in the message shows that the audit names
    // the right instance and not just the first.
    t.w.spawn(kHulk, 100, 100);
    Instance* bad = t.w.spawn(kHulk, 200, 100);
    EXPECT_EQ(audit_world(t.w), "") << c.what;
    bad->*c.member = c.value;
    EXPECT_EQ(audit_world(t.w),
              "aHulk " + std::to_string(bad->id) + " has a position, speed or look that is not a number")
        << c.what;
  }
  // Named fields are reached through [] and reported by name, unlike the plain members above,
  // which share one message.
  for (double v : {kNan, kInf}) {
    AuditWorld t;
    Instance* bad = t.w.spawn(kHulk, 100, 100);
    (*bad)[hp] = 40;
    EXPECT_EQ(audit_world(t.w), "");
    (*bad)[hp] = v;
    EXPECT_EQ(audit_world(t.w), "aHulk " + std::to_string(bad->id) + " field hp is not a number");
  }
  // The message carries the view's number, so each view is spoiled in turn.
  for (int n = 0; n < kViewCount; ++n) {
    AuditWorld t;
    t.w.view(n).y = kNan;
    EXPECT_EQ(audit_world(t.w), "view " + std::to_string(n) + " is lost");
  }
}

TEST(Audit, FindsAKindPilingUpButLetsFlakBurstsStand) {
  struct Case {
    KindRef kind;
    bool fault;
  };
  for (const Case& c : {Case{kHulk, true}, Case{oFlak, false}, Case{oCarrierFlak, false}}) {
    AuditWorld t;
    // Fills up to exactly 60000, which must still pass for all three kinds; the single spawn after
    // it crosses the limit, and only the hulk is then reported.
    for (int i = 0; i < 60000; ++i) t.w.spawn(c.kind, 100, 100);
    EXPECT_EQ(audit_world(t.w), "") << c.kind.name();
    t.w.spawn(c.kind, 100, 100);
    EXPECT_EQ(audit_world(t.w), c.fault ? "more than 60000 of " + c.kind.name() : "") << c.kind.name();
  }
}

TEST(Audit, FindsTwoFlagPointsOnOneSpotAndAGarrisonWithNoFlag) {
  struct Case {
    KindRef first, second;
    double apart;
    bool fault;
  };
  // Ten apart is a clash whichever sides the two flags belong to; 200 apart is clear.
  const Case flags[] = {{oCaptureFlag, oCaptureFlagUS, 10, true},
                        {oCaptureFlagUS, oCaptureFlagUS, 10, true},
                        {oCaptureFlag, oCaptureFlag, 10, true},
                        {oCaptureFlag, oCaptureFlagUS, 200, false}};
  for (const Case& c : flags) {
    AuditWorld t;
    const Instance* a = t.w.spawn(c.first, 500, 500);
    t.w.spawn(c.second, 500 + c.apart, 500);
    const std::string fault = audit_world(t.w);
    EXPECT_EQ(fault.empty(), !c.fault) << c.first.name() << " and " << c.second.name() << " " << c.apart;
    if (c.fault) {
      // rfind with position 0 can match only at the very start, so this is a test of the
      // beginning. The fault must open with the flag spawned first.
      EXPECT_EQ(fault.rfind(a->kind.name() + " " + std::to_string(a->id) + " and ", 0), 0u) << fault;
    }
  }
  // A garrison stands by a flag point of either side, not away from all of them.
  for (const double apart : {128.0, 129.0}) {
    for (KindRef side : {oCaptureFlag, oCaptureFlagUS}) {
      AuditWorld t;
      t.w.spawn(side, 500, 500);
      // The marines are whole from their creation hook, so the distance alone decides: 128 is the
      // farthest that passes, 129 is too far. Both places, y 628 and y 629, are still on the
      // island.
      const Instance* g = t.w.spawn(oAiMarines, 500, 500 + apart);
      EXPECT_EQ(audit_world(t.w),
                apart > 128 ? "oAiMarines " + std::to_string(g->id) + " stands by no flag point" : "")
          << side.name() << " " << apart;
    }
  }
  AuditWorld t;
  t.w.spawn(oAiMarines, 500, 500);
  // Without a flag there is no distance to measure, so this asks only that some fault is found,
  // whatever its wording.
  EXPECT_NE(audit_world(t.w), "") << "a garrison and no flag point at all";
  // Marines take a flag on foot: one off the land can never be taken.
  for (KindRef side : {oCaptureFlag, oCaptureFlagUS}) {
    AuditWorld sea;
    // The island ends at x 900, so this flag is 100 out to sea although its y is level with the
    // land.
    const Instance* f = sea.w.spawn(side, 1000, 500);
    EXPECT_EQ(audit_world(sea.w), side.name() + " " + std::to_string(f->id) + " stands in the sea");
  }
}

TEST(Audit, FindsAnEnemyFlagOnAWorkAndAnAAGunOutOfItsSandbags) {
  struct Case {
    KindRef flag, under;
    double apart;
    const char* fault;  // how the fault begins, or "" for none
  };
  // A bunker under oCaptureFlag is a fault and the same bunker under oCaptureFlagUS is not. The AA
  // gun's row expects the gun to be named, not the flag, because it stands there without sandbags.
  const Case cases[] = {{oCaptureFlag, oBunker, 10, "oCaptureFlag"},
                        {oCaptureFlag, oSandbags, 10, "oCaptureFlag"},
                        {oCaptureFlagUS, oBunker, 10, ""},
                        {oCaptureFlagUS, oAA_gun, 10, "oAA_gun"},
                        // A coast gun turning where it stands on the flag; and beside it,
                        // its barrel swung over the flag.
                        {oCaptureFlag, oCoastGun, 10, "oCaptureFlag"},
                        {oCaptureFlag, oCoastGun, 30, ""}};
  for (const Case& c : cases) {
    AuditWorld t;
    t.w.spawn(c.flag, 500, 500);
    t.w.spawn(c.under, 500 + c.apart, 500);
    const std::string fault = audit_world(t.w);
    EXPECT_EQ(fault.substr(0, std::string(c.fault).size()), c.fault)
        << c.flag.name() << " " << c.under.name();
    // With an empty expectation the comparison above takes no characters and passes on any text,
    // so this is the check that catches a fault nobody expected.
    EXPECT_EQ(fault.empty(), std::string(c.fault).empty()) << fault;
  }
  // An AA gun in its own sandbags; in sandbags not its own.
  AuditWorld t;
  Instance* gun = t.w.spawn(oAA_gun, 500, 500);
  Instance* bags = t.w.spawn(oSandbags, 500, 500);
  EXPECT_EQ(audit_world(t.w), "oAA_gun " + std::to_string(gun->id) + " is not joined to its sandbags");
  // Standing on the same spot is not enough: gun and sandbags are both at 500, 500, and the fault
  // goes away only once the two are joined.
  join_installation(*gun, *bags);
  EXPECT_EQ(audit_world(t.w), "");
}

// The headless platform, with a position that is not a number put into the first
// instance at frame 100.
class FaultyPlatform final : public Platform {
 public:
  explicit FaultyPlatform(bool faulty) : faulty_(faulty) {}
  Renderer& renderer() override { return inner_->renderer(); }
  AudioOut& audio() override { return inner_->audio(); }
  bool poll(World& w) override {
    // The fault goes in before the inner poll, and only when the world is at frame 100 exactly.
    // front() needs an instance in the room at that moment.
    if (faulty_ && w.frame() == 100) w.all_instances().front()->x = kNan;
    return inner_->poll(w);
  }
  bool wants_drawing(std::uint64_t frame) const override { return inner_->wants_drawing(frame); }
  bool screenshot(const std::string& file, std::string& error) override {
    return inner_->screenshot(file, error);
  }
  void open_url(const std::string& url) override { inner_->open_url(url); }

 private:
  // When false, every call is passed straight on, which gives the control run.
  bool faulty_;
  // Owned here. All the overrides end in it, so the game runs as on the plain headless platform
  // but for the one spoiled number.
  std::unique_ptr<Platform> inner_ = make_null_platform();
};

TEST(Audit, TheRunStopsAtTheNextCheckAfterAFaultWithExitCode3) {
  Options o;
  o.headless = true;
  o.seed = 1;
  // Long enough for a fault put in at frame 100 to meet the check at frame 120 well before the run
  // would end by itself with code 0.
  o.frames = 300;
  o.audit = true;
  // Names a file that this test does not create, so the result does not hang on the settings of
  // whoever runs it.
  o.settings = ::testing::TempDir() + "/marovant_audit_no_settings.ini";
  for (bool faulty : {false, true}) {
    FaultyPlatform platform(faulty);
    std::ostringstream out, err;
    EXPECT_EQ(run_game(o, platform, out, err), faulty ? 3 : 0) << err.str();
    if (faulty) {
      // The fault is from frame 100 but the message says 120, since the audit looks at intervals
      // and not at each frame.
      EXPECT_EQ(err.str().rfind("marovant: audit at frame 120 in rTitle: ", 0), 0u) << err.str();
      EXPECT_NE(err.str().find("not a number"), std::string::npos) << err.str();
    } else {
      EXPECT_EQ(err.str(), "");
    }
  }
}

TEST(Audit, FindsTheLandingForceOutOfOrder) {
  struct Case {
    const char* what;
    KindRef first, second;
    // rounds goes to the marines and garrison_speed to the garrison, so either number is idle in a
    // row without that kind.
    double rounds, garrison_speed;
    std::string found;  // after the instance ids
  };
  // The first two rows spoil nothing: each pair is a fault merely by being there together. For the
  // marines' rounds 100 passes and 101 does not.
  const Case cases[] = {
      {"plane and craft", oPlane, oLCP, 100, 0,
       "2 of the player's units (plane, landing craft, marines) at once"},
      {"craft and marines", oLCP, oMarines, 100, 0,
       "2 of the player's units (plane, landing craft, marines) at once"},
      {"rounds over a landing's", oMarines, oMarineGarrison, 101, 0, "rounds"},
      {"a garrison on the move", oMarines, oMarineGarrison, 100, 1, "is on the move"},
      {"all in order", oMarines, oMarineGarrison, 100, 0, ""},
  };
  for (const Case& c : cases) {
    AuditWorld t;
    Instance* a = t.w.spawn(c.first, 100, 100);
    Instance* b = t.w.spawn(c.second, 300, 100);
    // Goes by kind and not by place, because the marines are the second instance in one row and
    // the first in others.
    for (Instance* p : {a, b}) {
      if (p->kind == oMarines) (*p)[mg] = c.rounds;
      if (p->kind == oMarineGarrison) p->speed = c.garrison_speed;
    }
    const std::string found = audit_world(t.w);
    if (c.found.empty()) {
      EXPECT_EQ(found, "") << c.what;
    } else {
      EXPECT_NE(found.find(c.found), std::string::npos) << c.what << ": " << found;
    }
  }
}

TEST(Audit, FindsASortiePlaneOutOfOrder) {
  struct Case {
    // A pointer to the field, so that the loop can both set it and print its name when a row
    // fails.
    const Field* field;
    double value;
    std::string found;  // after the instance id
  };
  // The rows mark both sides of a limit. Fuel 40 passes and 39 does not; the plane starts with 4
  // bombs, so 3 means one dropped and 2 means one too many; torpedoes may run down to 0 but not
  // below.
  const Case cases[] = {
      {&fuel, 39, "has 39 fuel"},
      {&fuel, 40, ""},
      {&bombs, 2, "has dropped more than one bomb"},
      {&bombs, 3, ""},
      {&torpedos, -1, "has -1 torpedoes"},
      {&torpedos, 0, ""},
      {&hp, 0, "flies on with no hp"},
      {&sortie, 7, "has no mission"},  // "none"
      {&sortie, 6, ""},                // "return"
  };
  for (const Case& c : cases) {
    AuditWorld t;
    // AuditWorld does not register this kind, so it must get its sprite here, before the first
    // spawn of it.
    t.reg.kind(oF4F).sprite(mvtest::sBox);
    Instance* f = t.w.spawn(oF4F, 100, 100);
    (*f)[sortie] = 2;  // "dd"
    (*f)[hp] = 100;
    (*f)[bombs] = 4;
    (*f)[torpedos] = 2;
    (*f)[fuel] = 100;
    EXPECT_EQ(audit_world(t.w), "");
    (*f)[*c.field] = c.value;
    EXPECT_EQ(audit_world(t.w), c.found.empty() ? "" : "oF4F " + std::to_string(f->id) + " " + c.found)
        << c.field->name() << " " << c.value;
  }
}

TEST(Audit, FindsTheReinforcementsOutOfOrder) {
  const Field payload{"payload"}, marines{"marines"};
  struct Case {
    KindRef kind;
    // A plain function pointer accepts only lambdas that capture nothing, which is why the rows
    // build their own Field{"payload"} and do not use the constants above.
    void (*spoil)(Instance&);
    std::string found;  // after the instance's name and id, or "" for none
  };
  // Each row starts from hp 100, payload 1 and marines 3 and changes one of them or the speed. A
  // landing ship with nobody aboard is reported for still showing frame 0, so its picture must
  // follow its load.
  const Case cases[] = {
      {oG4M, [](Instance&) {}, ""},
      {oG4M, [](Instance& b) { b[hp] = 141; }, "flies with hp 141"},
      {oG4M, [](Instance& b) { b[Field{"payload"}] = 2; }, "carries payload 2"},
      {oG4M, [](Instance& b) { b.speed = 3; }, "flies at 3"},
      {oLandingShip, [](Instance&) {}, ""},
      {oLandingShip, [](Instance& s) { s[Field{"marines"}] = 7; }, "has 7 craft aboard"},
      {oLandingShip, [](Instance& s) { s[Field{"marines"}] = 0; }, "shows frame 0 with 0 aboard"},
      {oJapLCP, [](Instance&) {}, ""},
      {oJapLCP, [](Instance& c) { c[hp] = 75; }, "has hp 75"},
      {oG4M_Torpedoes, [](Instance& t) { t.speed = 1; }, "runs at 1"},
  };
  for (const Case& c : cases) {
    AuditWorld t;
    for (KindRef k : {oG4M, oLandingShip, oJapLCP, oG4M_Torpedoes}) t.reg.kind(k).sprite(mvtest::sBox);
    Instance* p = t.w.spawn(c.kind, 1500, 1500);
    (*p)[hp] = 100;
    (*p)[payload] = 1;
    (*p)[marines] = 3;
    // Each kind gets a speed that is in order for it: 2.5 for the bomber, 2 for its torpedoes, and
    // 0 for the two that lie still.
    p->speed = c.kind == oG4M ? 2.5 : c.kind == oG4M_Torpedoes ? 2 : 0;
    c.spoil(*p);
    const std::string found = audit_world(t.w);
    auto starts = [](const std::string& a, const std::string& b) { return a.substr(0, b.size()) == b; };
    if (c.found.empty()) {
      EXPECT_EQ(found, "") << c.kind.name();
    } else {
      EXPECT_TRUE(starts(found, c.kind.name() + " " + std::to_string(p->id) + " ")) << found;
      EXPECT_NE(found.find(c.found), std::string::npos) << c.kind.name() << ": " << found;
    }
  }
  // The map creator's three timers always run.
  for (int stopped = 0; stopped < 3; ++stopped) {
    AuditWorld t;
    t.reg.kind(oMapCreator);
    Instance* mc = t.w.spawn(oMapCreator, 0, 0);
    for (int n = 0; n < 3; ++n) t.w.set_timer(*mc, n, 300);
    EXPECT_EQ(audit_world(t.w), "");
    // All three timers were set running and found in order just before, so the one stopped here
    // must be the one named. Setting a timer to 0 stops it.
    t.w.set_timer(*mc, stopped, 0);
    EXPECT_EQ(audit_world(t.w), "the map creator's timer " + std::to_string(stopped) + " stands at 0");
  }
}

// A decoration switched off, and a cloud lost past the west edge or east of the room.
TEST(Audit, FindsADecorationSwitchedOffAndACloudLostFromTheSky) {
  struct Case {
    const char* what;
    double cloud_x;
    bool palm_off;
    std::string found;
  };
  // The palm's row keeps the cloud at 500, and the clouds' rows leave the palm on, so no row has
  // two faults.
  const Case cases[] = {
      {"all in order", 500, false, ""},
      {"a palm switched off", 500, true, "1 of oPalm switched off"},
      {"a cloud gone west", -40, false, "drifted out of the room"},
      {"a cloud east of the room", 1e5, false, "drifted out of the room"},
  };
  for (const Case& c : cases) {
    AuditWorld t;
    for (KindRef k : {oCloud, oPalm}) t.reg.kind(k).sprite(mvtest::sBox);
    t.w.spawn(oCloud, c.cloud_x, 500);
    Instance* palm = t.w.spawn(oPalm, 500, 500);
    // Switched off is not removed: the palm still belongs to the world, and the audit can count
    // it.
    if (c.palm_off) t.w.switch_off(*palm);
    const std::string found = audit_world(t.w);
    if (c.found.empty()) {
      EXPECT_EQ(found, "") << c.what;
    } else {
      EXPECT_NE(found.find(c.found), std::string::npos) << c.what << ": " << found;
    }
  }
}

}  // namespace

namespace {

// The allied task force, as plain boxes: a cruiser with its bow gun on station, an
// escort carrier and one of its planes, all in order; then each fault put in.
TEST(Audit, FindsTheTaskForceOutOfOrder) {
  struct Case {
    const char* what;
    // Every row is handed the world and all four instances, and leaves those it does not use
    // unnamed. The world is there for the row that spawns a second carrier.
    void (*spoil)(World&, Instance& cruiser, Instance& gun, Instance& cvl, Instance& plane);
    std::string found;
  };
  // Moving the gun by 5 is a fault, yet giving it the cruiser's own x is not, as that counts as
  // not yet placed. The second carrier is given the first one's hp, so that being two is its only
  // fault.
  const Case cases[] = {
      {"all in order", [](World&, Instance&, Instance&, Instance&, Instance&) {}, ""},
      {"a sunk cruiser afloat", [](World&, Instance& cl, Instance&, Instance&, Instance&) { cl[hp] = 0; },
       "is afloat with hp 0"},
      {"its bow gun astray", [](World&, Instance&, Instance& g, Instance&, Instance&) { g.x += 5; },
       "'s oUS_lightgun stands off its station"},
      {"its bow gun not yet placed",
       [](World&, Instance& cl, Instance& g, Instance&, Instance&) { g.x = cl.x; }, ""},
      {"two escort carriers",
       [](World& w, Instance&, Instance&, Instance& cvl, Instance&) {
         (*w.spawn(oUS_cvl, 2000, 2000))[hp] = cvl.get(hp);
       },
       "2 escort carriers at once"},
      {"planes owed", [](World&, Instance&, Instance&, Instance& cvl, Instance&) { cvl[planes] = -1; },
       "has launched planes it did not have"},
      {"a plane on a sortie plane's mission",
       [](World&, Instance&, Instance&, Instance&, Instance& p) { p[sortie] = 2; }, "has no mission"},
      {"a plane short of fuel", [](World&, Instance&, Instance&, Instance&, Instance& p) { p[fuel] = 39; },
       "has 39 fuel"},
  };
  for (const Case& c : cases) {
    AuditWorld t;
    for (KindRef k : {oUS_CL, oUS_lightgun, oUS_cvl, oF4F_cvl}) t.reg.kind(k).sprite(mvtest::sBox);
    Instance* cl = t.w.spawn(oUS_CL, 1000, 1000);
    (*cl)[hp] = 100;
    // The gun's station is 58 ahead of the cruiser: x 1058 against 1000.
    Instance* gun = t.w.spawn(oUS_lightgun, 1058, 1000);
    (*gun)[hp] = 100;
    // The cruiser finds its gun through this reference, and the fault for a gun astray is reported
    // under the cruiser's name.
    cl->set_ref(gun1, gun->id);
    Instance* cvl = t.w.spawn(oUS_cvl, 1500, 1500);
    (*cvl)[hp] = 150;
    (*cvl)[planes] = 35;
    // This plane takes a mission of its own, 10; mission 2, which is in order for oF4F, is a fault
    // here.
    Instance* p = t.w.spawn(oF4F_cvl, 100, 100);
    (*p)[sortie] = 10;  // "air"
    (*p)[hp] = 100;
    (*p)[bombs] = 4;
    (*p)[torpedos] = 2;
    (*p)[fuel] = 100;
    // Stops the test at once if the force is not in order to begin with, because a fault found
    // after spoiling would then prove nothing.
    ASSERT_EQ(audit_world(t.w), "");
    c.spoil(t.w, *cl, *gun, *cvl, *p);
    const std::string found = audit_world(t.w);
    if (c.found.empty()) {
      EXPECT_EQ(found, "") << c.what;
    } else {
      EXPECT_NE(found.find(c.found), std::string::npos) << c.what << ": " << found;
    }
  }
}

}  // namespace
