// SPDX-License-Identifier: GPL-3.0-or-later
// The battle's spine: the controller's views and keys, the banners and the victory
// and defeat that end a battle.
#include "battle_control/battle_control.h"
#include "common/names.h"
#include "game_fixture.h"

using namespace mv;
using mvtest::Game;

namespace {

World& battle(Game& g, const char* room = "rMapSmall") {
  World& w = g.launch();
  w.go_to_room(room);
  w.apply_pending();
  return w;
}

std::vector<bool> shown(const World& w) {
  std::vector<bool> s;
  for (int n = 0; n < kViewCount; ++n) s.push_back(w.view(n).shown);
  return s;
}

TEST(Battle, StartBannerWaits60FramesThenPlacesTheCarrier) {
  Game g(4);
  World& w = battle(g);
  EXPECT_EQ(w.count(oMissionStart), 1);
  g.steps(30);
  g.tap(400, 225);  // too early
  EXPECT_EQ(w.count(oCarrier), 0);
  EXPECT_EQ(w.count(oMissionStart), 1);
  g.steps(30);
  g.tap(400, 225);
  ASSERT_EQ(w.count(oCarrier), 1);
  EXPECT_EQ(w.count(oMissionStart), 0);
  const Instance* cv = w.first(oCarrier);
  EXPECT_EQ(cv->y, w.room_height() / 2);
  EXPECT_TRUE(cv->x == 160 || cv->x == w.room_width() - 160);
  EXPECT_EQ(cv->angle, cv->x == 160 ? 0 : 180);
  g.steps(1);
  EXPECT_EQ(w.view(0).follow, cv->id);  // the camera rule
}

// A player with only a keyboard or a gamepad goes on from the start banner with Space,
// and not before the banner takes a press.
TEST(Battle, SpaceGoesOnFromTheStartBannerAsATapDoes) {
  Game g(4);
  World& w = battle(g);
  g.steps(30);
  g.key(Key::Space);  // too early
  EXPECT_EQ(w.count(oCarrier), 0);
  g.steps(30);
  g.key(Key::Space);
  EXPECT_EQ(w.count(oCarrier), 1);
  EXPECT_EQ(w.count(oMissionStart), 0);
}

// Land where the start banner puts the carrier goes, with what stands on it, so the
// carrier always enters in open water; land further off stays.
TEST(Battle, TheCarrierEntersInOpenWater) {
  for (std::uint64_t seed : {1, 2, 3, 4}) {
    Game g(seed);
    World& w = battle(g, "rTestSea");
    const double mid = w.room_height() / 2;
    std::vector<InstanceId> near, far;
    for (double x : {160.0, w.room_width() - 160}) {
      for (double dx : {-90.0, 0.0, 90.0}) near.push_back(w.spawn(oIslandTerrain, x + dx, mid + 20, 1)->id);
      near.push_back(w.spawn(oPalm, x + 40, mid + 30, -3)->id);
      near.push_back(w.spawn(oArmyCamp, x - 40, mid - 10, -2)->id);
      far.push_back(w.spawn(oIslandTerrain, x, mid + 600, 1)->id);
      far.push_back(w.spawn(oPalm, x, mid + 600, -3)->id);
    }
    g.steps(60);
    g.tap(400, 225);
    const Instance* cv = w.first(oCarrier);
    ASSERT_NE(cv, nullptr);
    EXPECT_TRUE(w.overlapping(*cv, oIslandTerrain).empty()) << "seed " << seed;
    const bool left = cv->x < w.room_width() / 2;
    // Looked for among every instance, switched on or off.
    auto alive = [&](InstanceId id) {
      for (const Instance* p : w.all_instances())
        if (p->id == id) return true;
      return false;
    };
    for (size_t i = 0; i < near.size(); ++i) {
      const bool same_side = (i < near.size() / 2) == left;
      EXPECT_NE(alive(near[i]), same_side) << "seed " << seed << " near " << i;
    }
    for (InstanceId id : far) EXPECT_TRUE(alive(id)) << "seed " << seed;
  }
}

// The sea cleared of every target and flag, as at the end of a battle.
void clear_targets(World& w) {
  for (Instance* p : w.all_of(oPrimaryTargets)) w.remove(*p);
  for (Instance* p : w.all_of(oCaptureFlag)) w.remove(*p);
}

TEST(Battle, VictoryCheckEvery90FramesEvenUnderTheStartBanner) {
  Game g;
  World& w = battle(g);
  g.steps(45);
  EXPECT_EQ(w.count(oMissionWin), 0);
  clear_targets(w);
  g.steps(44);
  EXPECT_EQ(w.count(oMissionWin), 0);
  g.steps(1);
  EXPECT_EQ(w.count(oMissionWin), 1);  // no targets and no flags on an empty sea
  g.steps(90);
  EXPECT_EQ(w.count(oMissionWin), 1);  // never a second
  // Its press restarts only after 120 frames.
  Game h;
  World& v = battle(h);
  clear_targets(v);
  h.steps(90);
  h.steps(100);
  h.tap(10, 10);
  EXPECT_EQ(v.room().name, "rMapSmall");
  h.steps(30);
  h.tap(10, 10);
  h.steps(1);
  EXPECT_EQ(v.room().name, "rTitle");
  // Space does as the press does, and not before.
  Game k;
  World& u = battle(k);
  clear_targets(u);
  k.steps(90 + 100);
  k.key(Key::Space);
  EXPECT_EQ(u.room().name, "rMapSmall");
  k.steps(30);
  k.key(Key::Space);
  k.steps(1);
  EXPECT_EQ(u.room().name, "rTitle");
}

TEST(Battle, TheLoseBannerRestartsByItself150FramesLater) {
  Game g;
  World& w = battle(g);
  Instance* c = w.first(oController);
  w.set_timer(*c, kDefeatTimer, 30);  // a sinking by shellfire
  g.steps(30);
  EXPECT_EQ(w.count(oMissionLose), 1);
  for (int i = 0; i < 149; ++i) {
    g.tap(400, 225);  // presses do nothing
    ASSERT_EQ(w.room().name, "rMapSmall") << i;
  }
  g.steps(1);
  EXPECT_EQ(w.room().name, "rTitle");
}

TEST(Battle, OneAlertAtATimeAndDroppedNotQueued) {
  Game g;
  World& w = battle(g);
  EXPECT_NE(raise_alert(w, oG4M_airstrike), nullptr);
  EXPECT_EQ(raise_alert(w, oCvl_sighted), nullptr);
  EXPECT_EQ(w.count(oMessageBoxes), 1);
  g.steps(240);
  EXPECT_EQ(w.count(oMessageBoxes), 0);
  EXPECT_EQ(w.count(oCvl_sighted), 0);  // never shown later
  // Sortie notices don't look at each other.
  w.spawn(oSortieReturned, 0, 0);
  g.steps(30);
  w.spawn(oSortieReturned, 0, 0);
  EXPECT_EQ(w.count(oSortieReturned), 2);
  g.steps(60);
  EXPECT_EQ(w.count(oSortieReturned), 1);
}

// A wave mark comes at every turn of the controller's timer, wherever view 0 looks; one
// over land is made all the same, so the battle never hangs on the view, but never shown.
TEST(Battle, AWaveMarkAtEveryTurnAndNoneShownOverLand) {
  for (const bool over_land : {false, true}) {
    Game g(2);
    World& w = battle(g, "rTestSea");
    if (over_land) {
      Instance* land = w.spawn(oIslandTerrain, 2400, 1600, 1);
      land->xscale = land->yscale = 40;
      land->angle = 0;
    }
    w.view(0).follow = kNoInstance;
    w.view(0).x = 2000;
    w.view(0).y = 1375;
    g.steps(300);
    int marks = 0;
    for (Instance* m : w.all_of(oWave)) {
      ++marks;
      EXPECT_EQ(m->visible, !over_land);
    }
    // Each lasts 99 frames and one comes every 1 to 30: never fewer than three.
    EXPECT_GE(marks, 3) << over_land;
  }
}

TEST(Battle, ZoomCyclesTheViewsAndFollowsTheUnitInPlay) {
  Game g;
  World& w = battle(g);
  g.steps(60);
  g.tap(400, 225);
  const InstanceId cv = w.first(oCarrier)->id;
  const std::vector<std::vector<bool>> expect{{false, true, false, false},
                                              {false, false, true, false},
                                              {false, false, false, true},
                                              {true, false, false, false}};
  for (int i = 0; i < 4; ++i) {
    g.key(Key::PageUp);
    EXPECT_EQ(shown(w), expect[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(w.first(oController)->get(zoom), (i + 1) % 4 + 1);
    EXPECT_EQ(w.view((i + 1) % 4).follow, cv);
  }
  // Each view is wider than the one before.
  for (int n = 1; n < kViewCount; ++n) EXPECT_GT(w.view(n).w, w.view(n - 1).w);
  // M shows the map over the main view and hides it again; the zoom views stay as
  // they were, at zoom level 2 too, where view 1 is the main view.
  g.key(Key::PageUp);
  g.key(Key::M);
  EXPECT_EQ(shown(w), (std::vector<bool>{false, true, false, false}));
  EXPECT_TRUE(w.map_view().shown);
  g.key(Key::M);
  EXPECT_EQ(shown(w), (std::vector<bool>{false, true, false, false}));
  EXPECT_FALSE(w.map_view().shown);
}

TEST(Battle, DigitsAndTheLoadoutPanel) {
  Game g;
  World& w = battle(g);
  Instance* c = w.first(oController);
  g.key(Key::Num5);
  EXPECT_TRUE(w.playing(sndArmingAircraft));
  EXPECT_EQ(c->get(loadout), 1);  // panel closed
  g.key(Key::O);
  EXPECT_TRUE(c->flag(loadout_open));
  g.key(Key::Num5);
  EXPECT_EQ(c->get(loadout), 5);
  // By touch: the digit regions along the top.
  g.tap(160 + 64 * 2, 96);
  EXPECT_EQ(c->get(loadout), 3);
  g.key(Key::O);
  EXPECT_FALSE(c->flag(loadout_open));
}

TEST(Battle, RestartAndQuitKeys) {
  Game g;
  World& w = battle(g, "rMapLarge");
  EXPECT_EQ(w.room_width(), 9600);
  g.key(Key::R);  // asks first
  g.key(Key::R);
  EXPECT_EQ(w.room().name, "rTitle");
  battle(g, "rMapMedium");
  g.key(Key::Backspace);
  g.key(Key::Backspace);
  EXPECT_TRUE(w.quitting());
}

}  // namespace
