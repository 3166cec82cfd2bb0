// SPDX-License-Identifier: GPL-3.0-or-later
// The random draws, the INI files and the touch regions.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "fixture.h"
#include "runtime/ini.h"
#include "scratch_dir.h"

using namespace mv;

namespace {

// A name made at compile time is interned when first used or copied, and is the same
// name as one made at run time; one made at run time from a passing string keeps
// nothing of it.
constinit const KindRef kLateName{"hNamedAtCompileTime"};

TEST(Names, MadeAtCompileTimeOrAtRunTimeTheyAreTheSameName) {
  const KindRef copy = kLateName;  // a table's copy, made before any other use
  EXPECT_NE(copy.id(), 0);
  EXPECT_EQ(copy, kLateName);
  EXPECT_EQ(copy.id(), kLateName.id());
  std::string text = "hNamedAtCompileTime";
  const KindRef at_run_time{text};
  text.assign(text.size(), 'x');  // the string it was made from changes
  EXPECT_EQ(at_run_time, kLateName);
  EXPECT_EQ(at_run_time.name(), "hNamedAtCompileTime");
  EXPECT_FALSE(KindRef{});
  EXPECT_NE(KindRef{"hAnotherName"}, kLateName);
}

TEST(Random, DrawsStayInTheirBoundsAndReachBothEnds) {
  Random r(11);
  std::set<std::int64_t> ints;
  bool saw_low = false;
  double lo = 1e9, hi = -1e9;
  int chances = 0;
  std::map<int, int> picks;
  for (int i = 0; i < 20000; ++i) {
    const auto v = r.irandom(1, 30);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 30);
    ints.insert(v);
    EXPECT_EQ(r.irandom(5, 5), 5);
    EXPECT_GE(r.irandom(3, -3), -3);  // ends in either order
    const double d = r.real(2.0, 3.0);
    ASSERT_GE(d, 2.0);
    ASSERT_LT(d, 3.0);
    lo = std::min(lo, d);
    hi = std::max(hi, d);
    saw_low |= r.real(0, 1) < 0.01;
    chances += r.one_in(4);
    EXPECT_TRUE(r.one_in(1));
    picks[r.pick({1, 2, 2})]++;
  }
  EXPECT_EQ(ints.size(), 30u);
  EXPECT_LT(lo, 2.01);
  EXPECT_GT(hi, 2.99);
  EXPECT_TRUE(saw_low);
  EXPECT_NEAR(chances / 20000.0, 0.25, 0.02);
  // A value listed twice is twice as likely.
  EXPECT_NEAR(static_cast<double>(picks[2]) / picks[1], 2.0, 0.15);
}

// The game's odds are "1 in N": exactly one uniform integer in [0, N - 1], so that the
// same N always means the same chance and takes the same place in the sequence.
TEST(Random, OneInNIsOneDrawBelowNComingOutZero) {
  for (const std::int64_t n : {-5, 0, 1, 2, 4, 32, 37}) {
    Random a(99), b(99);
    const std::int64_t top = std::max<std::int64_t>(n, 1) - 1;
    int trues = 0;
    for (int i = 0; i < 2000; ++i) {
      const bool got = a.one_in(n);
      ASSERT_EQ(got, b.irandom(0, top) == 0) << "n " << n << " draw " << i;
      trues += got;
    }
    EXPECT_EQ(a.next(), b.next()) << "n " << n;
    if (n <= 1) {
      EXPECT_EQ(trues, 2000) << "n " << n;
    }
  }
}

TEST(Random, SameSeedSameDrawsAndAFixedSeedSurvivesRandomize) {
  Random a(42), b(42);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.next(), b.next());
  Random c;
  c.fix_seed(42);
  c.next();
  c.randomize();  // the title's reseed keeps the fixed seed
  Random d(42);
  EXPECT_EQ(c.next(), d.next());
}

TEST(Ini, RoundTripMissingKeysAndGarbage) {
  const std::string path = ::testing::TempDir() + "/marovant_ini_test.ini";
  Ini ini;
  ini.set("save1", "difficulty", "EXTREME!");
  ini.set("save1", "odd", "say \"hi\" = 1");
  ini.set_real("save1", "guialpha", 0.3);
  ini.set_real("save1", "press0", 6);
  std::string err;
  ASSERT_TRUE(ini.save(path, &err)) << err;
  const Ini back = Ini::load(path);
  EXPECT_EQ(back.get_text("save1", "difficulty", ""), "EXTREME!");
  EXPECT_EQ(back.get_text("save1", "odd", ""), "say \"hi\" = 1");
  EXPECT_DOUBLE_EQ(back.get_real("save1", "guialpha", 0), 0.3);
  EXPECT_EQ(back.get_text("save1", "press0", ""), "6");
  EXPECT_EQ(back.get_text("save1", "missing", "dflt"), "dflt");
  EXPECT_EQ(back.get_text("other", "difficulty", "dflt"), "dflt");
  EXPECT_EQ(back.get_real("save1", "difficulty", 7.5), 7.5);  // not a number

  // Garbage of every kind reads as nothing, never as a crash.
  const std::string cases[] = {"",
                               "\x00\x01\x02\xff\xfe",
                               "[save1",
                               "[save1]\nnovalue\n=5\n",
                               "key=1\n[save1]\n",
                               std::string(5000, '['),
                               "[save1]\nguialpha=nan\nx=inf\n"};
  for (const std::string& text : cases) {
    const Ini g = Ini::parse(text);
    EXPECT_EQ(g.get_real("save1", "guialpha", 0.5), 0.5);
    EXPECT_FALSE(g.has("save1", "key"));
  }
  // A missing file: nothing, with a reason.
  std::string why;
  const Ini none = Ini::load(path + ".absent", &why);
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(none.has("save1", "difficulty"));
  // A save into a folder that doesn't exist fails and says so.
  EXPECT_FALSE(ini.save("/nonexistent-dir/x.ini", &why));
  std::remove(path.c_str());
}

// A save changes only the keys the game sets: every line it does not read (comments,
// blank lines, lines before the first section or under a header left unclosed, lines
// with a NUL) is written back where it stood, and reading those lines still finds nothing.
TEST(Ini, KeepsEveryLineItDoesNotOwn) {
  using namespace std::string_literals;
  struct Case {
    const char* what;
    std::string text;   // the file as the player left it
    std::string after;  // written back after save1.sound is set to OFF
  };
  const Case cases[] = {
      {"comments and blank lines", "# mine\n[save1]\n; volume\nsound=\"ON\"\n\n[extras]\ncaptions=\"ON\"\n",
       "# mine\n[save1]\n; volume\nsound=\"OFF\"\n\n[extras]\ncaptions=\"ON\"\n"},
      {"keys before any section", "loose=1\n[save1]\nsound=ON\n", "loose=1\n[save1]\nsound=\"OFF\"\n"},
      {"an unclosed header", "[save1]\nsound=ON\n[notes\ntodo=buy\n",
       "[save1]\nsound=\"OFF\"\n[notes\ntodo=buy\n"},
      {"a NUL in a line", "[save1]\nso\0nd=1\nsound=ON\n"s, "[save1]\nso\0nd=1\nsound=\"OFF\"\n"s},
      {"a key new to the section", "[save1]\nx=1\n# end\n", "[save1]\nx=\"1\"\nsound=\"OFF\"\n# end\n"},
      {"a key given twice", "[save1]\nsound=ON\nsound=OFF\nx=2\n", "[save1]\nsound=\"OFF\"\nx=\"2\"\n"},
      {"no section yet", "# only a comment", "# only a comment\n[save1]\nsound=\"OFF\"\n"},
      {"a comment after a value", "[save1]\nsound=ON   # loud\nx=\"a #b\" ; mine\n",
       "[save1]\nsound=\"OFF\"   # loud\nx=\"a #b\" ; mine\n"},
  };
  for (const Case& c : cases) {
    Ini ini = Ini::parse(c.text);
    EXPECT_FALSE(ini.has("notes", "todo")) << c.what;
    EXPECT_FALSE(ini.has("save1", "loose")) << c.what;
    ini.set("save1", "sound", "OFF");
    EXPECT_EQ(ini.to_text(), c.after) << c.what;
    EXPECT_EQ(Ini::parse(ini.to_text()).to_text(), c.after) << c.what << ": a second round";
  }
  EXPECT_EQ(Ini::parse("[save1]\nsound=ON\nsound=OFF\n").get_text("save1", "sound", ""), "OFF");
  // What a comment after a value leaves: the value alone; a # within a word or quotes stays.
  const Ini noted = Ini::parse("[extras]\ncaptions=OFF    # no captions\na=b#c\nq=\"x #y\"  # z\n");
  EXPECT_EQ(noted.get_text("extras", "captions", ""), "OFF");
  EXPECT_EQ(noted.get_text("extras", "a", ""), "b#c");
  EXPECT_EQ(noted.get_text("extras", "q", ""), "x #y");
}

TEST(Ini, AFailedSaveLeavesTheOldFileWhole) {
  const std::string dir = ::testing::TempDir() + "/marovant_ini_ro";
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/savedata.ini";
  Ini a;
  a.set("save1", "sound", "OFF");
  ASSERT_TRUE(a.save(path));
  // The disk is full: the save must fail cleanly, leaving no temporary behind.
  Ini b;
  b.set("save1", "sound", "ON");
  {
    const mvtest::WriteLimit full_disk(8);
    EXPECT_FALSE(b.save(path));
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
  EXPECT_EQ(Ini::load(path).get_text("save1", "sound", ""), "OFF");
  std::filesystem::remove_all(dir);
}

TEST(Input, TouchRegionsActAsTheirKeys) {
  mvtest::TestWorld t;
  World& w = t.start();
  Input& in = w.input();
  in.add_virtual_key(Rect::xywh(0, 350, 64, 64), Key::A);
  in.add_virtual_key(Rect::xywh(700, 350, 64, 64), Key::W);
  const int d = in.add_virtual_key(Rect::xywh(100, 350, 64, 64), Key::D);

  // The mouse held inside a region: down, pressed once, released when lifted.
  in.pointer_down(0, {30, 380}, {});
  w.step();
  EXPECT_TRUE(in.down(Key::A));
  EXPECT_TRUE(in.pressed(Key::A));
  w.step();
  EXPECT_TRUE(in.down(Key::A));
  EXPECT_FALSE(in.pressed(Key::A));
  in.pointer_up(0);
  w.step();
  EXPECT_FALSE(in.down(Key::A));
  EXPECT_TRUE(in.released(Key::A));

  // Two fingers hold two keys at once; one lifting leaves the other held.
  in.pointer_down(1, {720, 380}, {});
  in.pointer_down(2, {120, 380}, {});
  w.step();
  EXPECT_TRUE(in.down(Key::W));
  EXPECT_TRUE(in.down(Key::D));
  in.pointer_up(2);
  w.step();
  EXPECT_TRUE(in.down(Key::W));
  EXPECT_FALSE(in.down(Key::D));
  // A finger sliding off its region lets the key go.
  in.pointer_move(1, {400, 200}, {});
  w.step();
  EXPECT_FALSE(in.down(Key::W));
  in.pointer_up(1);

  // A tap that lifts before any frame still holds its key for one frame.
  in.pointer_down(3, {120, 380}, {});
  in.pointer_up(3);
  w.step();
  EXPECT_TRUE(in.pressed(Key::D));
  w.step();
  EXPECT_FALSE(in.down(Key::D));
  // A deleted region presses nothing.
  in.delete_virtual_key(d);
  in.pointer_down(4, {120, 380}, {});
  w.step();
  EXPECT_FALSE(in.down(Key::D));
  // The keyboard: a key tapped between two frames is seen once.
  in.set_key(Key::Q, true);
  in.set_key(Key::Q, false);
  w.step();
  EXPECT_TRUE(in.pressed(Key::Q));
  w.step();
  EXPECT_FALSE(in.down(Key::Q));
}

// The GUI layer fills the window: 450 high on a wide window, 800 wide on a tall one,
// and what is anchored to an edge moves with it.
// More fingers down than any screen reports (twenty) are not taken, so a flood of
// touches costs no more than twenty held; one lifting makes room for the next.
TEST(Input, TwentyFingersAtMost) {
  mvtest::TestWorld t;
  World& w = t.start();
  Input& in = w.input();
  in.add_virtual_key(Rect::xywh(0, 350, 64, 64), Key::A);
  for (int id = 0; id < 30; ++id) in.pointer_down(id, {500, 100}, {});
  EXPECT_EQ(in.pointers().size(), Input::kMostPointers);
  in.pointer_down(30, {30, 380}, {});  // the key's region, with every finger in use
  w.step();
  EXPECT_FALSE(in.down(Key::A));
  in.pointer_up(3);
  in.pointer_down(31, {30, 380}, {});
  w.step();
  EXPECT_TRUE(in.down(Key::A));
  EXPECT_EQ(in.pointers().size(), Input::kMostPointers);
}

TEST(Input, GuiLayerFillsTheWindowAndAnchorsFollowItsEdges) {
  struct Case {
    int w, h;
    double scale, gui_w, gui_h;
  };
  const Case cases[] = {{1280, 720, 1.6, 800, 450},
                        {844, 390, 390.0 / 450, 844 / (390.0 / 450), 450},
                        {1024, 768, 1.28, 800, 600},
                        {720, 1280, 0.9, 800, 1280 / 0.9}};
  for (const Case& c : cases) {
    ScreenLayout l{c.w, c.h};
    EXPECT_DOUBLE_EQ(l.scale(), c.scale) << c.w << "x" << c.h;
    EXPECT_NEAR(l.gui_width(), c.gui_w, 1e-9);
    EXPECT_NEAR(l.gui_height(), c.gui_h, 1e-9);
    // The window's corners are the layer's corners.
    const Point far = l.window_to_gui(c.w, c.h);
    EXPECT_NEAR(far.x, c.gui_w, 1e-9);
    EXPECT_NEAR(far.y, c.gui_h, 1e-9);
    const Point g = l.window_to_gui(l.gui_to_window(123, 45).x, l.gui_to_window(123, 45).y);
    EXPECT_NEAR(g.x, 123, 1e-9);
    EXPECT_NEAR(g.y, 45, 1e-9);
    // A button 48 units in from the bottom-right corner stays 48 units in; the centre
    // stays the centre; the top-left stays put.
    const Point br = l.place(Point{752, 402}, Anchor::BottomRight);
    EXPECT_NEAR(br.x, c.gui_w - 48, 1e-9);
    EXPECT_NEAR(br.y, c.gui_h - 48, 1e-9);
    const Point mid = l.place(Point{400, 225}, Anchor::Centre);
    EXPECT_NEAR(mid.x, c.gui_w / 2, 1e-9);
    EXPECT_NEAR(mid.y, c.gui_h / 2, 1e-9);
    const Point tl = l.place(Point{10, 20}, Anchor::TopLeft);
    EXPECT_EQ(tl.x, 10);
    EXPECT_EQ(tl.y, 20);
  }
}

// A touch region anchored to the bottom-right corner answers where that corner is,
// also after the window changes shape.
TEST(Input, TouchRegionsFollowTheirAnchorAsTheLayerChanges) {
  Input in;
  in.add_virtual_key(Rect::xywh(688, 354, 64, 64), Key::Space, Anchor::BottomRight);
  in.add_virtual_key(Rect::xywh(32, 354, 64, 64), Key::L, Anchor::BottomLeft);
  in.set_gui_size(1000, 450);
  in.pointer_down(1, {888 + 32, 354 + 32}, {});
  in.begin_frame();
  EXPECT_TRUE(in.down(Key::Space));
  in.pointer_up(1);
  in.set_gui_size(800, 700);
  in.pointer_down(2, {688 + 32, 354 + 32}, {});  // where it was at 16:9
  in.pointer_down(3, {32 + 32, 604 + 32}, {});
  in.begin_frame();
  EXPECT_FALSE(in.down(Key::Space));
  EXPECT_TRUE(in.down(Key::L));
}

}  // namespace
