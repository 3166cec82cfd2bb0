// SPDX-License-Identifier: GPL-3.0-or-later
// Each scenario's goal counted from its own battle: what is sunk, destroyed or taken by
// the game's own hits and captures, and which kinds, where, the goal keeper counts.
#include <string>
#include <vector>

#include "common/fields.h"
#include "common/names.h"
#include "game_fixture.h"
#include "scenarios/scenarios.h"

using namespace mv;
using mvtest::Game;

namespace {

const Field verdict{"verdict"};

// A scenario's battle with the briefing read and the carrier come.
struct ScenarioBattle : Game {
  World& w;
  explicit ScenarioBattle(const char* id) : Game(5), w(launch()) {
    const Scenario* s = find_scenario(id);
    EXPECT_NE(s, nullptr) << id;
    start_scenario(w, *s);
    steps(61);
    tap(400, 225);
    steps(1);
    EXPECT_NE(w.first(oCarrier), nullptr);
    (*w.first(oCarrier))[hp] = 1e9;  // afloat whatever comes at it
  }
  Verdict verdict_now() {
    const Instance* keeper = w.first(oScenarioGoal);
    EXPECT_NE(keeper, nullptr);
    return keeper ? static_cast<Verdict>(static_cast<int>(keeper->get(verdict))) : Verdict::Playing;
  }
  // Destroyed the game's way: one last deck-gun shell on each, then the frames it takes.
  void destroy(const std::vector<Instance*>& targets) {
    std::vector<InstanceId> ids;
    std::vector<KindRef> kinds;
    for (Instance* t : targets) {
      kinds.push_back(t->kind);
      (*t)[hp] = 1;
      Instance* shell = w.spawn(oDeckGunBullet, t->x, t->y, t->depth);
      shell->speed = 0;
      ids.push_back(t->id);
    }
    steps(2);
    for (size_t i = 0; i < ids.size(); ++i) {
      const Instance* t = w.find(ids[i]);
      ASSERT_TRUE(!t || t->kind != kinds[i]) << kinds[i].name() << " still standing";
    }
  }
  // The primary targets on the islands: every member but the cargo ships at sea.
  std::vector<Instance*> land_targets() {
    std::vector<Instance*> out;
    for (Instance* t : w.all_of(oPrimaryTargets))
      if (t->kind != oCargoShip) out.push_back(t);
    return out;
  }
};

TEST(ScenarioGoals, SinkingAllCountsTheQuarryStillAfloatAndNothingElse) {
  struct Case {
    const char* id;
    KindRef quarry;
  };
  for (const Case& c : {Case{"convoy", oCargoShip}, Case{"duel", oAiCarrier}}) {
    ScenarioBattle b(c.id);
    std::vector<Instance*> quarry = b.w.all_of(c.quarry);
    ASSERT_GE(quarry.size(), 1u) << c.id;
    const Instance* last = quarry.back();
    quarry.pop_back();
    b.destroy(quarry);
    b.steps(1);
    EXPECT_EQ(b.verdict_now(), Verdict::Playing) << c.id << ": one of the quarry still afloat";
    b.destroy({b.w.find(last->id)});
    b.steps(1);
    // The targets ashore still stand: not this goal's to count.
    EXPECT_GT(b.land_targets().size(), 0u) << c.id;
    EXPECT_EQ(b.verdict_now(), Verdict::Won) << c.id;
    EXPECT_EQ(b.w.count(oMissionWin), 1) << c.id;
  }
}

TEST(ScenarioGoals, ClearingTheIslandsCountsTheTargetsAshoreNotTheCargoShipsAtSea) {
  ScenarioBattle b("sweep");
  ASSERT_GT(b.w.count(oCargoShip), 0) << "the map's cargo ships, primary targets at sea";
  std::vector<Instance*> ashore = b.land_targets();
  ASSERT_GE(ashore.size(), 2u);
  const InstanceId last = ashore.back()->id;
  ashore.pop_back();
  b.destroy(ashore);
  b.steps(1);
  EXPECT_EQ(b.verdict_now(), Verdict::Playing) << "one target still stands ashore";
  // The guns and armour that are not primary targets stay: not counted.
  ASSERT_GT(b.w.count(oAA_gun) + b.w.count(oAA_dualgun) + b.w.count(oAA_triplegun) + b.w.count(oArmor), 0);
  b.destroy({b.w.find(last)});
  b.steps(1);
  EXPECT_GT(b.w.count(oCargoShip), 0);
  EXPECT_EQ(b.verdict_now(), Verdict::Won);
}

TEST(ScenarioGoals, TakingFlagsCountsThoseThePlayerHoldsAtOnce) {
  ScenarioBattle b("beachhead");
  // No enemy infantry left to take a flag back on its own.
  for (KindRef k : {oAiMarines, oAiLcpMarines})
    for (Instance* m : b.w.all_of(k)) b.w.remove(*m);
  std::vector<Instance*> flags = b.w.all_of(oCaptureFlag);
  ASSERT_GE(flags.size(), 4u);
  b.w.convert(*flags[0], oCaptureFlagUS);
  b.w.convert(*flags[1], oCaptureFlagUS);
  b.steps(1);
  EXPECT_EQ(b.verdict_now(), Verdict::Playing) << "two held";
  // One lost back and another taken: still two at once.
  b.w.convert(*flags[0], oCaptureFlag);
  b.w.convert(*flags[2], oCaptureFlagUS);
  b.steps(1);
  EXPECT_EQ(b.verdict_now(), Verdict::Playing) << "two held, three taken in all";
  b.w.convert(*flags[3], oCaptureFlagUS);
  b.steps(1);
  EXPECT_EQ(b.verdict_now(), Verdict::Won) << "three held at once";
}

TEST(ScenarioGoals, TheCarrierSunkInItsBattleLosesEveryScenario) {
  for (const Scenario& s : scenarios()) {
    ScenarioBattle b(s.id);
    Instance& cv = *b.w.first(oCarrier);
    cv[hp] = 1;
    Instance* shell = b.w.spawn(oBB_bullet, cv.x, cv.y, cv.depth);
    shell->speed = 0;
    b.steps(1);
    EXPECT_EQ(cv.kind, oCarrierDest) << s.id;
    b.steps(1);
    EXPECT_EQ(b.verdict_now(), Verdict::Lost) << s.id;
  }
}

}  // namespace
