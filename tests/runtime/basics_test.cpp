// The random draws, the INI files and the touch regions.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "fixture.h"
#include "runtime/ini.h"
#include "scratch_dir.h"

using namespace mv;

namespace {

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

TEST(Input, GuiLayerFitsTheWindowWithMargins) {
  struct Case {
    int w, h;
    double scale, ox, oy;
  };
  const Case cases[] = {{1280, 720, 1.6, 0, 0}, {1000, 1000, 1.25, 0, 218.75}, {1600, 450, 1.0, 400, 0}};
  for (const Case& c : cases) {
    ScreenLayout l{c.w, c.h};
    EXPECT_DOUBLE_EQ(l.scale(), c.scale);
    EXPECT_DOUBLE_EQ(l.offset_x(), c.ox);
    EXPECT_DOUBLE_EQ(l.offset_y(), c.oy);
    const Point g = l.window_to_gui(l.gui_to_window(123, 45).x, l.gui_to_window(123, 45).y);
    EXPECT_NEAR(g.x, 123, 1e-9);
    EXPECT_NEAR(g.y, 45, 1e-9);
  }
  // A tap in the top margin of a square window lies above the GUI layer.
  ScreenLayout sq{1000, 1000};
  EXPECT_LT(sq.window_to_gui(500, 100).y, 0);
}

}  // namespace
