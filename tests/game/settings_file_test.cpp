// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file as the player leaves it: a file the game cannot read is never
// written over, a byte-order mark or a wild press slot loses nothing, and with no
// home to keep a file in the settings still last the session.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "game_fixture.h"
#include "runtime/world.h"

namespace {

using mv::World;
using mvtest::Game;

// OPTIONS, Difficulty once (Medium -> Hard from the defaults), BACK.
void change_difficulty_and_go_back(Game& g) {
  g.tap(640, 192);
  g.steps(1);
  g.tap(320, 208);
  g.tap(704, 384);
  g.steps(1);
}

TEST(SettingsFile, OneTheGameCannotReadWholeIsNeverWrittenOver) {
  // Larger than the reader takes (a player's notes appended, say): the same holds
  // for a file without read permission, which root can always read.
  Game g;
  const std::string big = "[save1]\ndifficulty=\"Hard\"\n" + std::string(1 << 20, ';');
  g.write_settings(big);
  World& w = g.launch();
  EXPECT_EQ(g.text("difficulty"), "Medium");
  change_difficulty_and_go_back(g);
  w.restart_game();
  g.steps(2);
  EXPECT_EQ(g.read_settings(), big);
  ASSERT_FALSE(g.warnings.empty());
  EXPECT_NE(g.warnings[0].find("cannot be read (larger than 1 MiB)"), std::string::npos) << g.warnings[0];
  for (const std::string& line : g.warnings) EXPECT_EQ(line, g.warnings[0]) << "one trouble, one wording";
}

TEST(SettingsFile, AByteOrderMarkAndAHugeSlotLoseNothing) {
  Game g;
  g.write_settings("\xEF\xBB\xBF[save1]\ndifficulty=\"Hard\"\nsound=\"OFF\"\npress0=1e308\npress1=\"2\"\n");
  World& w = g.launch();
  EXPECT_EQ(g.text("difficulty"), "Hard");
  EXPECT_EQ(g.text("sound"), "OFF");
  g.tap(640, 192);
  g.steps(1);
  g.tap(320, 208);  // the slot out of range took its default (3): on to the fourth, Hard
  EXPECT_EQ(g.text("difficulty"), "Hard");
  bool said = false;
  for (const std::string& line : g.warnings) said |= line.find("press0 is out of range") != std::string::npos;
  EXPECT_TRUE(said);
  (void)w;
}

TEST(SettingsFile, WithNoHomeTheSettingsLastTheSessionInMemory) {
  Game g;
  g.w->host().settings_file.clear();
  World& w = g.launch();
  change_difficulty_and_go_back(g);
  EXPECT_EQ(w.room().name, "rTitle");
  w.restart_game();
  g.steps(2);
  EXPECT_EQ(g.text("difficulty"), "Hard");
  g.tap(640, 192);
  g.steps(1);
  g.tap(320, 208);  // the slot was kept too
  EXPECT_EQ(g.text("difficulty"), "Very Hard");
  EXPECT_TRUE(g.warnings.empty());
  EXPECT_FALSE(std::filesystem::exists("savedata.ini")) << "nothing lands in the current folder";
}

TEST(SettingsFile, ASymlinkedFileKeepsItsLinkAndItsMode) {
  Game g;
  const std::string real = g.dir + "/dotfiles.ini";
  std::ofstream(real) << "[save1]\ndifficulty=\"Easy\"\n";
  ::chmod(real.c_str(), 0600);
  std::filesystem::create_symlink(real, g.settings);
  World& w = g.launch();
  change_difficulty_and_go_back(g);  // Easy's slot is its default's: Hard
  EXPECT_TRUE(std::filesystem::is_symlink(g.settings));
  EXPECT_NE(Game::read_file(real).find("difficulty=\"Hard\""), std::string::npos);
  struct stat st {};
  ::stat(real.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  (void)w;
}

}  // namespace
