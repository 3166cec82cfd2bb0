// SPDX-License-Identifier: GPL-3.0-or-later
// Presses the rules refuse: each answers with the buzz and its caption line, and the
// rule itself stands (nothing is launched, raised, dropped or changed).
#include "battle_control/refusals.h"

#include <gtest/gtest.h>

#include "battle_control/battle_control.h"
#include "common/fields.h"
#include "common/names.h"
#include "game_fixture.h"

using namespace mv;
using mvtest::Battle;

namespace {

struct Sea : Battle {
  // A target that stands all test, so that no victory comes (and Space, which closes
  // the win banner, goes to the plane).
  Sea() : Battle(3, "rTestSea") { w->spawn(oFuelTank, 4400, 3000, 0); }
  // The plane raised, off the deck and climbed to full size, flying.
  Instance& flying_plane() {
    press(Key::Z);
    press(Key::E);
    steps(170);
    return *w->first(oPlane);
  }
};

struct Case {
  const char* what;
  void (*set_up)(Sea&);
  Key key;
  Refusal refusal;
  bool (*rule_stands)(Sea&);
};

const Case kCases[] = {
    {"a second sortie within 60 frames of the last", [](Sea& s) { s.press(Key::F4); }, Key::F5,
     Refusal::SortieTooSoon, [](Sea& s) { return s.w->count(oF4F) == 1; }},
    {"a sortie with no plane aboard", [](Sea& s) { s.carrier()[planes] = 0; }, Key::F7,
     Refusal::NoPlanesAboard, [](Sea& s) { return !s.w->exists(oF4F); }},
    {"the sortie menu with no plane aboard: it opens, with nothing to press",
     [](Sea& s) { s.carrier()[planes] = 0; }, Key::F3, Refusal::NoPlanesAboard,
     [](Sea& s) { return s.carrier().flag(sortie); }},
    {"Z with no plane aboard", [](Sea& s) { s.carrier()[planes] = 0; }, Key::Z, Refusal::NoPlanesAboard,
     [](Sea& s) { return !s.w->exists(oPlane) && s.carrier().get(planes) == 0; }},
    {"Z with the plane out", [](Sea& s) { s.press(Key::Z); }, Key::Z, Refusal::UnitOut,
     [](Sea& s) { return s.w->count(oPlane) == 1; }},
    {"L with the plane out", [](Sea& s) { s.press(Key::Z); }, Key::L, Refusal::UnitOut,
     [](Sea& s) { return !s.w->exists(oLCP); }},
    {"L with no landing craft aboard", [](Sea& s) { s.carrier()[lcp] = 0; }, Key::L, Refusal::NoCraftAboard,
     [](Sea& s) { return !s.w->exists(oLCP); }},
    {"E in flight away from the deck",
     [](Sea& s) {
       Instance& p = s.flying_plane();
       p.x = s.carrier().x + 900;
     },
     Key::E, Refusal::NotOverDeck, [](Sea& s) { return s.w->exists(oPlane); }},
    {"E during the climb",
     [](Sea& s) {
       s.press(Key::Z);
       s.press(Key::E);
     },
     Key::E, Refusal::StillClimbing, [](Sea& s) { return s.w->exists(oPlane); }},
    {"guns with no rounds left", [](Sea& s) { s.flying_plane()[mg] = 0; }, Key::Space, Refusal::GunsEmpty,
     [](Sea& s) { return !s.w->exists(oPlaneBullet); }},
    {"a bomb with none left", [](Sea& s) { s.flying_plane()[bombs] = 0; }, Key::F2, Refusal::NoBombs,
     [](Sea& s) { return !s.w->exists(oBomb); }},
    {"a torpedo with none left", [](Sea& s) { s.flying_plane()[torpedos] = 0; }, Key::F1,
     Refusal::NoTorpedoes, [](Sea& s) { return !s.w->exists(oTorpedo); }},
    {"a loadout digit with the panel closed", [](Sea&) {}, Key::Num3, Refusal::LoadoutClosed,
     [](Sea& s) { return s.controller().get(loadout) == 1; }},
    {"the deck gun with the plane on the elevator", [](Sea& s) { s.press(Key::Z); }, Key::G,
     Refusal::DeckGunLocked, [](Sea& s) { return !s.w->first(oDeckGun)->flag(active); }},
    {"the deck gun with no shells left",
     [](Sea& s) {
       s.press(Key::G);
       (*s.w->first(oDeckGun))[ammo] = 0;
     },
     Key::Space, Refusal::DeckGunEmpty, [](Sea& s) { return !s.w->exists(oDeckGunBullet); }},
    {"the marines' rifles with no rounds left",
     [](Sea& s) {
       Instance* m = s.w->spawn(oMarines, 2400, 400, -2);
       (*m)[mg] = 0;
       for (double dx = -128; dx <= 128; dx += 64)
         for (double dy = -128; dy <= 128; dy += 64) s.w->spawn(oIslandTerrain, 2400 + dx, 400 + dy, 1);
     },
     Key::Space, Refusal::MarinesEmpty, [](Sea& s) { return !s.w->exists(oMarinesBullet); }},
};

TEST(Refusals, EachRefusedPressBuzzesAndSaysWhyAndTheRuleStands) {
  for (const Case& c : kCases) {
    Sea s;
    c.set_up(s);
    ASSERT_FALSE(refusal_now(*s.w).has_value()) << c.what << ": refused before the press";
    const int buzzes = s.audio.count(sndRefused);
    s.w->input().set_key(c.key, true);
    s.steps(1);
    s.w->input().set_key(c.key, false);
    const auto shown = refusal_now(*s.w);
    ASSERT_TRUE(shown.has_value()) << c.what;
    EXPECT_EQ(shown->refusal, c.refusal) << c.what;
    EXPECT_FALSE(refusal_words(c.refusal).empty()) << c.what;
    EXPECT_EQ(s.audio.count(sndRefused), buzzes + 1) << c.what;
    s.steps(1);
    EXPECT_TRUE(c.rule_stands(s)) << c.what;
    // The line goes after its time.
    s.steps(kRefusalFrames);
    EXPECT_FALSE(refusal_now(*s.w).has_value()) << c.what;
  }
}

TEST(Refusals, APressThatActsIsNotRefusedAndTheBuzzWaitsForItself) {
  Sea s;
  s.press(Key::F4);
  s.press(Key::Z);
  s.press(Key::O);
  s.press(Key::Num2);
  EXPECT_FALSE(refusal_now(*s.w).has_value());
  EXPECT_EQ(s.audio.count(sndRefused), 0);
  // Pressed again and again, the buzz is not restarted while it sounds; the line keeps
  // the newest reason.
  s.press(Key::Z);
  s.press(Key::L);
  EXPECT_EQ(s.audio.count(sndRefused), 1);
  EXPECT_EQ(refusal_now(*s.w)->refusal, Refusal::UnitOut);
  s.steps(30);
  s.press(Key::Z);
  EXPECT_EQ(s.audio.count(sndRefused), 2);
}

TEST(Refusals, WithTheSoundOffTheLineStillShows) {
  Sea s;
  s.write_settings("[save1]\nsound=\"OFF\"\n");
  s.w->restart_game();
  s.steps(1);
  s.w->go_to_room("rTestSea");
  s.w->apply_pending();
  s.steps(60);
  s.tap(400, 225);
  s.steps(1);
  s.carrier()[planes] = 0;
  s.press(Key::Z);
  EXPECT_EQ(s.audio.count(sndRefused), 0);
  ASSERT_TRUE(refusal_now(*s.w).has_value());
  EXPECT_EQ(refusal_now(*s.w)->refusal, Refusal::NoPlanesAboard);
}

}  // namespace
