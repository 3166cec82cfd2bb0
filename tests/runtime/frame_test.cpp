// SPDX-License-Identifier: GPL-3.0-or-later
// The frame's phases, timers, spawning, removal and conversion.
#include <gtest/gtest.h>

#include <algorithm>

#include "fixture.h"

using namespace mv;
using mvtest::log;

namespace {

const KindRef kOrder{"tOrder"};
const KindRef kWall{"tWall"};
const Field fTicks{"ticks"};
const Field fHp{"hp"};

TEST(Frame, PhasesRunInTheirOrder) {
  mvtest::TestWorld t;
  t.reg.kind(kOrder)
      .sprite(mvtest::sBox)
      .on_create([](World& w, Instance& self) {
        w.set_timer(self, 0, 1);
        self.speed = 2;
      })
      .on_timer(0, [](World&, Instance&) { log().push_back("timer"); })
      .on_key_pressed([](World&, Instance&, Key k) {
        if (k == Key::A) log().push_back("key");
      })
      .on_frame([](World&, Instance& self) { log().push_back("frame x=" + std::to_string(int(self.x))); })
      .on_contact(kWall, [](World&, Instance& self, Instance&) {
        log().push_back("contact x=" + std::to_string(int(self.x)));
      });
  t.reg.kind(kWall).sprite(mvtest::sBox);
  World& w = t.start();
  w.spawn(kOrder, 100, 100);
  w.spawn(kWall, 140, 100);  // 40 apart: overlapping once the mover has moved 9 units
  w.input().set_key(Key::A, true);
  w.step();
  // Timer, keys, frame handler, then motion (x 100 -> 102), then the contact.
  EXPECT_EQ(log(), (std::vector<std::string>{"timer", "key", "frame x=100"}));
  log().clear();
  for (int i = 0; i < 4; ++i) w.step();
  EXPECT_EQ(log().back(), "contact x=110");
}

TEST(Frame, TimerReArmedInItsOwnHandlerKeepsFiring) {
  mvtest::TestWorld t;
  t.reg.kind(kOrder)
      .on_create([](World& w, Instance& self) { w.set_timer(self, 3, 5); })
      .on_timer(3, [](World& w, Instance& self) {
        self[fTicks] += 1;
        log().push_back(std::to_string(w.frame()));
        w.set_timer(self, 3, 5);
      });
  World& w = t.start();
  Instance* p = w.spawn(kOrder, 0, 0);
  for (int i = 0; i < 20; ++i) w.step();
  EXPECT_EQ(p->get(fTicks), 4);
  EXPECT_EQ(log(), (std::vector<std::string>{"5", "10", "15", "20"}));
  // All twelve timers exist and run independently.
  w.set_timer(*p, 11, 2);
  w.step();
  w.step();
  EXPECT_EQ(w.timer(*p, 11), 0);
}

const KindRef kCraft{"tCraft"};
const KindRef kMarines{"tMarines"};

TEST(Frame, ConvertKeepsFieldsAndTimersAndRunsTheNewCreate) {
  mvtest::TestWorld t;
  t.reg.kind(kCraft)
      .sprite(mvtest::sBox)
      .on_create([](World& w, Instance& self) {
        self[fHp] = 30;
        w.set_timer(self, 2, 10);
      })
      .on_frame([](World& w, Instance& self) {
        if (w.frame() == 3) {
          w.convert(self, kMarines);
          // The rest of the handler acts on the converted instance.
          log().push_back("after convert: " + self.kind.name());
          self[fTicks] = 99;
        }
      });
  t.reg.kind(kMarines)
      .on_create([](World&, Instance& self) {
        log().push_back("marines create, hp " + std::to_string(int(self.get(fHp))));
      })
      .on_frame([](World&, Instance&) { log().push_back("marines frame"); })
      .on_timer(
          2, [](World& w, Instance&) { log().push_back("marines timer at " + std::to_string(w.frame())); });
  World& w = t.start();
  Instance* p = w.spawn(kCraft, 50, 60);
  p->angle = 45;
  for (int i = 0; i < 3; ++i) w.step();
  EXPECT_EQ(p->kind, kMarines);
  EXPECT_EQ(p->get(fHp), 30);
  EXPECT_EQ(p->get(fTicks), 99);
  EXPECT_EQ(p->angle, 45);
  EXPECT_EQ(p->sprite, mvtest::sBox);
  EXPECT_EQ(w.count(kCraft), 0);
  EXPECT_EQ(w.count(kMarines), 1);
  // Converted in its own frame handler: the new kind's frame handler waits for the
  // next frame rather than running twice.
  EXPECT_EQ(log(), (std::vector<std::string>{"marines create, hp 30", "after convert: tMarines"}));
  // The craft's timer, set at frame 0 for 10 frames, fires on the marines.
  for (int i = 0; i < 7; ++i) w.step();
  EXPECT_NE(std::find(log().begin(), log().end(), "marines timer at 10"), log().end());
}

const KindRef kShot{"tShot"};
const KindRef kTarget{"tTarget"};

TEST(Frame, RemovedInsideAHandlerRunsNothingMoreAndIsFoundByNothing) {
  mvtest::TestWorld t;
  t.reg.kind(kShot).sprite(mvtest::sBox).on_frame([](World& w, Instance& self) {
    // Each shot removes every target; the second shot must find none.
    int found = 0;
    w.for_each(kTarget, [&](Instance& other) {
      ++found;
      w.remove(other);
    });
    log().push_back("shot saw " + std::to_string(found));
    self[fTicks] += 1;
  });
  t.reg.kind(kTarget)
      .sprite(mvtest::sBox)
      .on_create([](World& w, Instance& self) { w.set_timer(self, 0, 1); })
      .on_timer(0, [](World&, Instance&) { log().push_back("target timer"); })
      .on_frame([](World&, Instance&) { log().push_back("target frame"); });
  World& w = t.start();
  w.spawn(kShot, 0, 0);
  w.spawn(kShot, 0, 0);
  Instance* a = w.spawn(kTarget, 10, 10);
  w.spawn(kTarget, 500, 500);
  const InstanceId id = a->id;
  // Remove and spawn while iterating a kind's list.
  w.for_each(kTarget, [&](Instance& i) {
    if (i.x == 500) w.spawn(kTarget, 900, 900);
  });
  EXPECT_EQ(w.count(kTarget), 3);
  w.step();
  EXPECT_EQ(log(), (std::vector<std::string>{"target timer", "target timer", "target timer", "shot saw 3",
                                             "shot saw 0"}));
  EXPECT_EQ(w.count(kTarget), 0);
  EXPECT_EQ(w.find(id), nullptr);
  EXPECT_EQ(w.nearest(kTarget, 0, 0), nullptr);
  // Storage is reused, ids are not.
  Instance* b = w.spawn(kTarget, 0, 0);
  EXPECT_GT(b->id, id);
  EXPECT_EQ(w.find(id), nullptr);
}

const KindRef kCuller{"tCuller"};
const KindRef kFlock{"tFlock"};
const KindRef kWreck{"tWreck"};

// What the flock's list should hold, in order, and what ran this frame.
struct Flock {
  std::vector<InstanceId> expected, ran;
  Random r{5};
  void drop(InstanceId id) { expected.erase(std::find(expected.begin(), expected.end(), id)); }
};
Flock& flock() {
  static Flock f;
  return f;
}

void cull(World& w, Instance&) {
  Flock& f = flock();
  w.for_each(kFlock, [&](Instance& p) {
    const auto roll = f.r.irandom(0, 19);
    if (roll == 0) {
      f.drop(p.id);
      w.remove(p);
    } else if (roll == 1) {
      f.drop(p.id);
      w.convert(p, kWreck);
    }
  });
  w.for_each(kWreck, [&](Instance& p) {
    if (f.r.irandom(0, 9) == 0) {
      w.convert(p, kFlock);
      f.expected.push_back(p.id);
    } else if (f.r.irandom(0, 9) == 0) {
      w.remove(p);
    }
  });
  for (auto n = f.r.irandom(0, 40); n > 0; --n)
    f.expected.push_back(w.spawn(kFlock, f.r.real(0, 2000), f.r.real(0, 2000))->id);
  f.ran.clear();
}

TEST(Frame, RemovingAndConvertingDuringFramesKeepsTheOrderOfTheRest) {
  // Every frame a culler, whose frame handler runs first, removes some of a flock,
  // converts some into wrecks and wrecks back, and spawns newcomers into the storage
  // just freed. A kind's instances must run and be found in the order they joined it,
  // and the world's in the order they were made, however many have gone between.
  mvtest::TestWorld t;
  Flock& f = flock();
  f = Flock{};
  t.reg.kind(kCuller).on_frame(cull);
  t.reg.kind(kFlock).sprite(mvtest::sBox).on_frame([](World&, Instance& self) {
    flock().ran.push_back(self.id);
  });
  t.reg.kind(kWreck).sprite(mvtest::sBox);
  World& w = t.start();
  w.spawn(kCuller, 0, 0);
  for (int i = 0; i < 300; ++i)
    f.expected.push_back(w.spawn(kFlock, f.r.real(0, 2000), f.r.real(0, 2000))->id);
  for (int frame = 0; frame < 200; ++frame) {
    w.step();
    ASSERT_EQ(f.ran, f.expected) << "frame " << frame;
    std::vector<InstanceId> listed;
    w.for_each(kFlock, [&](Instance& p) { listed.push_back(p.id); });
    ASSERT_EQ(listed, f.expected) << "frame " << frame;
    // Ids are handed out in the order of making, so the world's order is theirs.
    std::vector<InstanceId> all, made;
    for (const Instance* p : w.all_instances()) all.push_back(p->id);
    made = all;
    std::sort(made.begin(), made.end());
    ASSERT_EQ(all, made) << "frame " << frame;
    ASSERT_EQ(all.size(), 1 + f.expected.size() + static_cast<size_t>(w.count(kWreck)));
    // Queries answer in the order of making too.
    std::vector<InstanceId> found;
    for (const Instance* p : w.in_rect(kFlock, Rect{-100, -100, 2100, 2100})) found.push_back(p->id);
    made = f.expected;
    std::sort(made.begin(), made.end());
    ASSERT_EQ(found, made) << "frame " << frame;
  }
}

TEST(Frame, SpawnRunsCreateAtOnceAndIsFoundAtOnce) {
  mvtest::TestWorld t;
  t.reg.kind(kShot).sprite(mvtest::sBox).on_create([](World& w, Instance& self) {
    self[fHp] = w.count(kShot);  // counts itself
  });
  World& w = t.start();
  Instance* p = w.spawn(kShot, 300, 300);
  EXPECT_EQ(p->get(fHp), 1);
  EXPECT_EQ(w.at_point(kShot, 310, 310), p);
  // Spawning a group or nothing gives nothing.
  t.reg.group(KindRef{"tGroupOnly"});
  EXPECT_EQ(w.spawn(KindRef{}, 0, 0), nullptr);
}

const KindRef kStarter{"tStarter"};

// Ids are never given twice, and what a long run spawns and removes costs nothing once
// gone: a million short-lived instances later the id table holds only the pages of the
// ones still alive, and each is still found by its id.
TEST(Frame, IdsOfTheGoneCostNothing) {
  mvtest::TestWorld t;
  t.reg.kind(kWall).sprite(mvtest::sBox);
  World& w = t.start();
  const std::size_t at_start = w.id_pages_held();
  std::vector<Instance*> kept;
  InstanceId last = kNoInstance;
  for (int i = 0; i < 1000000; ++i) {
    Instance* p = w.spawn(kWall, 100, 100);
    ASSERT_GT(p->id, last);
    last = p->id;
    if (i % 100000 == 0) {
      kept.push_back(p);
    } else {
      w.remove(*p);
      EXPECT_EQ(w.find(p->id), nullptr);
    }
    if (i % 64 == 0) w.step();
  }
  EXPECT_LE(w.id_pages_held(), at_start + kept.size() + 1);
  for (Instance* p : kept) EXPECT_EQ(w.find(p->id), p);
  EXPECT_EQ(w.find(kNoInstance), nullptr);
  EXPECT_EQ(w.find(last + 1), nullptr);
}

TEST(Frame, RoomChangeAndRestart) {
  mvtest::TestWorld t;
  t.reg.kind(kStarter).on_game_start([](World&, Instance&) { log().push_back("game start"); });
  t.reg.room({"rTest", 2000, 2000, {0, 0, 0}, [](World& w) { w.spawn(kStarter, 0, 0); }, {}});
  World& w = t.start();
  EXPECT_EQ(log(), std::vector<std::string>{"game start"});
  w.go_to_room("rOther");
  EXPECT_EQ(w.count(kStarter), 1);  // not before the frame ends
  w.step();
  EXPECT_EQ(w.room().name, "rOther");
  EXPECT_EQ(w.count(kStarter), 0);
  w.set_global("mission", 1.0);
  w.restart_game();
  w.step();
  EXPECT_EQ(w.room().name, "rTest");
  EXPECT_EQ(w.count(kStarter), 1);
  EXPECT_EQ(w.global("mission"), nullptr);
  EXPECT_EQ(log(), (std::vector<std::string>{"game start", "game start"}));
}

}  // namespace

namespace {

const KindRef kButton{"tButton"};
const KindRef kEdger{"tEdger"};

TEST(Frame, PressesReachClickedAndScreenPressedThroughTheView) {
  mvtest::TestWorld t;
  t.reg.kind(kButton)
      .sprite(mvtest::sBox)
      .on_clicked([](World&, Instance& self, Point, Point world) {
        log().push_back("clicked " + std::to_string(self.id) + " at " + std::to_string(int(world.x)));
      })
      .on_screen_pressed([](World&, Instance& self, Point gui, Point) {
        log().push_back("pressed " + std::to_string(self.id) + " gui " + std::to_string(int(gui.x)));
      });
  World& w = t.start();
  w.view(0) = View{true, 1000, 1000, 800, 450};
  Instance* a = w.spawn(kButton, 1100, 1100);
  Instance* b = w.spawn(kButton, 1500, 1300);
  // GUI (100, 100) on a 1280 x 720 window is the view's point (1100, 1100).
  w.input().pointer_down(0, {100, 100}, {100 / 800.0, 100 / 450.0});
  w.step();
  const std::string ia = std::to_string(a->id), ib = std::to_string(b->id);
  EXPECT_EQ(log(), (std::vector<std::string>{"pressed " + ia + " gui 100", "clicked " + ia + " at 1100",
                                             "pressed " + ib + " gui 100"}));
  // Held down, it is not pressed again.
  log().clear();
  w.step();
  EXPECT_TRUE(log().empty());
}

TEST(Frame, RoomEdgeWhileCrossingAndLeftRoomWhileOutside) {
  mvtest::TestWorld t;
  t.reg.kind(kEdger)
      .sprite(mvtest::sBox)
      .on_room_edge([](World& w, Instance&) { log().push_back("edge " + std::to_string(w.frame())); })
      .on_left_room([](World& w, Instance&) { log().push_back("left " + std::to_string(w.frame())); });
  World& w = t.start();
  Instance* p = w.spawn(kEdger, 1970, 500);  // box 1954..1986 in a 2000-wide room
  p->speed = 10;
  for (int i = 0; i < 6; ++i) w.step();
  // At x 1980 the box is inside; 1990, 2000 and 2010 cross the edge; from 2020 it lies
  // wholly outside.
  EXPECT_EQ(log(), (std::vector<std::string>{"edge 2", "edge 3", "edge 4", "left 5", "left 6"}));
}

}  // namespace

namespace {

// Says it draws, and keeps what it is told of each frame drawn: whether it is a room's
// first.
class FirstFrames final : public NullRenderer {
 public:
  bool active() const override { return true; }
  void set_first_frame(bool on) override { told.push_back(on); }
  std::vector<bool> told;
};

// A room's first frame drawn may wait for its pictures; every later frame of the room is
// told not to, and a frame run undrawn does not count as the room's first.
TEST(Frame, OnlyARoomsFirstFrameDrawnIsToldItIsTheFirst) {
  mvtest::TestWorld t;
  World& w = t.start();
  FirstFrames r;
  w.set_renderer(&r);
  w.set_drawing(true);
  w.step();
  w.step();
  w.go_to_room("rOther");
  w.step();  // the room changes at the end of this frame
  w.set_drawing(false);
  w.step();
  w.set_drawing(true);
  w.step();
  w.step();
  EXPECT_EQ(r.told, (std::vector<bool>{true, false, false, true, false}));
  w.set_renderer(nullptr);
}

}  // namespace
