// SPDX-License-Identifier: GPL-3.0-or-later
// The game binary against what a player's files, paths and screen can be: FIFOs,
// devices, folders, and the largest screen it accepts. Every run must end, with one
// line beginning "marovant:" where something was wrong.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "scratch_dir.h"

namespace {

using mvtest::ScratchDir;

struct GameRun {
  int code;
  std::string err;
};

// The game, bounded in time: a run that hangs is killed and shows as code 124.
GameRun run_game(const ScratchDir& d, const std::string& args) {
  const std::string err_file = d / "stderr.txt";
  const std::string cmd = "timeout -s KILL 120 " + std::string(MAROVANT_BINARY) + " " + args +
                          " >/dev/null 2>" + err_file + " </dev/null";
  const int status = std::system(cmd.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ScratchDir::read(err_file)};
}

TEST(PlayerFilesRun, FilesThatAreNotScriptsOrSettingsEndTheRunWithOneLine) {
  ScratchDir d;
  ASSERT_EQ(::mkfifo((d / "fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(d / "folder");
  struct Case {
    std::string args;
    int code;
    std::string says;
  };
  const Case cases[] = {
      {"--input " + (d / "fifo"), 2, "input " + (d / "fifo") + ": cannot be read (not a regular file)"},
      {"--input /dev/zero", 2, "input /dev/zero: cannot be read (not a regular file)"},
      {"--input " + (d / "folder"), 2, "cannot be read (is a directory)"},
      {"--record " + (d / "fifo"), 2, "record " + (d / "fifo") + ": cannot be written"},
      {"--screenshot 2:" + (d / "fifo"), 1, "screenshot " + (d / "fifo") + ": not a regular file"},
      {"--settings " + (d / "fifo"), 0, "settings " + (d / "fifo") + ": cannot be read (not a regular file)"},
      {"--settings " + (d / "loop/savedata.ini"), 0, "(Too many levels of symbolic links)"},
      {"--settings " + (d / std::string(300, 'n')), 0, "(File name too long)"},
  };
  std::filesystem::create_symlink("loop", d / "loop");
  for (const Case& c : cases) {
    const GameRun r = run_game(d, "--headless --frames 3 " + c.args);
    EXPECT_EQ(r.code, c.code) << c.args.substr(0, 80) << "\n" << r.err;
    EXPECT_EQ(r.err.rfind("marovant: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

// A recording or a screenshot takes the place of an earlier one only once it is whole:
// not when the command line turns out wrong after --record, nor when a write fails (here
// a size limit of 512 bytes, as a full disk would), which says so in one line and fails
// the run.
TEST(PlayerFilesRun, ARecordingOrAPictureReplacesAnEarlierOneOnlyWhenWhole) {
  ScratchDir d;
  struct Case {
    std::string limit, args;
    int code;
    std::string says;  // empty: nothing
    bool kept;         // the earlier recording is still there
  };
  const std::string rec = d / "rec.txt";
  const std::string battle = "--seed 1 --room rMapSmall --settings /nonexistent --autopilot --frames 3000 ";
  const Case cases[] = {
      {"", "--record " + rec + " --room rNoSuchRoom", 2, "--room: no room named rNoSuchRoom", true},
      {"", "--record " + rec + " --scenario nosuch", 2,
       "--scenario: no scenario named nosuch (there are convoy, duel, bombers, beachhead, sweep)", true},
      {"ulimit -f 1; ", battle + "--record " + rec, 1,
       "record " + rec + ": could not be written (File too large); an earlier recording by that name is kept",
       true},
      {"", battle + "--record " + rec, 0, "", false},
      {"ulimit -f 1; ", "--frames 3 --settings /nonexistent --screenshot 2:" + rec, 1,
       "screenshot " + rec + ": File too large", true},
  };
  for (const Case& c : cases) {
    d.write("rec.txt", "an earlier recording\n");
    const std::string err_file = d / "stderr.txt";
    const std::string cmd = "(" + c.limit + "timeout -s KILL 120 " + std::string(MAROVANT_BINARY) +
                            " --headless " + c.args + " >/dev/null 2>" + err_file + " </dev/null)";
    const int status = std::system(cmd.c_str());
    const std::string err = ScratchDir::read(err_file);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.code) << c.args << "\n" << err;
    EXPECT_EQ(err, c.says.empty() ? "" : "marovant: " + c.says + "\n") << c.args;
    const std::string now = ScratchDir::read(rec);
    EXPECT_EQ(now == "an earlier recording\n", c.kept) << c.args;
    if (!c.kept) {
      EXPECT_EQ(now.rfind("# marovant input\n", 0), 0u);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(d.path()), {}), 2) << "a temporary was left";
  }
}

// The terminal closing (SIGHUP) ends the game as SIGTERM does, not otherwise.
TEST(PlayerFilesRun, AHangUpEndsTheGameAsATerminateDoes) {
  ScratchDir d;
  for (const char* sig : {"TERM", "HUP"}) {
    const std::string cmd =
        std::string(MAROVANT_BINARY) +
        " --headless --seed 1 --settings /nonexistent --frames 100000000 >/dev/null 2>&1 & p=$!; "
        "sleep 0.5; kill -" +
        sig + " $p; wait $p; echo $? > " + (d / "code.txt");
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(ScratchDir::read(d / "code.txt"), "143\n") << sig;  // 128 + SIGTERM
  }
}

TEST(PlayerFilesRun, ScreenshotsOfTheLargestScreensAreTaken) {
  // SDL's software renderer crashed from 2304 x 1296 up; 16384 is the largest size taken.
  ScratchDir d;
  for (const char* size : {"2304x1296", "16384x16384"}) {
    const std::string shot = d / (std::string(size) + ".png");
    const GameRun r =
        run_game(d, std::string("--headless --frames 2 --size ") + size + " --screenshot 2:" + shot);
    EXPECT_EQ(r.code, 0) << size << "\n" << r.err;
    EXPECT_GT(std::filesystem::exists(shot) ? std::filesystem::file_size(shot) : 0, 1000u) << size;
  }
}

}  // namespace
