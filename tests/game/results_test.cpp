// SPDX-License-Identifier: GPL-3.0-or-later
// The end of a battle: the figures the win and lose banners show, counted as the battle
// goes; the best of each kept in the records file beside the scenarios' records; a
// damaged records file said once and left alone; the radio silent over GAME OVER.
#include "battle_control/results.h"

#include <gtest/gtest.h>

#include <string>

#include "battle_control/battle_control.h"
#include "common/damage.h"
#include "common/fields.h"
#include "common/game_sound.h"
#include "common/names.h"
#include "game_fixture.h"
#include "runtime/ini.h"

using namespace mv;
using mvtest::Battle;

namespace {

// An open sea with the carrier placed by the start banner and a records file of the
// test's own that already holds a scenario's record.
struct Sea : Battle {
  std::string records;
  std::uint64_t arrived = 0;
  explicit Sea(const std::string& records_text = "[convoy]\nplayed=3\nwon=1\nbest=4000\n")
      : Battle(3, "rTestSea") {
    records = dir + "/records.ini";
    if (!records_text.empty()) std::ofstream(records, std::ios::binary) << records_text;
    w->host().records_file = records;
    arrived = w->frame() - 1;  // the tap's frame
    // A target that stands all battle, so that no victory comes.
    w->spawn(oFuelTank, 4400, 3000, 0);
  }
  // One kill by a hit, as every gun, bomb and torpedo lands it.
  void kill(KindRef k, double x, double y) {
    Instance* p = w->spawn(k, x, y, 0);
    ASSERT_NE(p, nullptr) << k.name();
    Hit h;
    h.outright = true;
    apply_hit(*w, *p, h);
  }
  // Ground under a flag with the player's marines on one side and the enemy's on the
  // other: it changes hands at every check, 30 frames apart.
  void contested_flag(double x, double y) {
    for (double dx = -192; dx <= 192; dx += 64)
      for (double dy = -192; dy <= 192; dy += 64) w->spawn(oIslandTerrain, x + dx, y + dy, 1);
    Instance& f = *w->spawn(oCaptureFlag, x, y, -4);
    for (auto [k, side] : {std::pair{oMarines, -1.0}, {oAiMarines, 1.0}}) {
      Instance* p = w->spawn(k, f.x, f.y + side * 500, -2);
      p->y -= side * (w->edge_distance(*p, f.kind) - 10);
      (*p)[hp] = 1e9;
    }
  }
  std::string read_records() const { return read_file(records); }
};

TEST(BattleResults, TheLoseBannerShowsWhatTheBattleCameToAndTheRecordsKeepIt) {
  Sea s;
  World& w = *s.w;
  // What the player's side destroys, one hit each, wherever the hit comes from.
  struct Kill {
    KindRef kind;
    int count;
  } const kills[] = {{oDD, 2},        {oPT, 1},          {oAi_CL, 1},     {oAi_BB, 1},
                     {oAiCarrier, 1}, {oLandingShip, 1}, {oCargoShip, 2}, {oZero, 3},
                     {oG4M, 1},       {oArmyCamp, 2},    {oAiMarines, 4}};
  double x = 3000;
  for (const Kill& k : kills)
    for (int i = 0; i < k.count; ++i) s.kill(k.kind, x += 120, 2600);
  // Two sorties off the deck, 60 frames apart, and one shot down.
  s.press(Key::F4);
  s.steps(60);
  s.press(Key::F6);
  s.kill(oF4F, 4000, 300);
  // The player's plane raised and lost, and a landing craft lost.
  s.press(Key::Z);
  ASSERT_TRUE(w.exists(oPlane));
  Hit h;
  h.outright = true;
  h.players_unit = true;
  apply_hit(w, *w.first(oPlane), h);
  s.kill(oLCP, 4200, 300);
  // A flag taken twice and lost once.
  s.contested_flag(1600, 2000);
  s.steps(95);
  for (KindRef k : {oMarines, oAiMarines})
    for (Instance* p : w.all_of(k)) w.remove(*p);

  // The carrier goes down; the lose banner comes 90 frames later.
  const std::uint64_t sunk = w.frame();
  w.convert(s.carrier(), oCarrierDest);
  s.steps(90);
  ASSERT_TRUE(w.exists(oMissionLose));
  const auto shown = results_shown(w);
  ASSERT_TRUE(shown.has_value());
  const BattleResults& r = *shown;
  EXPECT_FALSE(r.won);
  EXPECT_EQ(r.frames, static_cast<int>(sunk + 90 - s.arrived));
  const struct {
    Tally t;
    int n;
  } want[] = {{Tally::DestroyersSunk, 2}, {Tally::PatrolBoatsSunk, 1},
              {Tally::CruisersSunk, 1},   {Tally::BattleshipsSunk, 1},
              {Tally::CarriersSunk, 1},   {Tally::LandingShipsSunk, 1},
              {Tally::CargoShipsSunk, 2}, {Tally::FightersDown, 3},
              {Tally::BombersDown, 1},    {Tally::FlagsTaken, 2},
              {Tally::FlagsLost, 1},      {Tally::TargetsDestroyed, 4},  // two camps, two cargo ships
              {Tally::PlanesLost, 1},     {Tally::SortiesFlown, 2},
              {Tally::SortiesLost, 1},    {Tally::CraftLost, 1}};
  static_assert(std::size(want) == kTallyCount);
  for (const auto& c : want) EXPECT_EQ(r[c.t], c.n) << tally_rows()[static_cast<std::size_t>(c.t)].key;

  // The figures stay as the banner froze them, whatever happens under it.
  s.kill(oDD, 3000, 300);
  EXPECT_EQ((*results_shown(w))[Tally::DestroyersSunk], 2);

  // The records file: its own section with this battle in it, the scenario's record
  // kept. A battle lost sets no "fewest" best.
  const Ini ini = Ini::parse(s.read_records());
  EXPECT_EQ(ini.get_real("convoy", "best", 0), 4000);
  EXPECT_EQ(ini.get_real("battle", "played", 0), 1);
  EXPECT_EQ(ini.get_real("battle", "won", -1), 0);
  EXPECT_EQ(ini.get_real("battle", "destroyers", 0), 2);
  EXPECT_EQ(ini.get_real("battle", "flags_taken", 0), 2);
  EXPECT_FALSE(ini.has("battle", "planes_lost"));
  EXPECT_TRUE(s.warnings.empty());

  // And the lose banner still restarts the game by itself, 150 frames after it showed.
  s.steps(149);
  EXPECT_EQ(w.room().name, "rTestSea");
  s.steps(1);
  w.apply_pending();
  EXPECT_EQ(w.room().name, std::string(kFirstRoom));
}

TEST(BattleResults, TheBestOfEachFigureIsTheMostOrTheFewestOfABattleWon) {
  const auto battle = [](bool won, int frames, int destroyers, int planes_lost) {
    BattleResults r;
    r.won = won;
    r.frames = frames;
    r.n[static_cast<std::size_t>(Tally::DestroyersSunk)] = destroyers;
    r.n[static_cast<std::size_t>(Tally::PlanesLost)] = planes_lost;
    return r;
  };
  const auto dd = static_cast<std::size_t>(Tally::DestroyersSunk);
  const auto lost = static_cast<std::size_t>(Tally::PlanesLost);
  struct Case {
    const char* what;
    BattleResults r;
    int played, won, best_time, destroyers;
    bool lost_set;
    int planes_lost;
  } const cases[] = {
      {"a quick loss: counted, sets the most, no fewest and no time", battle(false, 600, 2, 0), 1, 0, 0, 2,
       false, 0},
      {"a slow win: the time, and the first fewest", battle(true, 30000, 1, 3), 2, 1, 30000, 2, true, 3},
      {"a quicker win with fewer lost", battle(true, 20000, 5, 1), 3, 2, 20000, 5, true, 1},
      {"a slower win losing more: nothing beaten", battle(true, 25000, 0, 4), 4, 3, 20000, 5, true, 1},
      {"a loss losing nothing: no fewest from a loss", battle(false, 100, 0, 0), 5, 3, 20000, 5, true, 1},
  };
  Ini ini = Ini::parse("[save1]\nkept=1\n");
  for (const Case& c : cases) {
    bests_into(ini, with_result(bests_from(ini), c.r));
    const BattleBests b = bests_from(Ini::parse(ini.to_text()));  // through the file's text
    EXPECT_EQ(b.played, c.played) << c.what;
    EXPECT_EQ(b.won, c.won) << c.what;
    EXPECT_EQ(b.best_time, c.best_time) << c.what;
    EXPECT_EQ(b.n[dd], c.destroyers) << c.what;
    EXPECT_EQ(b.set[lost], c.lost_set) << c.what;
    if (c.lost_set) {
      EXPECT_EQ(b.n[lost], c.planes_lost) << c.what;
    }
  }
  EXPECT_EQ(ini.get_real("save1", "kept", 0), 1);
}

TEST(BattleResults, HandWrittenBestsAreReadSafely) {
  // Won more than played, a negative, a word, a fewest with no win: each read as little as
  // it can mean.
  const BattleBests b = bests_from(
      Ini::parse("[battle]\nplayed=2\nwon=9\nbest_time=-5\ndestroyers=lots\ncruisers=1e12\nflags_lost=0\n"));
  EXPECT_EQ(b.played, 2);
  EXPECT_EQ(b.won, 2);
  EXPECT_EQ(b.best_time, 0);
  EXPECT_EQ(b.n[static_cast<std::size_t>(Tally::DestroyersSunk)], 0);
  EXPECT_EQ(b.n[static_cast<std::size_t>(Tally::CruisersSunk)], 0);
  const BattleBests none = bests_from(Ini::parse("[battle]\nplayed=1\nwon=0\nflags_lost=0\n"));
  EXPECT_FALSE(none.set[static_cast<std::size_t>(Tally::FlagsLost)]);
}

TEST(BattleResults, ADamagedRecordsFileIsSaidOnceAndNeverWrittenOver) {
  const std::string damaged = std::string("[battle]\nplayed=4\n\x01\x02garbage with no equals sign\n");
  Sea s(damaged);
  s.w->spawn(oMissionWin, 400, 150, -100);
  s.steps(1);
  EXPECT_EQ(s.read_records(), damaged);
  ASSERT_EQ(s.warnings.size(), 1u);
  EXPECT_NE(s.warnings[0].find("could not be read"), std::string::npos) << s.warnings[0];
  EXPECT_EQ(s.warnings[0].find('\n'), std::string::npos);
  // The battle's figures still show; only the bests are missing.
  EXPECT_TRUE(results_shown(*s.w).has_value());
  EXPECT_FALSE(bests_shown(*s.w->first(oMissionWin)).has_value());
}

TEST(BattleResults, AWinThenALossInOneBattleIsKeptOnceAsAWin) {
  Sea s("");
  s.w->spawn(oMissionWin, 400, 150, -100);
  s.steps(5);
  s.w->convert(s.carrier(), oCarrierDest);
  s.steps(91);
  ASSERT_TRUE(s.w->exists(oMissionLose));
  const Ini ini = Ini::parse(s.read_records());
  EXPECT_EQ(ini.get_real("battle", "played", 0), 1);
  EXPECT_EQ(ini.get_real("battle", "won", 0), 1);
}

// Counts what reaches the speakers and what is cut off.
class Speakers final : public AudioOut {
 public:
  std::map<std::string, int> plays, stops;
  void play(SoundRef s, bool) override { ++plays[s.name()]; }
  void stop(SoundRef s) override { ++stops[s.name()]; }
  void stop_all() override {}
};

TEST(BattleResults, TheRadioFallsSilentOverGameOverAndTheBattleRunsAsBefore) {
  Sea s("");
  Speakers speakers;
  s.w->set_audio(&speakers);
  World& w = *s.w;
  ASSERT_TRUE(play_call(w, sndBamWoohoo));
  EXPECT_EQ(speakers.plays["sndBamWoohoo"], 1);
  ASSERT_TRUE(caption_now(w).has_value());
  w.convert(s.carrier(), oCarrierDest);
  s.steps(90);
  ASSERT_TRUE(w.exists(oMissionLose));
  // The call on the air is cut off, and shows no words.
  EXPECT_GE(speakers.stops["sndBamWoohoo"], 1);
  EXPECT_FALSE(caption_now(w).has_value());
  // For the battle it is still playing to its end: what waits on it waits as before.
  EXPECT_TRUE(w.playing(sndBamWoohoo));
  // A new call goes out unheard; the effects still sound.
  EXPECT_TRUE(play_call(w, sndMayday));
  EXPECT_EQ(speakers.plays["sndMayday"], 0);
  play_effect(w, sndExplosion);
  EXPECT_EQ(speakers.plays["sndExplosion"], 1);
}

}  // namespace
