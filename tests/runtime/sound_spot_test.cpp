// SPDX-License-Identifier: GPL-3.0-or-later
// Where the world says a sound happens: from the instance whose handler plays it, in
// every kind of handler, following it while it plays; from nowhere when no handler
// plays it; and what the player sees, once a frame.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fixture.h"

using namespace mv;

namespace {

const KindRef kShip{"tShip"};
const KindRef kShell{"tShell"};
const KindRef kTarget{"tTarget"};
const SoundRef sndBang{"sndTestBang"};
const SoundRef sndHum{"sndTestHum"};

// Keeps what the world tells the audio device.
class ListeningAudio final : public AudioOut {
 public:
  struct Play {
    std::string sound;
    bool loop;
    std::optional<SoundSpot> at;
  };
  std::vector<Play> plays;
  std::vector<std::optional<Rect>> seen;
  struct Move {
    InstanceId source;
    double x, y;
  };
  std::vector<Move> moves;
  void play(SoundRef s, bool loop) override { plays.push_back({s.name(), loop, std::nullopt}); }
  void play_at(SoundRef s, bool loop, const SoundSpot& at) override { plays.push_back({s.name(), loop, at}); }
  void stop(SoundRef) override {}
  void stop_all() override {}
  void listen(const std::optional<Rect>& r) override { seen.push_back(r); }
  void move(InstanceId source, double x, double y) override { moves.push_back({source, x, y}); }
};

struct SoundWorld : mvtest::TestWorld {
  SoundBook sounds;
  ListeningAudio audio;
  SoundWorld() {
    sounds.add(sndBang, 10);
    sounds.add(sndHum, 30);
  }
  World& begin() {
    WorldOptions o;
    o.seed_fixed = true;
    o.sprites = &mvtest::test_sprites();
    o.sounds = &sounds;
    w = std::make_unique<World>(reg, o);
    w->set_audio(&audio);
    w->start("rTest");
    return *w;
  }
};

TEST(SoundSpot, EveryHandlerPlaysFromItsOwnInstance) {
  SoundWorld t;
  // A ship that hums when made and bangs on its timer, at a key, each frame and when it
  // touches its target; its shell bangs where it is made, inside the ship's handler.
  t.reg.kind(kShip)
      .sprite(mvtest::sBox)
      .on_create([](World& w, Instance& self) {
        w.loop(sndHum);
        w.set_timer(self, 0, 1);
      })
      .on_timer(0, [](World& w, Instance&) { w.play(sndBang); })
      .on_key_pressed([](World& w, Instance&, Key) { w.play(sndBang); })
      .on_frame([](World& w, Instance& self) {
        if (w.frame() == 3) w.spawn(kShell, self.x + 500, self.y, 0);
      })
      .on_contact(kTarget, [](World& w, Instance&, Instance&) { w.play(sndBang); });
  t.reg.kind(kShell).sprite(mvtest::sBox).on_create([](World& w, Instance&) { w.play(sndBang); });
  t.reg.kind(kTarget).sprite(mvtest::sBox);
  World& w = t.begin();
  const Instance* ship = w.spawn(kShip, 100, 200, 0);
  w.step();  // timer
  w.input().set_key(Key::A, true);
  w.step();  // key
  w.input().set_key(Key::A, false);
  w.step();  // the shell
  w.spawn(kTarget, 1200, 1200, 0);
  w.play(sndBang);  // between frames: no instance plays it
  w.step();         // no contact yet
  w.spawn(kTarget, 100, 200, 0);
  w.step();  // contact

  struct Want {
    const char* sound;
    bool loop;
    bool placed;
    double x, y;
    InstanceId source;
  };
  const Instance* shell = w.first(kShell);
  ASSERT_NE(shell, nullptr);
  const Want want[] = {
      {"sndTestHum", true, true, 100, 200, ship->id},     // create
      {"sndTestBang", false, true, 100, 200, ship->id},   // timer
      {"sndTestBang", false, true, 100, 200, ship->id},   // key
      {"sndTestBang", false, true, 600, 200, shell->id},  // create inside another's frame
      {"sndTestBang", false, false, 0, 0, kNoInstance},   // no handler
      {"sndTestBang", false, true, 100, 200, ship->id},   // contact
  };
  ASSERT_EQ(t.audio.plays.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    const auto& p = t.audio.plays[i];
    EXPECT_EQ(p.sound, want[i].sound) << i;
    EXPECT_EQ(p.loop, want[i].loop) << i;
    ASSERT_EQ(p.at.has_value(), want[i].placed) << i;
    if (!p.at) continue;
    EXPECT_EQ(p.at->x, want[i].x) << i;
    EXPECT_EQ(p.at->y, want[i].y) << i;
    EXPECT_EQ(p.at->source, want[i].source) << i;
  }
}

TEST(SoundSpot, ASoundFollowsWhatMadeItUntilItEndsOrItIsGone) {
  SoundWorld t;
  t.reg.kind(kShip).sprite(mvtest::sBox).on_create([](World& w, Instance& self) {
    self.speed = 1;
    w.play(sndBang);  // 10 frames
  });
  World& w = t.begin();
  Instance* a = w.spawn(kShip, 0, 0, 0);
  Instance* b = w.spawn(kShip, 0, 500, 0);
  const InstanceId a_id = a->id, b_id = b->id;
  w.play_at(sndHum, 40, 50);  // a point, and nothing to follow
  for (int f = 0; f < 4; ++f) w.step();
  w.remove(*b);
  for (int f = 0; f < 20; ++f) w.step();

  std::vector<double> a_moves;
  int b_moves = 0;
  for (const auto& m : t.audio.moves) {
    if (m.source == a_id) a_moves.push_back(m.x);
    if (m.source == b_id) ++b_moves;
    EXPECT_NE(m.source, kNoInstance);
  }
  // Told where it went each frame while its sound plays, and no longer.
  ASSERT_EQ(a_moves.size(), 9u);
  for (size_t i = 0; i < a_moves.size(); ++i) EXPECT_EQ(a_moves[i], static_cast<double>(i + 1));
  EXPECT_EQ(b_moves, 4) << "removed: its sound stays where it last was";
  ASSERT_EQ(t.audio.plays.size(), 3u);
  ASSERT_TRUE(t.audio.plays[2].at);
  EXPECT_EQ(t.audio.plays[2].at->x, 40);
  EXPECT_EQ(t.audio.plays[2].at->source, kNoInstance);
}

TEST(SoundSpot, ALoopAskedForAgainAndAgainIsFollowedOnce) {
  SoundWorld t;
  const KindRef kMotor{"tMotor"};
  t.reg.kind(kMotor).sprite(mvtest::sBox).on_frame([](World& w, Instance&) { w.loop(sndHum); });
  t.reg.kind(kShip).sprite(mvtest::sBox).on_frame([](World& w, Instance&) { w.play(sndBang); });
  World& w = t.begin();
  const InstanceId motor = w.spawn(kMotor, 0, 0, 0)->id;
  for (int i = 0; i < 8; ++i) w.spawn(kShip, 100.0 * i, 0, 0);  // their shots come between
  for (int f = 0; f < 100; ++f) w.step();
  t.audio.moves.clear();
  w.step();
  int moves = 0;
  for (const auto& m : t.audio.moves) moves += m.source == motor;
  EXPECT_EQ(moves, 1);
  w.stop(sndHum);
  t.audio.moves.clear();
  w.step();  // asked again this frame: followed again, once
  moves = 0;
  for (const auto& m : t.audio.moves) moves += m.source == motor;
  EXPECT_EQ(moves, 1);
}

TEST(SoundSpot, ThePlayerSeesTheFirstShownViewOrNothing) {
  SoundWorld t;
  World& w = t.begin();
  w.layout().window_w = 1600;
  w.layout().window_h = 900;
  for (int n = 0; n < kViewCount; ++n) w.view(n).shown = false;
  w.step();
  View& v = w.view(1);
  v.shown = true;
  v.x = 300;
  v.y = 100;
  v.w = 800;
  v.h = 450;
  w.step();
  ASSERT_EQ(t.audio.seen.size(), 2u);
  EXPECT_FALSE(t.audio.seen[0]);
  ASSERT_TRUE(t.audio.seen[1]);
  EXPECT_EQ(t.audio.seen[1]->x1, 300);
  EXPECT_EQ(t.audio.seen[1]->x2, 1100);
  EXPECT_EQ(t.audio.seen[1]->y2, 550);
}

}  // namespace
