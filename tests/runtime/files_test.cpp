// SPDX-License-Identifier: GPL-3.0-or-later
// The player's files: what the game agrees to read, and how a save replaces a file
// without losing a link, a mode or a stranger's file.
#include "runtime/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "scratch_dir.h"

namespace {

using mv::ReadResult;
using mvtest::ScratchDir;
namespace fs = std::filesystem;

mode_t mode_of(const std::string& p) {
  struct stat st {};
  ::stat(p.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(PlayerFiles, OnlyWholeRegularFilesAreRead) {
  ScratchDir d;
  d.write("ok.ini", "[save1]\n");
  d.write("big.ini", std::string(17, 'x'));
  fs::create_directory(d / "folder");
  ASSERT_EQ(::mkfifo((d / "fifo").c_str(), 0600), 0);
  fs::create_symlink("loop", d / "loop");
  fs::create_symlink("nowhere", d / "dangling");
  std::string deep = d.path();
  while (deep.size() <= PATH_MAX) deep += "/" + std::string(200, 'd');

  struct Case {
    std::string path;
    ReadResult want;
    std::string says;
  };
  const Case cases[] = {
      {d / "ok.ini", ReadResult::Ok, ""},
      {d / "absent.ini", ReadResult::Missing, ""},
      {d / "dangling", ReadResult::Missing, ""},
      {d / "big.ini", ReadResult::Failed, "larger than 16 bytes"},
      {d / "folder", ReadResult::Failed, "is a directory"},
      {d / "fifo", ReadResult::Failed, "not a regular file"},  // and no waiting for a writer
      {"/dev/zero", ReadResult::Failed, "not a regular file"},
      {d / "loop/x.ini", ReadResult::Failed, "Too many levels of symbolic links"},
      {d / std::string(300, 'a'), ReadResult::Failed, "File name too long"},
      {deep, ReadResult::Failed, "File name too long"},
  };
  for (const Case& c : cases) {
    std::string text = "stale", error;
    EXPECT_EQ(mv::read_regular_file(c.path, 16, text, error), c.want) << c.path.substr(0, 80);
    EXPECT_EQ(error, c.says) << c.path.substr(0, 80);
    EXPECT_EQ(text, c.want == ReadResult::Ok ? "[save1]\n" : "");
  }
}

TEST(PlayerFiles, AFolderThatCannotBeSearchedIsAFailureNotAbsence) {
  ScratchDir d;
  fs::create_directory(d / "shut");
  d.write("shut/savedata.ini", "[save1]\n");
  ::chmod((d / "shut").c_str(), 0600);
  const auto read_it = [&] {
    std::string text, error;
    const ReadResult r = mv::read_regular_file(d / "shut/savedata.ini", 1024, text, error);
    return r == ReadResult::Failed && error == "Permission denied";
  };
  if (::geteuid() != 0) {
    EXPECT_TRUE(read_it());
    return;
  }
  // Root searches every folder whatever its mode: the read is made by a child that
  // has become the unprivileged user "nobody" instead.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    ::_exit(read_it() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "running as root, and cannot become nobody to try it";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a folder nobody may search reads as a failure with its reason";
}

TEST(PlayerFiles, ASaveKeepsLinksModesAndOtherFiles) {
  ScratchDir d;
  fs::create_directory(d / "real");
  // A link (relative, through a second link) to the file the player keeps elsewhere.
  d.write("real/kept.ini", "old");
  fs::create_symlink("real/kept.ini", d / "hop");
  fs::create_symlink("hop", d / "savedata.ini");
  std::string error;
  ASSERT_TRUE(mv::replace_file(d / "savedata.ini", "new", error)) << error;
  EXPECT_TRUE(fs::is_symlink(d / "savedata.ini"));
  EXPECT_EQ(ScratchDir::read(d / "real/kept.ini"), "new");

  // Its mode stays; a file the player made read-only is left as it is, with the reason.
  for (const mode_t mode : {0600, 0640, 0444, 0400}) {
    ::chmod((d / "real/kept.ini").c_str(), mode);
    const bool writable = (mode & 0200) != 0;
    EXPECT_EQ(mv::replace_file(d / "savedata.ini", "again" + std::to_string(mode), error), writable) << mode;
    EXPECT_EQ(mode_of(d / "real/kept.ini"), mode);
    if (!writable) {
      EXPECT_EQ(error, "the file is read-only");
      EXPECT_EQ(ScratchDir::read(d / "real/kept.ini"), "again416");  // the last 0640 save
    }
  }

  // A `.new` file, a link or a file by a temporary's look that the game did not make are
  // never removed or written through; an interrupted save's old temporaries go, but not
  // one another copy of the game may be writing right now.
  fs::create_directory(d / "plain");
  const std::string victim = d.write("victim.txt", "keep me");
  fs::create_symlink(victim, d / "plain/.savedata.ini.marovant-linked");
  d.write("plain/savedata.ini.new", "the player's");
  d.write("plain/savedata.ini.new-backup", "the player's too");
  d.write("plain/.savedata.ini.marovant-a1b2c3", "cut short");
  d.write("plain/.savedata.ini.marovant-zzzzzz", "being written");
  const timeval two_hours_ago[2] = {{::time(nullptr) - 7200, 0}, {::time(nullptr) - 7200, 0}};
  for (const char* f :
       {"plain/.savedata.ini.marovant-a1b2c3", "plain/savedata.ini.new", "plain/savedata.ini.new-backup"})
    ::utimes((d / f).c_str(), two_hours_ago);
  ::lutimes((d / "plain/.savedata.ini.marovant-linked").c_str(), two_hours_ago);
  ASSERT_TRUE(mv::replace_file(d / "plain/savedata.ini", "fresh", error)) << error;
  EXPECT_EQ(ScratchDir::read(victim), "keep me");
  EXPECT_EQ(ScratchDir::read(d / "plain/savedata.ini"), "fresh");
  EXPECT_FALSE(fs::exists(d / "plain/.savedata.ini.marovant-a1b2c3"));
  EXPECT_TRUE(fs::exists(d / "plain/.savedata.ini.marovant-zzzzzz"));
  EXPECT_TRUE(fs::is_symlink(d / "plain/.savedata.ini.marovant-linked"));
  EXPECT_EQ(ScratchDir::read(d / "plain/savedata.ini.new"), "the player's");
  EXPECT_EQ(ScratchDir::read(d / "plain/savedata.ini.new-backup"), "the player's too");
  EXPECT_EQ(std::distance(fs::directory_iterator(d / "plain"), {}), 5) << "no temporary of this save is left";

  // A link that goes round in a circle: nothing is written, and it says why.
  fs::create_symlink("circle", d / "circle");
  EXPECT_FALSE(mv::replace_file(d / "circle", "x", error));
  EXPECT_EQ(error, "Too many levels of symbolic links");
  EXPECT_TRUE(fs::is_symlink(d / "circle"));
}

// One rule for all four of the game's folders: the XDG variable when it is an absolute
// path (a relative one is ignored, as the rules say), else the place under the home.
TEST(PlayerFiles, TheGamesFoldersFollowTheXdgRules) {
  struct Case {
    mv::UserDir kind;
    const char* variable;
    const char* under_home;
  };
  const Case cases[] = {{mv::UserDir::Config, "XDG_CONFIG_HOME", "/h/.config/marovant"},
                        {mv::UserDir::Data, "XDG_DATA_HOME", "/h/.local/share/marovant"},
                        {mv::UserDir::State, "XDG_STATE_HOME", "/h/.local/state/marovant"},
                        {mv::UserDir::Cache, "XDG_CACHE_HOME", "/h/.cache/marovant"}};
  const char* home = std::getenv("HOME");
  const std::string kept_home = home ? home : "";
  ::setenv("HOME", "/h", 1);
  for (const Case& c : cases) {
    const char* was = std::getenv(c.variable);
    const std::string kept = was ? was : "";
    ::setenv(c.variable, "/x", 1);
    EXPECT_EQ(mv::user_dir(c.kind), "/x/marovant") << c.variable;
    ::setenv(c.variable, "relative", 1);
    EXPECT_EQ(mv::user_dir(c.kind), c.under_home) << c.variable;
    ::unsetenv(c.variable);
    EXPECT_EQ(mv::user_dir(c.kind), c.under_home) << c.variable;
    if (was) ::setenv(c.variable, kept.c_str(), 1);
  }
  if (home) {
    ::setenv("HOME", kept_home.c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
}

TEST(PlayerFiles, BadBytesAreShownEscaped) {
  EXPECT_EQ(mv::escape_for_terminal("savedata.ini"), "savedata.ini");
  EXPECT_EQ(mv::escape_for_terminal("a\x1b[31mb\n\xff\\"), "a\\x1b[31mb\\x0a\\xff\\x5c");
}

}  // namespace
