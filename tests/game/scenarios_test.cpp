// SPDX-License-Identifier: GPL-3.0-or-later
// The scenarios: each goal and limit deciding win and loss, the best results kept in
// the records file (and a broken one left alone), a scenario's settings never reaching
// the settings file, and a scenario chosen on its screen and decided in its battle.
#include "scenarios/scenarios.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game_fixture.h"
#include "runtime/ini.h"

using namespace mv;
using mvtest::Game;

namespace {

const Scenario& scenario(const char* id) {
  const Scenario* s = find_scenario(id);
  EXPECT_NE(s, nullptr) << id;
  return *s;
}

struct GoalCase {
  const char* id;
  const char* what;
  GoalState g;
  Verdict expected;
};

}  // namespace

TEST(Scenarios, EachGoalAndLimitDecidesWinAndLoss) {
  const int convoy = scenario("convoy").limit, duel = scenario("duel").limit;
  const int bombers = scenario("bombers").limit, beach = scenario("beachhead").limit;
  const int sweep = scenario("sweep").limit;
  const GoalCase cases[] = {
      {"convoy", "ships afloat in time", {100, false, 3, true, 0}, Verdict::Playing},
      {"convoy", "all sunk", {convoy - 1, false, 0, true, 0}, Verdict::Won},
      {"convoy", "time runs out", {convoy, false, 1, true, 0}, Verdict::Lost},
      {"convoy", "carrier sunk", {100, true, 1, true, 0}, Verdict::Lost},
      {"duel", "the carrier not yet come is not a win", {100, false, 0, false, 0}, Verdict::Playing},
      {"duel", "enemy carrier sunk", {5000, false, 0, true, 0}, Verdict::Won},
      {"duel", "time runs out", {duel, false, 1, true, 0}, Verdict::Lost},
      {"bombers", "still holding", {bombers - 1, false, 0, false, 0}, Verdict::Playing},
      {"bombers", "held to the end", {bombers, false, 0, false, 0}, Verdict::Won},
      {"bombers", "sunk at the last frame", {bombers, true, 0, false, 0}, Verdict::Lost},
      {"beachhead", "two of three", {beach - 1, false, 0, false, 2}, Verdict::Playing},
      {"beachhead", "three held", {100, false, 0, false, 3}, Verdict::Won},
      {"beachhead", "time runs out", {beach, false, 0, false, 2}, Verdict::Lost},
      {"sweep", "targets stand", {100, false, 2, false, 0}, Verdict::Playing},
      {"sweep", "all destroyed", {sweep - 1, false, 0, false, 0}, Verdict::Won},
      {"sweep", "time runs out", {sweep, false, 1, false, 0}, Verdict::Lost},
  };
  for (const GoalCase& c : cases)
    EXPECT_EQ(decide(scenario(c.id), c.g), c.expected) << c.id << ": " << c.what;
  // Every scenario is in the table above, and each limit is its own.
  for (const Scenario& s : scenarios()) {
    bool tested = false;
    for (const GoalCase& c : cases) tested |= std::string_view(c.id) == s.id;
    EXPECT_TRUE(tested) << s.id;
    EXPECT_GT(s.limit, 0) << s.id;
  }
}

TEST(ScenarioRecords, KeptAndReadBackWithTheBestWin) {
  Game g;
  g.w->host().records_file = g.dir + "/data/marovant/records.ini";
  const Scenario& s = scenario("convoy");
  EXPECT_EQ(best_text(record_of(*g.w, s)), "Not yet played.");
  add_result(*g.w, s, false, 900);
  EXPECT_EQ(best_text(record_of(*g.w, s)), "Not yet won (0 won of 1).");
  add_result(*g.w, s, true, 9000);
  add_result(*g.w, s, true, 7260);
  add_result(*g.w, s, true, 8000);
  const Record r = record_of(*g.w, s);
  EXPECT_EQ(r.played, 4);
  EXPECT_EQ(r.won, 3);
  EXPECT_EQ(r.best, 7260);
  EXPECT_EQ(best_text(r), "Best: won in 2:01 (3 won of 4).");
  EXPECT_EQ(record_of(*g.w, scenario("duel")).played, 0);
  EXPECT_TRUE(g.warnings.empty());
}

TEST(ScenarioRecords, ABrokenFileIsLeftAloneAndSaid) {
  struct Case {
    const char* what;
    const char* text;
    int played;  // what reads back
    bool warned;
  };
  const Case cases[] = {
      {"not a records file", "\x01\x02 garbage that is no file of ours\n", 0, true},
      {"numbers out of range", "[convoy]\nplayed=-4\nwon=99\nbest=nan\n", 0, false},
      {"more won than played", "[convoy]\nplayed=2\nwon=5\nbest=600\n", 2, false},
  };
  for (const Case& c : cases) {
    Game g;
    const std::string path = g.dir + "/records.ini";
    g.w->host().records_file = path;
    std::ofstream(path, std::ios::binary) << c.text;
    const Record r = record_of(*g.w, scenario("convoy"));
    EXPECT_EQ(r.played, c.played) << c.what;
    EXPECT_LE(r.won, r.played) << c.what;
    EXPECT_EQ(!g.warnings.empty(), c.warned) << c.what;
    if (c.warned) {
      add_result(*g.w, scenario("convoy"), true, 600);
      EXPECT_EQ(Game::read_file(path), c.text) << c.what << ": written over";
      EXPECT_NE(g.warnings.front().find("left as it is"), std::string::npos) << g.warnings.front();
    }
  }
}

TEST(Scenarios, TheirSettingsNeverReachTheSettingsFile) {
  Game g;
  g.write_settings("[save1]\nwarships=\"Lots\"\nmapsize=\"Large\"\nairstrikes=\"Random\"\n");
  World& w = g.launch();
  start_scenario(w, scenario("bombers"));
  g.steps(2);
  EXPECT_EQ(w.room().name, "rMapSmall");
  EXPECT_EQ(g.text("warships"), "Few");
  EXPECT_EQ(g.text("airstrikes"), "Lots");
  EXPECT_NE(w.first(oScenarioGoal), nullptr);
  const std::string before = g.read_settings();
  w.restart_game();
  g.steps(1);
  EXPECT_EQ(g.text("warships"), "Lots");
  EXPECT_EQ(g.text("scenario"), "");
  g.tap(640, 192);  // OPTIONS
  g.steps(1);
  g.tap(704, 384);  // BACK writes every setting
  g.steps(1);
  const Ini ini = Ini::parse(g.read_settings());
  EXPECT_EQ(ini.get_text("save1", "warships", ""), "Lots");
  EXPECT_EQ(ini.get_text("save1", "mapsize", ""), "Large");
  EXPECT_EQ(ini.get_text("save1", "airstrikes", ""), "Random");
  EXPECT_NE(before, "");
}

TEST(ScenarioScreen, ATapChoosesASecondPlaysAndTheBattleIsDecided) {
  Game g(4);
  World& w = g.launch();
  g.tap(480, 192);  // SCENARIOS
  g.steps(1);
  ASSERT_EQ(w.room().name, "rScenarios");
  EXPECT_EQ(w.count(oScenarioRow), scenarios().size());
  g.tap(216, 146 + 40 * 2);  // BOMBER ALLEY chosen
  EXPECT_EQ(w.room().name, "rScenarios");
  g.tap(560, 384);  // PLAY
  g.steps(1);
  ASSERT_EQ(w.room().name, "rMapSmall");
  EXPECT_EQ(g.text("scenario"), "bombers");
  EXPECT_EQ(w.count(oMissionWin), 0u);
  // Left with no primary target and no flag the ordinary battle would be won; the
  // scenario waits for its own goal.
  g.steps(60);
  g.tap(400, 225);  // the briefing read: the carrier comes
  ASSERT_NE(w.first(oCarrier), nullptr);
  for (KindRef k : {oPrimaryTargets, oCaptureFlag, oAiMarineSpawn})
    for (Instance* p : w.all_of(k)) w.remove(*p);
  g.steps(200);
  EXPECT_EQ(w.count(oMissionWin), 0u);
  // The carrier sunk: lost, and said so.
  w.remove(*w.first(oCarrier));
  g.steps(1);
  const Record r = record_of(w, scenario("bombers"));
  EXPECT_EQ(r.played, 1);
  EXPECT_EQ(r.won, 0);
}

// The screen reads the records file as it opens, not at every frame it draws (a large
// file read 60 times a second froze it): what it shows is the file as it was then, and
// opening it again reads the file again.
TEST(ScenarioScreen, ReadsTheRecordsAsItOpens) {
  Game g(4);
  World& w = g.launch();
  const std::string path = g.dir + "/records.ini";
  w.host().records_file = path;
  std::ofstream(path, std::ios::binary) << "[convoy]\nplayed=3\nwon=1\nbest=600\n";
  g.tap(480, 192);  // SCENARIOS
  g.steps(1);
  ASSERT_EQ(w.room().name, "rScenarios");
  const std::string shown = w.global_text("scenario_best_convoy");
  EXPECT_NE(shown.find("(1 won of 3)"), std::string::npos) << shown;
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "[convoy]\nplayed=9\nwon=1\nbest=600\n";
  g.steps(30);
  EXPECT_EQ(w.global_text("scenario_best_convoy"), shown);
  g.tap(704, 384);  // BACK
  g.steps(1);
  g.tap(480, 192);
  g.steps(1);
  EXPECT_NE(w.global_text("scenario_best_convoy").find("(1 won of 9)"), std::string::npos);
}

TEST(ScenarioScreen, TheKeyboardWalksTheRowsAndPlaysOne) {
  Game g(4);
  World& w = g.launch();
  g.tap(480, 192);
  g.steps(1);
  g.key(Key::S);      // from the first row, highlighted as the screen opens, to the second
  g.key(Key::Space);  // chosen
  g.key(Key::Space);  // played
  g.steps(1);
  EXPECT_EQ(w.room().name, "rMapSmall");
  EXPECT_EQ(g.text("scenario"), "duel");
}

TEST(ScenarioBattle, TheConvoySailsInAndTimeRunningOutLosesWithTheCarrierAfloat) {
  Game g(5);
  World& w = g.launch();
  start_scenario(w, scenario("convoy"));
  g.steps(61);
  const std::uint64_t cargo_before = w.made(oCargoShip);
  g.tap(400, 225);  // the briefing read: the carrier comes
  g.steps(1);
  ASSERT_NE(w.first(oCarrier), nullptr);
  EXPECT_GE(w.made(oCargoShip), cargo_before + 2);  // the convoy's two more ships
  Instance* keeper = w.first(oScenarioGoal);
  ASSERT_NE(keeper, nullptr);
  // The clock set on to the last frame of the limit.
  (*keeper)[Field{"since"}] = static_cast<double>(w.frame()) - scenario("convoy").limit;
  g.steps(1);
  EXPECT_EQ(w.count(oMissionLose), 1);
  EXPECT_EQ(w.count(oMissionWin), 0);
  EXPECT_NE(w.first(oCarrier), nullptr);
  const Record r = record_of(w, scenario("convoy"));
  EXPECT_EQ(r.played, 1);
  EXPECT_EQ(r.won, 0);
}
