// SPDX-License-Identifier: GPL-3.0-or-later
// The settings, their file, and the screens outside a battle, played by taps.
#include <algorithm>

#include "common/names.h"
#include "front_end/options_extras.h"
#include "front_end/settings.h"
#include "game_fixture.h"
#include "runtime/ini.h"
#include "scratch_dir.h"

using namespace mv;
using mvtest::Game;

namespace {

// The twelve texts stand in the order of settings_table(), because all_settings collects them by
// walking that table. Index 9, "0.5", is the only number; a later test replaces entries by index,
// so a reordered table must be matched here.
const std::vector<std::string> kDefaults{"Medium", "ON",   "Some", "Some", "Medium", "Medium",
                                         "Some",   "Some", "ON",   "0.5",  "Some",   "Some"};

// Walks the whole table, so comparing the result with a twelve-entry list also fails when a
// setting is added, dropped or moved.
std::vector<std::string> all_settings(const World& w) {
  std::vector<std::string> out;
  for (const auto& s : settings_table()) out.push_back(setting_text(w, s));
  return out;
}

// A tap presses one thing: no two buttons of a screen overlap.
TEST(Screens, NoTwoButtonsOfAScreenOverlap) {
  Game g;
  World& w = g.launch();
  for (const char* room : {"rTitle", "rOptions", "rAbout", "rScenarios"}) {
    w.go_to_room(room);
    // The room change is only requested above; a frame has to run before the new room's buttons
    // can be collected.
    g.steps(1);
    std::vector<Instance*> buttons;
    for (KindRef k : {o128x64, oArrowDown, obj_QFN})
      for (Instance* p : w.all_of(k)) buttons.push_back(p);
    // Without this the pair loops below would pass on an empty list, for example if a room's
    // buttons became another kind.
    ASSERT_FALSE(buttons.empty()) << room;
    for (size_t i = 0; i < buttons.size(); ++i)
      for (size_t j = i + 1; j < buttons.size(); ++j)
        EXPECT_FALSE(w.bbox(*buttons[i]).overlaps(w.bbox(*buttons[j])))
            << room << ": " << buttons[i]->kind.name() << " at " << buttons[i]->x << "," << buttons[i]->y
            << " and " << buttons[j]->kind.name() << " at " << buttons[j]->x << "," << buttons[j]->y;
  }
}

TEST(Settings, NoFileGivesTheDefaultsAndTheFirstDifficultyPressGivesHard) {
  Game g;
  World& w = g.launch();
  EXPECT_EQ(all_settings(w), kDefaults);
  // A missing file is silent, whereas an existing but empty one gives twelve warnings in
  // BadFilesTakeDefaultsAndSayWhichKey.
  EXPECT_TRUE(g.warnings.empty());
  EXPECT_FALSE(std::filesystem::exists(g.settings));  // never made except by a save
  EXPECT_EQ(w.global_number("mission"), 1);
  g.tap(640, 192);  // OPTIONS
  g.steps(1);
  ASSERT_EQ(w.room().name, "rOptions");
  g.tap(320, 208);  // Difficulty
  EXPECT_EQ(g.text("difficulty"), "Hard");
  EXPECT_FALSE(std::filesystem::exists(g.settings));  // only BACK writes
}

TEST(Settings, ASlotThatDisagreesWithItsSettingMovesOnFromTheSlot) {
  Game g;
  // Hard is the fourth difficulty word but the slot says 1. The press goes from slot 1 to 2, which
  // is Easy; moving on from the word itself would give Very Hard.
  g.write_settings("[save1]\ndifficulty=\"Hard\"\npress0=\"1\"\n");
  World& w = g.launch();
  EXPECT_EQ(g.text("difficulty"), "Hard");
  g.tap(640, 192);
  g.steps(1);
  g.tap(320, 208);
  EXPECT_EQ(g.text("difficulty"), "Easy");
  (void)w;
}

TEST(Settings, CyclesWrap) {
  struct Case {
    const char* setting;
    const char* from;
    int slot_from;
    const char* to;
  };
  // Each case starts on the last slot of its cycle, so one step must come back to slot 1:
  // difficulty has six words, so 6 goes to 1 and the text becomes Very Easy. The setting found as
  // guiAlpha is written to the file under the key guialpha.
  const Case cases[] = {{"difficulty", "EXTREME!", 6, "Very Easy"},
                        {"guiAlpha", "0.7", 5, "0.3"},
                        {"islandsize", "Random", 5, "Small"},
                        {"sound", "OFF", 2, "ON"}};
  for (const Case& c : cases) {
    Game g;
    World& w = g.launch();
    const SettingDef* s = find_setting(c.setting);
    std::array<int, 12> slots{};
    // Slots are stored at the setting's own slot index, not at its place in the table, and their
    // values count from 1.
    slots[static_cast<size_t>(s->slot)] = c.slot_from;
    cycle_setting(w, slots, *s);
    EXPECT_EQ(setting_text(w, *s), c.to) << c.setting;
    EXPECT_EQ(slots[static_cast<size_t>(s->slot)], 1) << c.setting;
  }
}

TEST(Settings, BackWritesAll24KeysInOrderEvenWhenNothingChanged) {
  Game g;
  World& w = g.launch();
  g.tap(640, 192);
  g.steps(1);
  g.tap(704, 384);  // BACK
  g.steps(1);
  EXPECT_EQ(w.room().name, "rTitle");
  const std::string file = g.read_settings();
  // The options' own section, up to the extras that follow it.
  std::vector<std::string> keys;
  size_t pos = 0;
  const size_t extras = file.find("\n[extras]");
  EXPECT_NE(extras, std::string::npos) << file;
  while ((pos = file.find('\n', pos)) != std::string::npos && pos < extras) {
    const size_t next = file.find('=', pos);
    if (next == std::string::npos) break;
    keys.push_back(file.substr(pos + 1, next - pos - 1));
    ++pos;
  }
  const std::vector<std::string> want{
      "difficulty", "sound",          "warships",     "islands",  "mapsize",    "islandsize",
      "flagpoints", "amount_primary", "planechatter", "guialpha", "airstrikes", "usships",
      "press0",     "press1",         "press2",       "press3",   "press4",     "press5",
      "press6",     "press7",         "press8",       "press9",   "press10",    "press11"};
  EXPECT_EQ(keys, want);
  const Ini ini = Ini::load(g.settings);
  EXPECT_EQ(ini.get_text("save1", "difficulty", ""), "Medium");
  EXPECT_DOUBLE_EQ(ini.get_real("save1", "guialpha", 0), 0.5);
  EXPECT_DOUBLE_EQ(ini.get_real("save1", "press0", 0), 3);
  EXPECT_DOUBLE_EQ(ini.get_real("save1", "press2", 0), 2);  // islands' slot
}

TEST(Settings, ChangesSurviveARestartAndRandomIsResolvedInMemoryOnly) {
  // The fixed seed makes the draw for Random the same on each run; the checks below still accept
  // any of the three words it can become.
  Game g(9);
  World& w = g.launch();
  g.tap(640, 192);
  g.steps(1);
  g.tap(592, 288);  // Islands: Some -> Lots
  g.tap(592, 288);  // -> Random
  EXPECT_EQ(g.text("islands"), "Random");
  g.tap(679, 322);  // page 2
  // The same point is Difficulty on page 1, so the page arrow must be tapped first.
  g.tap(320, 208);  // Map Size: Medium -> Large
  g.tap(704, 384);  // BACK saves
  g.steps(1);
  w.restart_game();
  g.steps(1);
  EXPECT_EQ(g.text("islands"), "Random");
  EXPECT_EQ(g.text("mapsize"), "Large");
  g.tap(160, 192);  // NEW GAME
  g.steps(91);
  ASSERT_EQ(w.room().name, "rMapLarge");
  // Starting the game replaces Random in the global with a concrete word. The file must still say
  // Random, so that the restart below brings the choice back instead of the word drawn for this
  // map.
  const std::string islands = g.text("islands");
  EXPECT_TRUE(islands == "Few" || islands == "Some" || islands == "Lots") << islands;
  EXPECT_EQ(Ini::load(g.settings).get_text("save1", "islands", ""), "Random");
  w.restart_game();
  g.steps(1);
  EXPECT_EQ(g.text("islands"), "Random");
}

TEST(Settings, BadFilesTakeDefaultsAndSayWhichKey) {
  struct Case {
    // A std::string and not a char pointer, because one case holds zero bytes and needs an
    // explicit length.
    std::string text;
    std::vector<std::string> expect;  // the twelve values read
    size_t warnings;
  };
  // Gives the defaults with entry i replaced, for files in which a single key is good. It works on
  // a copy, so kDefaults stays as it is.
  auto with = [](int i, const std::string& v) {
    auto d = kDefaults;
    d[static_cast<size_t>(i)] = v;
    return d;
  };
  // Each value here differs from its default, so a key that was ignored would show. The press
  // slots are absent and the case still expects no warning: missing slots are not reported.
  const std::string full =
      "[save1]\ndifficulty=\"Hard\"\nsound=\"OFF\"\nwarships=\"Lots\"\nislands=\"Few\"\nmapsize=\"Small\"\n"
      "islandsize=\"Huge\"\nflagpoints=\"Lots\"\namount_primary=\"Few\"\nplanechatter=\"OFF\"\nguialpha=\"0."
      "7\"\n"
      "airstrikes=\"Random\"\nusships=\"Lots\"\n";
  // The warning count is the number of the twelve values that fell back to a default: one good key
  // leaves 11. A bad value and a missing key count alike, so a lone bad difficulty gives 12, not
  // 13.
  const Case cases[] = {
      {full,
       {"Hard", "OFF", "Lots", "Few", "Small", "Huge", "Lots", "Few", "OFF", "0.7", "Random", "Lots"},
       0},
      {"", kDefaults, 12},
      {std::string("\x7f"
                   "ELF\x02\x01\x00\x00garbage\xff\xfe",
                   18),
       kDefaults, 12},
      {"[save1]\ndifficulty=\"Impossible\"\n", kDefaults, 12},
      {"[save1]\ndifficulty=\"hard\"\n", kDefaults, 12},  // compared with case
      {"[save1]\nguialpha=\"0.45\"\n", kDefaults, 12},
      {"[save1]\nguialpha=\"0.3\"\n", with(9, "0.3"), 11},
      {"[save1]\nmapsize=\"Random\"\n", kDefaults, 12},            // the map size is never Random
      {"[save1]\ndifficulty=\"Easy\"\nsou", with(0, "Easy"), 11},  // truncated
      {"[other]\ndifficulty=\"Easy\"\n", kDefaults, 12},
  };
  for (const Case& c : cases) {
    Game g;
    // The file must be written before launch, which is when the settings are read.
    g.write_settings(c.text);
    World& w = g.launch();
    EXPECT_EQ(all_settings(w), c.expect) << c.text;
    EXPECT_EQ(g.warnings.size(), c.warnings) << c.text;
    for (const std::string& line : g.warnings) {
      // Each warning has to name the settings file and stay on one line.
      EXPECT_NE(line.find(g.settings), std::string::npos) << line;
      EXPECT_EQ(line.find('\n'), std::string::npos);
    }
  }
  // Press slots out of range take their defaults.
  Game g;
  // Difficulty has six words, so 9 is too high; -1 is too low and 1.5 is not whole. These three
  // take the defaults 3, 1 and 2, while 4 is valid and kept.
  g.write_settings("[save1]\npress0=\"9\"\npress1=\"-1\"\npress2=\"1.5\"\npress3=\"4\"\n");
  World& w = g.launch();
  const auto slots = load_press_slots(w);
  EXPECT_EQ(slots[0], 3);
  EXPECT_EQ(slots[1], 1);
  EXPECT_EQ(slots[2], 2);
  EXPECT_EQ(slots[3], 4);
}

// What the game reads from a setting: its enum, as a number, and the enum's word.
struct Reading {
  int value;
  std::string word;
};
// Picks the typed reader by the setting's name, so one table of rows can drive them all. A new
// setting with words needs a branch here.
Reading read_setting(const World& w, std::string_view name) {
  // Generic because the readers return different enum types; the call to word is resolved for
  // whichever enum comes in.
  auto r = [](auto e) { return Reading{static_cast<int>(e), std::string(word(e))}; };
  if (name == "difficulty") return r(difficulty(w));
  if (name == "sound") return r(sound_setting(w));
  if (name == "planechatter") return r(planechatter(w));
  if (name == "mapsize") return r(mapsize(w));
  if (name == "islandsize") return r(islandsize(w));
  if (name == "islands") return r(islands(w));
  if (name == "flagpoints") return r(flagpoints(w));
  if (name == "amount_primary") return r(amount_primary(w));
  if (name == "warships") return r(warships(w));
  if (name == "usships") return r(usships(w));
  if (name == "airstrikes") return r(airstrikes(w));
  // Records a failure without stopping the test, then returns -1 so that the caller still has a
  // value to compare.
  ADD_FAILURE() << "no reader for " << name;
  return {-1, ""};
}
// Turns any of the enums into an int, so that rows for different settings fit one table.
template <class E>
int n(E e) {
  return static_cast<int>(e);
}

TEST(Settings, EveryWordReadsAsItsEnumAndBackAndAnUnknownWordAsTheGameAlwaysTookIt) {
  struct Row {
    const char* setting;
    const char* word;
    int value;
  };
  const Row rows[] = {
      {"difficulty", "Very Easy", n(Difficulty::VeryEasy)},
      {"difficulty", "Easy", n(Difficulty::Easy)},
      {"difficulty", "Medium", n(Difficulty::Medium)},
      {"difficulty", "Hard", n(Difficulty::Hard)},
      {"difficulty", "Very Hard", n(Difficulty::VeryHard)},
      {"difficulty", "EXTREME!", n(Difficulty::Extreme)},
      {"sound", "ON", n(OnOff::On)},
      {"sound", "OFF", n(OnOff::Off)},
      {"planechatter", "ON", n(OnOff::On)},
      {"planechatter", "OFF", n(OnOff::Off)},
      {"mapsize", "Small", n(MapSize::Small)},
      {"mapsize", "Medium", n(MapSize::Medium)},
      {"mapsize", "Large", n(MapSize::Large)},
      {"islandsize", "Small", n(IslandSize::Small)},
      {"islandsize", "Medium", n(IslandSize::Medium)},
      {"islandsize", "Large", n(IslandSize::Large)},
      {"islandsize", "Huge", n(IslandSize::Huge)},
      {"islandsize", "Random", n(IslandSize::Random)},
      {"flagpoints", "Few", n(Amount::Few)},
      {"flagpoints", "Some", n(Amount::Some)},
      {"flagpoints", "Lots", n(Amount::Lots)},
      {"amount_primary", "Few", n(Amount::Few)},
      {"amount_primary", "Some", n(Amount::Some)},
      {"amount_primary", "Lots", n(Amount::Lots)},
  };
  std::vector<Row> all(std::begin(rows), std::end(rows));
  // These four share the Amount words including Random; flagpoints and amount_primary have no
  // Random and are listed above with three words each.
  for (const char* s : {"islands", "warships", "usships", "airstrikes"}) {
    all.push_back({s, "Few", n(Amount::Few)});
    all.push_back({s, "Some", n(Amount::Some)});
    all.push_back({s, "Lots", n(Amount::Lots)});
    all.push_back({s, "Random", n(Amount::Random)});
  }
  Game g;
  World& w = g.launch();
  for (const Row& r : all) {
    // Sets the global directly, bypassing the file and its checks, so a single launched world can
    // serve every row.
    w.set_global(r.setting, std::string(r.word));
    const Reading got = read_setting(w, r.setting);
    EXPECT_EQ(got.value, r.value) << r.setting << " " << r.word;
    EXPECT_EQ(got.word, r.word) << r.setting;
  }
  // Every word the options screen can show has its row.
  for (const SettingDef& s : settings_table()) {
    // Settings held as a number, such as guiAlpha, have no enum to read.
    if (s.real) continue;
    for (const std::string& word : s.cycle) {
      // Guards the table itself: a word added to a setting's cycle without a row above fails here.
      // The string_view makes the names compare by content, not by pointer.
      const bool listed = std::any_of(all.begin(), all.end(), [&](const Row& r) {
        return r.setting == std::string_view(s.name) && r.word == word;
      });
      EXPECT_TRUE(listed) << s.name << " " << word;
    }
  }
  // A word the game doesn't know (only a test or a hand-set global can hold one) reads
  // as the middle value, and sound and chatter as off.
  const Row unknown[] = {
      {"difficulty", "hard", n(Difficulty::Medium)},
      {"difficulty", "", n(Difficulty::Medium)},
      {"sound", "On", n(OnOff::Off)},
      {"planechatter", "", n(OnOff::Off)},
      {"mapsize", "Random", n(MapSize::Medium)},
      {"islandsize", "Giant", n(IslandSize::Medium)},
      {"islands", "Many", n(Amount::Some)},
      {"flagpoints", "", n(Amount::Some)},
      {"amount_primary", "Plenty", n(Amount::Some)},
      {"warships", "few", n(Amount::Some)},
      {"usships", "", n(Amount::Some)},
      {"airstrikes", "Lots!", n(Amount::Some)},
  };
  for (const Row& r : unknown) {
    w.set_global(r.setting, std::string(r.word));
    // Only the value is compared, since the word comes from the enum and cannot give back the
    // unknown text.
    EXPECT_EQ(read_setting(w, r.setting).value, r.value) << r.setting << " '" << r.word << "'";
  }
}

TEST(Settings, AFailedSaveKeepsTheOldFileAndTheGameGoesOn) {
  Game g;
  const std::string old = "[save1]\ndifficulty=\"Hard\"\npress0=\"4\"\n";
  g.write_settings(old);
  World& w = g.launch();
  g.tap(640, 192);
  g.steps(1);
  // The file holds one of the twelve values, so launching has already warned about the others.
  // Clearing them lets the count below stand for the save alone.
  g.warnings.clear();
  g.tap(320, 208);  // Hard -> Very Hard
  {
    // The inner block ends this object's life straight after the BACK tap, before the remaining
    // frames and checks run.
    const mvtest::WriteLimit full_disk(8);  // the new file can't be written
    g.tap(704, 384);
  }
  g.steps(1);
  EXPECT_EQ(w.room().name, "rTitle");
  EXPECT_EQ(g.text("difficulty"), "Very Hard");
  ASSERT_EQ(g.warnings.size(), 1u);
  EXPECT_NE(g.warnings[0].find("could not be saved"), std::string::npos);
  // The old text must come back unchanged, although the new choice lives on in memory.
  EXPECT_EQ(g.read_settings(), old);
}

TEST(Screens, EveryScreenOpensAndReturnsAndThePageArrowWraps) {
  Game g;
  World& w = g.launch();
  struct Hop {
    double x, y;
    const char* room;
  };
  const Hop hops[] = {{480, 192, "rScenarios"},
                      {704, 384, "rTitle"},
                      {544, 384, "rAbout"},
                      {704, 384, "rTitle"},
                      {640, 192, "rOptions"}};
  for (const Hop& h : hops) {
    g.tap(h.x, h.y);
    g.steps(1);
    EXPECT_EQ(w.room().name, h.room);
  }
  auto page = [&] { return static_cast<int>(w.first(oOptions)->get(Field{"page"})); };
  EXPECT_EQ(page(), 1);
  g.tap(679, 322);
  EXPECT_EQ(page(), 2);
  // The settings' three pages, the sound's page and the keys' pages, then round again.
  for (int p = 2; p <= kOptionsPages; ++p) g.tap(679, 322);
  EXPECT_EQ(page(), 1);
  g.tap(679, 322);
  g.tap(704, 384);
  g.steps(1);
  g.tap(640, 192);
  g.steps(1);
  EXPECT_EQ(page(), 1);  // reopens on page 1
  // A tap in the margin of a square window presses nothing.
  w.layout() = ScreenLayout{1000, 1000};
  g.tap(704, -50);
  g.steps(1);
  EXPECT_EQ(w.room().name, "rOptions");
}

TEST(Screens, NewGameTwiceMakesOneOverlayAndWaitsAgain) {
  Game g;
  World& w = g.launch();
  EXPECT_TRUE(w.playing(sndMusic));
  g.tap(160, 192);
  EXPECT_FALSE(w.playing(sndMusic));
  g.steps(50);
  g.tap(160, 192);
  EXPECT_EQ(w.count(oLoading), 1);
  // By now 132 frames have run since the first tap (1 + 50 + 1 + 80), well over the wait of 90, so
  // still being in rTitle shows that the second tap began it anew.
  g.steps(80);
  EXPECT_EQ(w.room().name, "rTitle");  // 90 frames from the second click
  g.steps(10);
  EXPECT_EQ(w.room().name, "rMapMedium");
  EXPECT_EQ(w.count(oController), 1);
  EXPECT_EQ(w.count(oMapCreator), 1);
  // The music starts again only after a restart.
  w.restart_game();
  g.steps(1);
  EXPECT_TRUE(w.playing(sndMusic));
}

TEST(Screens, TheKeyboardAndPadWalkTheButtons) {
  Game g;
  World& w = g.launch();
  // NEW GAME is highlighted as the title opens.
  g.key(Key::D);      // TUTORIAL
  g.key(Key::D);      // SCENARIOS
  g.key(Key::Space);  // pressed
  g.steps(1);
  EXPECT_EQ(w.room().name, "rScenarios");
  // The first scenario is highlighted as the screen opens.
  for (int row = 2; row <= 5; ++row) g.key(Key::S);
  g.key(Key::S);  // PLAY, below the list
  g.key(Key::D);  // BACK
  g.key(Key::Space);
  g.steps(1);
  EXPECT_EQ(w.room().name, "rTitle");
}

}  // namespace
