// SPDX-License-Identifier: GPL-3.0-or-later
// The game binary's command line, input scripts and report.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "fixture.h"
#include "harness/cli.h"
#include "harness/report.h"
#include "harness/script.h"

using namespace mv;

namespace {

// Runs the built game as a child process and judges it by its exit code, output and files; the
// script parser, the report and the frame summary are also called directly. Child runs go through
// run(), which returns a Result once the process has ended. Reports are compared as text up to
// their "timing" key, because times vary between runs while the rest must agree for the same seed,
// settings and input. Scratch files carry the process id in their names, so that test processes
// running side by side keep apart.
struct Result {
  int code;
  std::string out;  // stdout and stderr together
  std::string stdout_only;
};

// The arguments are pasted into a shell command as they stand, so callers must quote whatever the
// shell would change. stdout comes through the pipe and stderr through a file, so out holds all of
// stdout followed by all of stderr, not the order in which they were written.
Result run(const std::string& args) {
  // Tells apart the error files of calls within one process; the process id does the same between
  // processes.
  static int calls = 0;
  const std::string err_file = ::testing::TempDir() + "/marovant_cli_err_" + std::to_string(getpid()) + "_" +
                               std::to_string(calls++) + ".txt";
  const std::string cmd = std::string(MAROVANT_BINARY) + " " + args + " 2>" + err_file;
  Result r{0, "", ""};
  std::FILE* p = popen(cmd.c_str(), "r");
  std::array<char, 4096> buf{};
  // The pipe is read to its end before pclose, so a child with a long report is not held up by a
  // full pipe or cut short.
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.stdout_only.append(buf.data(), n);
  const int status = pclose(p);
  // A process that did not exit normally has no exit code; -1 stands in for it and matches no code
  // that a test expects.
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // Opened only after pclose, when the child has finished writing to it.
  std::ifstream e(err_file);
  r.out = r.stdout_only + std::string(std::istreambuf_iterator<char>(e), {});
  std::remove(err_file.c_str());
  return r;
}

std::string write_file(const std::string& name, const std::string& text) {
  const std::string path = ::testing::TempDir() + "/" + std::to_string(getpid()) + "_" + name;
  // The stream is a temporary, destroyed at the end of this statement, so the text is flushed and
  // the file closed before a child process is given the path.
  std::ofstream(path) << text;
  return path;
}

TEST(CommandLine, BadArgumentsNameThemselvesAndExit2) {
  struct Case {
    std::string args, names;
  };
  const Case cases[] = {
      {"--bogus", "--bogus"},
      {"--seed", "--seed"},
      {"--seed abc", "abc"},
      {"--frames 0", "--frames"},
      {"--frames -5", "-5"},
      {"--size 12x", "12x"},
      {"--size 100000x200", "100000x200"},
      {"--screenshot 10", "10"},
      {"--screenshot x:file.png", "x:file.png"},
      {"--dump oCarrier", "--report"},
      {"--headless --room rNowhere", "rNowhere"},
      {"--headless --report --dump oNoSuchKind", "no kind or group named oNoSuchKind"},
      {"--frames 3 --screenshot 5:late.png", "frame 5 comes after --frames 3"},
      {"--seed '1\x1b[2J'", "not a whole number: 1\\x1b[2J"},  // escaped, not sent to the terminal
      {"--seed=abc", "--seed: not a whole number: abc"},
      {"--report=yes", "--report takes no value (see marovant --help)"},
      {"--headless -- extra", "unexpected argument: extra (see marovant --help)"},
      {"stray", "unexpected argument: stray"},
  };
  for (const Case& c : cases) {
    const Result r = run(c.args);
    EXPECT_EQ(r.code, 2) << c.args;
    const std::string first_line = r.out.substr(0, r.out.find('\n'));
    EXPECT_NE(first_line.find(c.names), std::string::npos) << c.args << " -> " << first_line;
    // Every mistake is one line; an unknown option points at --help rather than print it.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << c.args << " -> " << r.out;
    EXPECT_EQ(r.out.find("usage: marovant"), std::string::npos) << c.args;
  }
  EXPECT_NE(run("--bogus").out.find("unknown option: --bogus (see marovant --help)"), std::string::npos);
  // `--option=value` as well as `--option value`, and `--` at the end of the options.
  for (const char* ok :
       {"--headless --seed=7 --frames=2 --report", "--headless --seed 7 --frames 2 --report --"}) {
    const Result r = run(ok);
    EXPECT_EQ(r.code, 0) << ok << "\n" << r.out;
    EXPECT_NE(r.stdout_only.find("\"frame\": 2"), std::string::npos) << ok;
  }
  EXPECT_EQ(run("--help").code, 0);
  EXPECT_NE(run("--version").out.find("marovant"), std::string::npos);
}

// The monkey presses every button of the options screen, yet the settings file it was
// given is never written; it plays on the settings in the file all the same, and stays
// in the room it was started in.
TEST(CommandLine, TheMonkeyNeverSavesTheSettingsItWasGivenAndKeepsToItsRoom) {
  const std::string text = "[save1]\ndifficulty=\"Hard\"\nsound=\"OFF\"\n";
  const std::string settings = write_file("monkey_settings.ini", text);
  const Result r =
      run("--headless --seed 3 --room rOptions --monkey --frames 6000 --settings " + settings + " --report");
  // A run that failed at the start would leave the settings file untouched too, so the comparison
  // below counts only after a successful one.
  ASSERT_EQ(r.code, 0) << r.out;
  std::ifstream in(settings, std::ios::binary);
  // Compared byte for byte, so saving the same settings again in another layout would fail as
  // well.
  const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(after, text);
  EXPECT_NE(r.stdout_only.find("\"room\": \"rOptions\""), std::string::npos);
  EXPECT_NE(r.stdout_only.find("\"created\": {"), std::string::npos);
}

TEST(CommandLine, BadInputScriptsStopTheRunBeforeItStarts) {
  struct Case {
    std::string text, says;
  };
  const Case cases[] = {
      {"10 press A\n20 jump A\n", "line 2: unknown event"},
      {"# fine\n\nx press A\n", "line 3: expected a frame number"},
      {"0 press A\n", "line 1: expected a frame number"},
      {"5 press Shift\n", "line 1: unknown key 'Shift'"},
      {"5 press\n", "line 1: press takes one key"},
      {"5 tap 10\n", "line 1: tap takes X Y"},
      {"5 touch 10 20 0\n", "line 1: expected a frame count"},
      {"5 tap ten 20\n", "line 1: expected numbers"},
      {std::string("5 press A\n6 \x01\x02\xff tap\n"), "line 2:"},
  };
  int i = 0;
  for (const Case& c : cases) {
    const std::string path = write_file("bad_script_" + std::to_string(i++) + ".txt", c.text);
    const Result r = run("--headless --frames 5 --input " + path);
    EXPECT_EQ(r.code, 2) << c.text;
    EXPECT_EQ(r.out.rfind("marovant: input " + path + " " + c.says, 0), 0u) << r.out;
  }
  // A file that cannot be opened has no line to blame, so a colon follows the path directly.
  const Result missing = run("--headless --input /nonexistent/script.txt");
  EXPECT_EQ(missing.code, 2);
  EXPECT_EQ(missing.out.rfind("marovant: input /nonexistent/script.txt: ", 0), 0u) << missing.out;
}

TEST(CommandLine, ScriptsParseEveryEventAndSortByFrame) {
  std::string error;
  const auto ev =
      parse_script("30 release W # let go\n10 press W\n12 tap 400 225.5\n  15 touch 10 20 30\n", error);
  ASSERT_TRUE(ev) << error;
  ASSERT_EQ(ev->size(), 4u);
  EXPECT_EQ((*ev)[0].frame, 10u);
  EXPECT_EQ((*ev)[0].key, Key::W);
  EXPECT_EQ((*ev)[1].type, ScriptEvent::Type::Tap);
  EXPECT_DOUBLE_EQ((*ev)[1].y, 225.5);
  EXPECT_EQ((*ev)[2].hold, 30u);
  EXPECT_EQ((*ev)[3].type, ScriptEvent::Type::Release);
  for (const char* k : {"A", "Z", "0", "9", "Space", "F1", "F12", "PageUp", "Backspace", "Escape", "Enter"})
    EXPECT_TRUE(parse_script(std::string("1 press ") + k + "\n", error)) << k;
  // The steps of a pause come before the frame they stand before, in their order.
  const auto paused = parse_script("501 press W\n500+7 press S\n500+2 press Escape\n", error);
  ASSERT_TRUE(paused) << error;
  EXPECT_EQ((*paused)[0].step, 2u);
  EXPECT_EQ((*paused)[1].step, 7u);
  EXPECT_EQ((*paused)[2].step, 0u);
  for (const char* bad : {"500+0 press W", "500+ press W", "+3 press W", "500+x press W"}) {
    EXPECT_FALSE(parse_script(std::string(bad) + "\n", error)) << bad;
    EXPECT_EQ(error.rfind("line 1: ", 0), 0u) << error;
  }
}

// A battle paused and resumed from a script plays on as the same script without the
// pause; recorded, the pause replays; a pause nothing resumes ends the run, saying so.
TEST(CommandLine, APausedScriptPlaysTheSameBattleAndRecordsItsPause) {
  const std::string plain = "61 tap 400 225\n70 press W\n90 press D\n";
  const std::string with_pause = plain +
                                 "200 press Escape\n201+1 release Escape\n201+5 press S\n201+6 release S\n"
                                 "201+9 press Escape\n201+10 release Escape\n";
  const std::string a_file = write_file("pause_plain.txt", plain);
  const std::string b_file = write_file("pause_paused.txt", with_pause);
  const std::string rec = ::testing::TempDir() + "/" + std::to_string(getpid()) + "_paused.txt";
  const std::string common =
      "--headless --seed 9 --room rMapSmall --frames 400 --settings /nonexistent/s.ini ";
  const Result a = run(common + "--input " + a_file + " --report");
  const Result b = run(common + "--input " + b_file + " --record " + rec + " --report");
  ASSERT_EQ(a.code, 0) << a.out;
  ASSERT_EQ(b.code, 0) << b.out;
  auto strip = [](const std::string& s) { return s.substr(0, s.find("\"timing\"")); };
  EXPECT_EQ(strip(a.stdout_only), strip(b.stdout_only));
  std::ifstream rec_in(rec);
  const std::string recorded((std::istreambuf_iterator<char>(rec_in)), {});
  EXPECT_NE(recorded.find("201+9 press Escape"), std::string::npos) << recorded;
  const Result c = run(common + "--input " + rec + " --report");
  EXPECT_EQ(strip(a.stdout_only), strip(c.stdout_only));
  const Result stuck = run(common + "--input " + write_file("pause_stuck.txt", plain + "200 press Escape\n"));
  EXPECT_EQ(stuck.code, 1);
  EXPECT_NE(stuck.out.find("marovant: the battle stands paused before frame 201"), std::string::npos)
      << stuck.out;
}

TEST(CommandLine, ReportHasItsFieldsAndRecordingReplaysTheSameRun) {
  const std::string script =
      write_file("run_script.txt", "5 press W\n40 release W\n50 tap 400 225\n60 touch 20 400 30\n");
  const std::string rec = ::testing::TempDir() + "/" + std::to_string(getpid()) + "_recorded.txt";
  const Result a = run("--headless --seed 42 --room rMapSmall --frames 120 --input " + script + " --record " +
                       rec + " --settings /nonexistent/savedata.ini --report");
  ASSERT_EQ(a.code, 0) << a.out;
  for (const char* key :
       {"\"frame\": 120", "\"room\": \"rMapSmall\"", "\"seed\": 42", "\"globals\"", "\"counts\"",
        "\"switched_off\"", "\"views\"", "\"dump\"", "\"timing\"", "\"first_frame_ms\""})
    EXPECT_NE(a.stdout_only.find(key), std::string::npos) << key;
  // Same seed, settings and script: the same report, timing aside.
  const Result b = run("--headless --seed 42 --room rMapSmall --frames 120 --input " + script +
                       " --settings /nonexistent/savedata.ini --report");
  auto strip = [](const std::string& s) { return s.substr(0, s.find("\"timing\"")); };
  // Only the first run was recording, so equal reports also show that recording does not disturb
  // the game.
  EXPECT_EQ(strip(a.stdout_only), strip(b.stdout_only));
  // The recording replays as a script.
  std::string error;
  // Parsed here first, so that a recording which cannot be read fails with the parser's own
  // message and not as a mere difference between reports.
  auto recorded = load_script(rec, error);
  ASSERT_TRUE(recorded) << error;
  const Result c = run("--headless --seed 42 --room rMapSmall --frames 120 --input " + rec +
                       " --settings /nonexistent/savedata.ini --report");
  EXPECT_EQ(strip(a.stdout_only), strip(c.stdout_only));
}

// Determinism of a world full of chance: same seed and input, same report.
const KindRef kDrifter{"hDrifter"};
const Field fRolls{"rolls"};

// Chance is drawn at creation, on the timer and on contact, all from the world's one generator.
// One draw more or less shifts those after it, so any disorder spreads into the positions, counts
// and rolls of the report.
std::string chancy_report(std::uint64_t seed) {
  mvtest::TestWorld t;
  t.reg.kind(kDrifter)
      .sprite(mvtest::sBox)
      .on_create([](World& w, Instance& self) {
        self.direction = static_cast<double>(w.random().irandom(0, 359));
        self.speed = w.random().real(0.5, 2);
        w.set_timer(self, 0, static_cast<int>(w.random().irandom(1, 30)));
      })
      .on_timer(0,
                [](World& w, Instance& self) {
                  self[fRolls] += 1;
                  // The newcomer runs its own creation hook, which draws three more numbers and
                  // sets its timer, so the crowd can go on growing.
                  if (w.random().one_in(3)) w.spawn(kDrifter, self.x, self.y);
                  // The handler must set the timer again or it would not go off a second time. The
                  // lowest draw is 1, because 0 would stop it.
                  w.set_timer(self, 0, static_cast<int>(w.random().irandom(1, 30)));
                })
      .on_key_pressed([](World&, Instance& self, Key k) {
        if (k == Key::Space) self.direction += 90;
      })
      .on_contact(kDrifter, [](World& w, Instance& self, Instance&) {
        if (w.random().one_in(50)) w.remove(self);
      });
  World& w = t.start(seed);
  // All twenty start on one spot, so they overlap from the beginning and the contact handler has
  // work to do.
  for (int i = 0; i < 20; ++i) w.spawn(kDrifter, 1000, 1000);
  ScriptPlayer player(
      {{ScriptEvent::Type::Press, 30, Key::Space}, {ScriptEvent::Type::Release, 31, Key::Space}});
  for (int f = 1; f <= 300; ++f) {
    // Input for a frame goes in before that frame's step. Space is pressed at 30 and released at
    // 31, so it is down for one step only.
    player.apply(static_cast<std::uint64_t>(f), w);
    w.step();
  }
  std::string r = make_report(w, {"hDrifter"}, {});
  return r.substr(0, r.find("\"timing\""));
}

TEST(Report, SameSeedSameReportAndAnotherSeedAnother) {
  const std::string a = chancy_report(5);
  EXPECT_EQ(a, chancy_report(5));
  // Without this, a report that ignored chance altogether would pass the check above.
  EXPECT_NE(a, chancy_report(6));
  EXPECT_NE(a.find("\"rolls\""), std::string::npos);
  EXPECT_NE(a.find("\"timers\": {\"0\":"), std::string::npos);
}

// What came into being counts spawns and conversions alike, and survives a change of
// room that removes every instance; the outcomes are listed in the order they came.
TEST(Report, CountsWhatCameIntoBeingOverTheRunAndListsTheOutcomes) {
  const KindRef kWreck{"hDrifterWreck"};
  mvtest::TestWorld t;
  t.reg.kind(kDrifter).sprite(mvtest::sBox);
  t.reg.kind(kWreck).sprite(mvtest::sBox);
  World& w = t.start();
  for (int i = 0; i < 3; ++i) w.spawn(kDrifter, 100, 100);
  w.convert(*w.first(kDrifter), kWreck);
  w.go_to_room("rOther");
  w.step();
  w.spawn(kDrifter, 10, 10);
  const std::string r =
      make_report(w, {}, {}, {{120, true, "rTest", "{\"flags_taken\": 2}"}, {900, false, "rOther", ""}});
  EXPECT_NE(r.find("\"created\": {\"hDrifter\": 4, \"hDrifterWreck\": 1}"), std::string::npos) << r;
  EXPECT_NE(r.find("\"outcomes\": [{\"frame\": 120, \"result\": \"won\", \"room\": \"rTest\", "
                   "\"results\": {\"flags_taken\": 2}}, "
                   "{\"frame\": 900, \"result\": \"lost\", \"room\": \"rOther\"}]"),
            std::string::npos)
      << r;
  EXPECT_NE(r.find("\"counts\": {\"hDrifter\": 1}"), std::string::npos) << r;
}

// Frames drawn are told apart by zoom and from those run undrawn; the first frame is in
// none, and notes that do not match the times leave the groups out.
TEST(Report, FramesDrawnAreGroupedByZoomAndThoseUndrawnApart) {
  // Frame by frame: 90 is the first and is left out, 10 and 12 are drawn at width 800, 40 at 2880,
  // 1 and 2 are undrawn, and 30 is drawn at width 0. The groups come out in order of width, not of
  // appearance.
  const std::vector<double> ms = {90, 10, 12, 40, 1, 2, 30};
  const std::vector<FrameNote> notes = {{true, 800},  {true, 800},   {true, 800}, {true, 2880},
                                        {false, 800}, {false, 2880}, {true, 0}};
  const Timing t = summarise_frames(ms, notes);
  EXPECT_EQ(t.first_frame_ms, 90);
  EXPECT_EQ(t.frame_ms_max, 40) << "the whole run's figures stay as they were";
  ASSERT_EQ(t.drawn_by_zoom.size(), 3u);
  EXPECT_EQ(t.drawn_by_zoom[0].width, 0);
  EXPECT_EQ(t.drawn_by_zoom[1].width, 800);
  EXPECT_EQ(t.drawn_by_zoom[1].frames, 2u) << "the first frame left out";
  // With an even number of frames the median is the upper of the middle two: 12 for 10 and 12, not
  // 11.
  EXPECT_EQ(t.drawn_by_zoom[1].median, 12);
  EXPECT_EQ(t.drawn_by_zoom[1].max, 12);
  EXPECT_EQ(t.drawn_by_zoom[2].p99, 40);
  EXPECT_EQ(t.undrawn.frames, 2u);
  EXPECT_EQ(t.undrawn.max, 2);
  // Seven times with no notes do not match, so no groups are made; with no frames at all the
  // summary must still return, with zero counts.
  EXPECT_TRUE(summarise_frames(ms, {}).drawn_by_zoom.empty());
  EXPECT_EQ(summarise_frames({}, {}).undrawn.frames, 0u);
  mvtest::TestWorld w;
  const std::string r = make_report(w.start(), {}, t);
  EXPECT_NE(r.find("\"drawn_by_zoom\": [{\"view_w\": 0, \"frames\": 1, \"median\": 30.0000"),
            std::string::npos)
      << r;
  EXPECT_NE(r.find("\"undrawn\": {\"frames\": 2, \"median\": 2.0000, \"p99\": 2.0000, \"max\": 2.0000}"),
            std::string::npos)
      << r;
}

TEST(Report, NumbersThatAreNotFiniteBecomeNull) {
  EXPECT_EQ(json_number(std::nan("")), "null");
  EXPECT_EQ(json_number(1.0 / 0.0), "null");
  EXPECT_EQ(json_number(600), "600");
  EXPECT_EQ(json_string("a\"b\n"), "\"a\\\"b\\n\"");
  // Any bytes at all (a folder's name) give a valid string: UTF-8 as it is, other bytes
  // as the text \xNN.
  struct Case {
    std::string bytes, json;
  };
  const Case cases[] = {
      {"caf\xc3\xa9", "\"caf\xc3\xa9\""},  // well-formed: kept
      {"bad\xff"
       "dir",
       "\"bad\\\\xffdir\""},                          // a lone byte
      {"\xc3", "\"\\\\xc3\""},                        // cut short at the end
      {"\xe0\x80\x80", "\"\\\\xe0\\\\x80\\\\x80\""},  // overlong
      {"\xed\xa0\x80", "\"\\\\xed\\\\xa0\\\\x80\""},  // a surrogate
      {"\xf0\x9f\x9a\xa2", "\"\xf0\x9f\x9a\xa2\""},   // a ship, four bytes
  };
  for (const Case& c : cases) EXPECT_EQ(json_string(c.bytes), c.json) << c.json;
}

}  // namespace

namespace {

TEST(CommandLine, DrawingFramesChangesNothingInTheBattle) {
  if (!MAROVANT_HAS_DESKTOP) GTEST_SKIP() << "a build without SDL draws no screenshots";
  const std::string settings =
      write_file("draw_settings.ini", "[save1]\nmapsize=\"Small\"\nislands=\"Few\"\n");
  // The three screenshots share one path, each overwriting the last: what matters is that frames
  // are drawn, not the pictures.
  const std::string shot = ::testing::TempDir() + "/" + std::to_string(getpid()) + "_shot.png";
  auto strip = [](const std::string& s) { return s.substr(0, s.find("\"timing\"")); };
  const std::string common =
      "--headless --seed 5 --autopilot --frames 1500 --settings " + settings + " --report";
  const Result plain = run(common);
  const Result drawn =
      run(common + " --screenshot 400:" + shot + " --screenshot 900:" + shot + " --screenshot 1300:" + shot);
  // Two runs that failed in the same way would have equal output, so both must succeed before they
  // are compared.
  ASSERT_EQ(plain.code, 0) << plain.out;
  ASSERT_EQ(drawn.code, 0) << drawn.out;
  // Drawing must therefore neither change the world nor take a number from its random generator.
  EXPECT_EQ(strip(plain.stdout_only), strip(drawn.stdout_only));
  std::remove(shot.c_str());
}

}  // namespace
