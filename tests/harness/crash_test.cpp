// SPDX-License-Identifier: GPL-3.0-or-later
// The crash report: a game that crashes on purpose writes it in the player's state
// folder, says where, and still dies of its signal; a symlink planted there is refused.
#include "harness/crash.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "marovant_version.h"

namespace fs = std::filesystem;

namespace {

std::string scratch(const char* name) {
  const std::string d = ::testing::TempDir() + "/marovant_crash_" + std::to_string(getpid()) + "_" + name;
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}

std::string only_report(const std::string& dir) {
  std::string text;
  int n = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    std::ifstream in(e.path());
    text.assign(std::istreambuf_iterator<char>(in), {});
    ++n;
  }
  return n == 1 ? text : "(" + std::to_string(n) + " reports)";
}

}  // namespace

TEST(CrashReport, AFatalSignalWritesTheReportAndTheGameDiesOfIt) {
  // The crashing game runs in a fresh run of the test binary, which finds its folder
  // through the environment.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const char* given = std::getenv("MAROVANT_CRASH_TEST_STATE");
  const std::string state = given ? std::string(given) : scratch("state");
  setenv("MAROVANT_CRASH_TEST_STATE", state.c_str(), 1);
  for (int sig : {SIGSEGV, SIGABRT}) {
    SCOPED_TRACE(sig);
    const std::string dir = state + "/" + std::to_string(sig) + "/marovant";
    EXPECT_EXIT(
        {
          std::string error;
          if (!mv::crash::arm(dir, error)) std::exit(9);
          mv::crash::note(4242, 1234, "rMapMedium");
          raise(sig);
        },
        ::testing::KilledBySignal(sig),
        "marovant: crashed on signal [0-9]+; a report is in .*/marovant/crash-");
    const std::string report = only_report(dir);
    EXPECT_NE(report.find("Marovant crashed on signal " + std::to_string(sig)), std::string::npos) << report;
    EXPECT_NE(report.find("version: " MAROVANT_VERSION "\n"), std::string::npos) << report;
    EXPECT_NE(report.find("seed: 4242\n"), std::string::npos) << report;
    EXPECT_NE(report.find("frame: 1234\nroom: rMapMedium\n"), std::string::npos) << report;
    EXPECT_NE(report.find("backtrace:\n"), std::string::npos) << report;
    // The folder is the player's alone, and so is the report.
    EXPECT_EQ(fs::status(dir).permissions() & fs::perms::all, fs::perms::owner_all);
    for (const auto& e : fs::directory_iterator(dir))
      EXPECT_EQ(fs::status(e.path()).permissions() & fs::perms::all,
                fs::perms::owner_read | fs::perms::owner_write);
  }
  unsetenv("MAROVANT_CRASH_TEST_STATE");
  fs::remove_all(state);
}

// On a full disk (here a size limit of 64 bytes, short of a report) no cut file is left to
// be taken for a report.
TEST(CrashReport, AReportThatCannotBeWrittenWholeIsNotLeft) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const char* given = std::getenv("MAROVANT_CRASH_TEST_STATE");
  const std::string state = given ? std::string(given) : scratch("full");
  setenv("MAROVANT_CRASH_TEST_STATE", state.c_str(), 1);
  const std::string dir = state + "/marovant";
  EXPECT_EXIT(
      {
        std::string error;
        if (!mv::crash::arm(dir, error)) std::exit(9);
        signal(SIGXFSZ, SIG_IGN);
        rlimit small{};
        small.rlim_cur = small.rlim_max = 64;
        setrlimit(RLIMIT_FSIZE, &small);
        raise(SIGSEGV);
      },
      ::testing::KilledBySignal(SIGSEGV), "marovant: crashed on signal");
  EXPECT_EQ(only_report(dir), "(0 reports)");
  unsetenv("MAROVANT_CRASH_TEST_STATE");
  fs::remove_all(state);
}

TEST(CrashReport, ASymlinkPlantedForTheFolderIsRefused) {
  const std::string state = scratch("planted");
  const std::string elsewhere = state + "/elsewhere";
  fs::create_directories(elsewhere);
  fs::create_directory_symlink(elsewhere, state + "/marovant");
  std::string error;
  EXPECT_FALSE(mv::crash::arm(state + "/marovant", error));
  EXPECT_NE(error.find("symlink"), std::string::npos) << error;
  EXPECT_FALSE(mv::crash::arm("", error));  // no home at all: no reports, and the game plays on
  fs::remove_all(state);
}

TEST(CrashReport, TheFolderFollowsXdgStateHomeElseTheHome) {
  const char* old_state = std::getenv("XDG_STATE_HOME");
  const std::string keep = old_state ? old_state : "";
  setenv("XDG_STATE_HOME", "/tmp/st", 1);
  EXPECT_EQ(mv::crash::report_dir(), "/tmp/st/marovant");
  setenv("XDG_STATE_HOME", "relative/st", 1);  // not absolute: not to be used
  const char* home = std::getenv("HOME");
  if (home && *home) {
    EXPECT_EQ(mv::crash::report_dir(), std::string(home) + "/.local/state/marovant");
  }
  if (old_state) {
    setenv("XDG_STATE_HOME", keep.c_str(), 1);
  } else {
    unsetenv("XDG_STATE_HOME");
  }
}
