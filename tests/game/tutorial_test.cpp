// SPDX-License-Identifier: GPL-3.0-or-later
// The tutorial: the practice ground, the rules by which T, Y and F12 step through the
// fifty messages and move the box, the enemy held back until message 46, and the
// highlights over the controls each message names, on several window shapes.
#include "tutorial/tutorial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "common/fields.h"
#include "game_fixture.h"

namespace {

using namespace mv;

// The kinds the tutorial holds back until message 46.
const KindRef kHeldBack[] = {oPrimaryTargets, oAiMarines, oCaptureFlag, oCargoShip, oAA_gun, oCoastGun};

struct Tutorial : mvtest::Game {
  explicit Tutorial(int width = 1280, int height = 720, std::uint64_t seed = 1) : Game(seed) {
    w->layout() = ScreenLayout{width, height};
    launch();
    w->go_to_room("rTutorial");
    w->apply_pending();
  }
  Instance& tutorial() { return *w->first(oTutorial); }
  int message() { return static_cast<int>(tutorial().get(mv::msg)); }
  void go_to(int m) { tutorial()[mv::msg] = m; }
  Instance* box() { return tutorial_box(*w); }
  Point box_at() { return {box()->x, box()->y}; }
  bool sortie_menu() { return w->first(oCarrier)->flag(sortie); }
  bool loadout_panel() { return w->first(oController)->flag(loadout_open); }
  // A press of a touch region laid out at this corner of the 800 x 450 layer.
  void touch(Point corner, Anchor a) {
    const Point at = w->layout().place(Point{corner.x + 32, corner.y + 32}, a);
    tap(at.x, at.y);
    steps(1);
  }
  // The cargo ships' own AA guns, switched on or off.
  std::vector<Instance*> cargo_guns() {
    std::vector<InstanceId> ids;
    for (Instance* p : w->all_instances())
      if (p->kind == oCargoShip) ids.push_back(p->ref(gun1));
    std::vector<Instance*> guns;
    for (Instance* p : w->all_instances())
      if (std::find(ids.begin(), ids.end(), p->id) != ids.end()) guns.push_back(p);
    return guns;
  }
  bool enemy_held_back() {
    for (KindRef k : kHeldBack)
      if (w->count(k) != 0 || w->count_all(k) == 0) return false;
    for (Instance* g : cargo_guns())
      if (!g->switched_off()) return false;
    return true;
  }
  bool enemy_loose() {
    for (KindRef k : kHeldBack)
      if (w->count(k) == 0 || w->count(k) != w->count_all(k)) return false;
    for (Instance* g : cargo_guns())
      if (g->switched_off()) return false;
    return true;
  }
};

TEST(Tutorial, ThePracticeGroundHasTheCarrierFlagsAndCloudsAndNoBanner) {
  Tutorial t;
  EXPECT_TRUE(t.w->exists(oCarrier));
  EXPECT_TRUE(t.w->exists(oController));
  EXPECT_FALSE(t.w->exists(oMissionStart));
  EXPECT_EQ(t.w->count(oCaptureFlag), 2);
  EXPECT_EQ(t.w->count(oCloud), 250);
  EXPECT_EQ(t.message(), 1);
  for (KindRef k : {oCargoShip, oAiMarines, oAA_gun, oCoastGun, oArmyCamp, oBunker})
    EXPECT_GT(t.w->count(k), 0) << k.name();
  // Nothing that the tutorial does not hold back could fire on the player.
  for (KindRef k : {oAA_dualgun, oAA_triplegun, oArmor, oLandMg, oPT, oDD, oZero, oAiCarrier})
    EXPECT_EQ(t.w->count_all(k), 0) << k.name();
  EXPECT_EQ(t.box(), nullptr);
  t.steps(15);
  ASSERT_NE(t.box(), nullptr);
  EXPECT_TRUE(t.enemy_held_back());
  // No victory check in the tutorial: with nothing of the enemy's counted, no win.
  t.steps(400);
  EXPECT_FALSE(t.w->exists(oMissionWin));
}

// Every player finds the same practice ground whatever the battle's seed: every work
// laid out for it stands (none given way to a flag point or to another work), and the
// islands, works and flag points lie in the same places.
TEST(Tutorial, ThePracticeGroundIsTheSameOnEverySeed) {
  const std::map<std::string, int> kWorks = {
      {"oTower", 1},  {"oArmyCamp", 2},   {"oBunker", 2},   {"oFuelTank", 2},    {"oCoastGun", 2},
      {"oAA_gun", 2}, {"oBarbedWire", 2}, {"oHedgehog", 2}, {"oCaptureFlag", 2}, {"oCargoShip", 2}};
  using Place = std::tuple<std::string, double, double>;
  std::vector<Place> first;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    Tutorial t(1280, 720, seed);
    std::vector<Place> places;
    for (const auto& [name, n] : kWorks) {
      const KindRef k{name};
      EXPECT_EQ(t.w->count_all(k), n) << name << " on seed " << seed;
      for (Instance* p : t.w->all_instances())
        if (p->kind == k) places.push_back({name, p->x, p->y});
    }
    for (Instance* p : t.w->all_instances())
      if (p->kind == oIslandTerrain) places.push_back({"oIslandTerrain", p->x, p->y});
    std::sort(places.begin(), places.end());
    if (seed == 1)
      first = places;
    else
      EXPECT_EQ(places, first) << "seed " << seed << " lays the ground out differently";
  }
}

TEST(Tutorial, TBeforeTheBoxComesStillAdvances) {
  Tutorial t;
  t.key(Key::T);
  EXPECT_EQ(t.box(), nullptr);
  EXPECT_EQ(t.message(), 2);
  t.steps(15);
  ASSERT_NE(t.box(), nullptr);
  EXPECT_EQ(t.message(), 2);
}

// Where T and Y take each message, by whether the sortie menu and the loadout panel are
// open: the waits of 13 to 18, 19 on and 48 on.
TEST(Tutorial, NextAndPreviousKeepEachMessagesWait) {
  struct Case {
    Key key;
    int from;
    bool menu, panel;
    int to;
  };
  const Case cases[] = {
      {Key::T, 1, false, false, 2},   {Key::T, 12, false, false, 13}, {Key::T, 12, true, false, 14},
      {Key::T, 13, false, false, 13}, {Key::T, 13, true, false, 14},  {Key::T, 18, true, false, 19},
      {Key::T, 18, false, false, 18}, {Key::T, 19, true, false, 19},  {Key::T, 19, false, false, 20},
      {Key::T, 30, true, false, 30},  {Key::T, 47, false, false, 48}, {Key::T, 48, false, false, 48},
      {Key::T, 48, false, true, 49},  {Key::T, 49, false, false, 48}, {Key::T, 50, false, false, 48},
      {Key::Y, 1, false, false, 50},  {Key::Y, 2, false, false, 1},   {Key::Y, 14, false, false, 13},
      {Key::Y, 48, false, true, 47},
  };
  for (const Case& c : cases) {
    Tutorial t;
    t.steps(16);
    if (c.menu) t.key(Key::F3);
    if (c.panel) t.key(Key::O);
    ASSERT_EQ(t.sortie_menu(), c.menu);
    ASSERT_EQ(t.loadout_panel(), c.panel);
    t.go_to(c.from);
    t.key(c.key);
    EXPECT_EQ(t.message(), c.to) << (c.key == Key::T ? "T" : "Y") << " on " << c.from << ", menu " << c.menu
                                 << ", panel " << c.panel;
    EXPECT_EQ(t.w->room().name, "rTutorial");
  }
}

TEST(Tutorial, TOnTheLastMessageWithTheLoadoutPanelOpenRestarts) {
  Tutorial t;
  t.steps(16);
  t.key(Key::O);
  t.go_to(50);
  t.key(Key::T);
  EXPECT_EQ(t.w->room().name, "rTitle");
  EXPECT_FALSE(t.w->exists(oTutorial));
}

// Both pairs of arrows, the box's and the tutorial's own, and the red play button work
// by touch, on every window shape, shown or hidden.
TEST(Tutorial, EveryTouchRegionSendsItsKey) {
  for (auto [width, height] : {std::pair{1280, 720}, {844, 390}, {720, 1280}}) {
    Tutorial t(width, height);
    t.steps(16);
    t.touch(kBoxNextRegion, kTutorialAnchor);
    t.touch(kTutorialNextRegion, kTutorialAnchor);
    EXPECT_EQ(t.message(), 3) << width << "x" << height;
    t.touch(kBoxPreviousRegion, kTutorialAnchor);
    EXPECT_EQ(t.message(), 2);
    t.touch(kRedPlayRegion, kRedPlayAnchor);
    ASSERT_TRUE(t.box()->switched_off());
    t.touch(kTutorialPreviousRegion, kTutorialAnchor);
    EXPECT_EQ(t.message(), 1);
    t.touch(kRedPlayRegion, kRedPlayAnchor);
    EXPECT_FALSE(t.box()->switched_off());
  }
}

// A hidden box does not stop the messages: walked through by keyboard with the box
// hidden, the enemy stays held back until message 46 and is let loose there.
TEST(Tutorial, AHiddenBoxStillAdvancesAndReachingMessage46LetsTheEnemyLoose) {
  Tutorial t;
  t.steps(16);
  t.key(Key::F12);
  ASSERT_TRUE(t.box()->switched_off());
  while (t.message() < kEnemyMessage) {
    ASSERT_TRUE(t.enemy_held_back()) << "at message " << t.message();
    const int m = t.message();
    if (m == 13 || m == 19) t.key(Key::F3);
    t.key(Key::T);
    ASSERT_GT(t.message(), m);
  }
  EXPECT_TRUE(t.box()->switched_off());
  EXPECT_TRUE(t.enemy_loose());
  // The enemy runs again: its flags check for marines, its guns aim.
  t.steps(60);
  EXPECT_TRUE(t.enemy_loose());
  // Going back and on again over 46 changes nothing.
  t.key(Key::Y);
  t.key(Key::T);
  EXPECT_EQ(t.message(), kEnemyMessage);
  EXPECT_TRUE(t.enemy_loose());
}

TEST(Tutorial, TheBoxMovesAcrossMessage48OnlyWhileShown) {
  const Point first = kBoxFirstPlace, second = kBoxSecondPlace;
  {
    Tutorial t;
    t.steps(16);
    t.go_to(47);
    t.key(Key::T);
    EXPECT_EQ(t.box_at().x, second.x);
    EXPECT_EQ(t.box_at().y, second.y);
    t.key(Key::Y);
    EXPECT_EQ(t.message(), 47);
    EXPECT_EQ(t.box_at().x, first.x);
    EXPECT_EQ(t.box_at().y, first.y);
  }
  {
    // Hidden over the crossing, it shows where it was, until a press finds it shown.
    Tutorial t;
    t.steps(16);
    t.go_to(47);
    t.key(Key::F12);
    t.key(Key::T);
    t.key(Key::F12);
    EXPECT_EQ(t.message(), 48);
    EXPECT_EQ(t.box_at().y, first.y);
    t.key(Key::T);  // the panel is closed: it stays at 48, and the box goes down
    EXPECT_EQ(t.message(), 48);
    EXPECT_EQ(t.box_at().y, second.y);
    t.key(Key::F12);
    t.key(Key::Y);
    t.key(Key::F12);
    EXPECT_EQ(t.message(), 47);
    EXPECT_EQ(t.box_at().y, second.y);
    t.key(Key::Y);
    EXPECT_EQ(t.box_at().y, first.y);
  }
}

// Records the GUI layer's sprites and texts.
class Recorder final : public Renderer {
 public:
  struct Sprite {
    std::string name;
    int frame;
    double x, y, xscale, angle, alpha;
  };
  struct Text {
    std::string text;
    double x, y;
    Color c;
    Font f;
    Align align;
  };
  std::vector<Sprite> sprites;
  std::vector<Text> texts;
  std::vector<Rect> panels;
  bool gui = false;
  void begin_frame(Color) override {
    sprites.clear();
    texts.clear();
    panels.clear();
    gui = false;
  }
  void begin_view(const Rect&, const Rect&) override { gui = false; }
  void begin_gui() override { gui = true; }
  void end_frame() override {}
  void sprite(SpriteRef s, int f, double x, double y, double xs, double, double a, Color,
              double al) override {
    if (gui) sprites.push_back({s.name(), f, x, y, xs, a, al});
  }
  void rect(const Rect&, Color, double, bool) override {}
  void round_rect(const Rect& r, double, Color, double, bool outline) override {
    if (gui && !outline) panels.push_back(r);
  }
  void line(double, double, double, double, double, Color, double) override {}
  void circle(double, double, double, Color, double, bool) override {}
  void text(Font f, double x, double y, std::string_view s, Color c, double, Align a, double) override {
    if (gui) texts.push_back({std::string(s), x, y, c, f, a});
  }
  std::vector<Sprite> named(const std::string& name) const {
    std::vector<Sprite> out;
    for (const Sprite& s : sprites)
      if (s.name == name) out.push_back(s);
    return out;
  }
  bool has_text(std::string_view s) const {
    for (const Text& t : texts)
      if (t.text == s) return true;
    return false;
  }
  // The message as the box shows it: its controls named, broken into lines.
  bool shows(World& w, std::string_view words) const {
    return has_text(wrap_text(*this, Font::Font2, with_controls(w.input(), words), kTextWidth));
  }
  // Every text in the box's font, lines joined.
  std::string box_words() const {
    std::string out;
    for (const Text& t : texts)
      if (t.f == Font::Font2) out += t.text + " ";
    std::replace(out.begin(), out.end(), '\n', ' ');
    return out;
  }
};

// Whether the box points at the button of key k alone.
bool points_at_only(World& w, const Recorder& r, Key k) {
  const auto marks = r.named("sTutorialButtons");
  if (marks.size() != 1) return false;
  for (const VirtualKey& v : w.input().virtual_keys())
    if (v.key == k && std::fabs((v.area.x1 + v.area.x2) / 2 - marks[0].x) < 0.5 &&
        std::fabs((v.area.y1 + v.area.y2) / 2 - marks[0].y) < 0.5)
      return true;
  return false;
}

// Puts the tutorial on message m with what the message speaks of in play: the sortie
// menu or the loadout panel open for the messages that show only then, the plane raised
// for its readouts, the enemy loose for the radar to point at something.
void set_up_message(Tutorial& t, int m) {
  t.steps(16);
  if (m >= 34 && m <= 41) {
    t.go_to(45);
    t.key(Key::T);
    t.key(Key::Z);
    ASSERT_TRUE(t.w->exists(oPlane));
  }
  const Message& about = message(m);
  if (about.text_while == ShownWhile::SortieMenu || about.highlight_while == ShownWhile::SortieMenu)
    t.key(Key::F3);
  if (about.text_while == ShownWhile::LoadoutPanel || about.highlight_while == ShownWhile::LoadoutPanel)
    t.key(Key::O);
  t.go_to(m);
  t.steps(1);
}

TEST(Tutorial, EachHighlightLiesOverTheButtonOrReadoutItNames) {
  for (auto [width, height] : {std::pair{1280, 720}, {844, 390}, {720, 1280}}) {
    for (int m = 1; m <= kMessageCount; ++m) {
      const Message& about = message(m);
      if (about.highlight == Highlight::None) continue;
      Tutorial t(width, height);
      Recorder r;
      t.w->set_renderer(&r);
      set_up_message(t, m);
      const std::string where =
          "message " + std::to_string(m) + " at " + std::to_string(width) + "x" + std::to_string(height);
      if (about.highlight == Highlight::Buttons) {
        const auto marks = r.named("sTutorialButtons");
        ASSERT_EQ(marks.size(), about.keys.size()) << where;
        const auto buttons = r.named("sControlButtons");
        for (const auto& mark : marks) {
          EXPECT_DOUBLE_EQ(mark.alpha, 0.25);
          bool over = false;
          for (const auto& b : buttons)
            over |= std::fabs(b.x - mark.x) < 0.5 && std::fabs(b.y - mark.y) < 0.5 && b.angle == mark.angle &&
                    b.xscale == mark.xscale;
          EXPECT_TRUE(over) << where << ": no button under the highlight at " << mark.x << ", " << mark.y;
        }
      } else {
        const auto arrows = r.named("sTutorialArrowTop");
        ASSERT_EQ(arrows.size(), 1u) << where;
        const auto& a = arrows[0];
        // Right above its tip: a readout's icon or value.
        bool points_at = false;
        for (const auto& s : r.sprites)
          if (s.name != "sTutorialArrowTop" && s.name != "sControlButtons" && s.y < a.y && a.y - s.y < 50)
            points_at |= std::fabs(s.x - a.x) <= 40;
        for (const auto& tx : r.texts)
          if (tx.y < a.y && a.y - tx.y < 64) points_at |= std::fabs(tx.x - a.x) <= 40;
        EXPECT_TRUE(points_at) << where << ": the arrow at " << a.x << ", " << a.y << " points at nothing";
      }
    }
  }
}

TEST(Tutorial, TheBoxShowsTitleCounterAndTextOrAHintWhileItsPanelIsShut) {
  Tutorial t;
  Recorder r;
  t.w->set_renderer(&r);
  t.steps(16);
  EXPECT_TRUE(r.has_text(kTutorialTitle));
  EXPECT_TRUE(r.has_text("Message: 1 / 50"));
  EXPECT_TRUE(r.shows(*t.w, message(1).text));
  // Y on 1: message 50, whose text waits for the loadout panel.
  t.key(Key::Y);
  EXPECT_FALSE(r.has_text(kTutorialTitle));
  EXPECT_TRUE(r.has_text("Message: 50 / 50"));
  EXPECT_FALSE(r.shows(*t.w, message(50).text));
  EXPECT_TRUE(r.shows(*t.w, waiting_hint(ShownWhile::LoadoutPanel)));
  EXPECT_TRUE(points_at_only(*t.w, r, Key::O));
  t.key(Key::O);
  EXPECT_TRUE(r.shows(*t.w, message(50).text));
  // Hidden, the box draws nothing; the red play button stays.
  t.key(Key::F12);
  EXPECT_FALSE(r.has_text("Message: 50 / 50"));
  EXPECT_EQ(r.named("sTutorialArrow").size(), 0u);
  EXPECT_EQ(r.named("sRedPlay").size(), 1u);
}

}  // namespace

namespace {

// The keys each message names besides those of the buttons it points at.
const std::map<int, std::vector<Key>> kAlsoNamed = {
    {1, {Key::T, Key::Y}},
    {2, {Key::F12}},
    {5, {Key::Z}},
    {8, {Key::L}},
    {9, {Key::Space}},
    {19, {Key::F3}},
    {42, {Key::W, Key::S, Key::Q, Key::A, Key::D}},
    {43, {Key::F12}},
    {44, {Key::G, Key::Space, Key::F12}},
    {45, {Key::Z, Key::E}},
    {46, {Key::L, Key::F3}},
    {49, {Key::Z}},
    {50, {Key::T}},
};

// Whether the box names the control of key k as it would be pressed: "(Q)", "(W, A",
// "A, D)", or for the nine loadouts "(1 to 9)".
bool named(World& w, const std::string& words, Key k) {
  std::string name = control_name(w.input(), k);
  if (k >= Key::Num1 && k <= Key::Num9) name = with_controls(w.input(), "{loadouts}");
  for (char before : {'(', ' '})
    for (char after : {')', ','})
      if (words.find(before + name + after) != std::string::npos) return true;
  return false;
}

void expect_keys_named(World& w, const Recorder& r, int m) {
  const Message& about = message(m);
  std::vector<Key> keys(about.keys.begin(), about.keys.end());
  if (auto it = kAlsoNamed.find(m); it != kAlsoNamed.end())
    keys.insert(keys.end(), it->second.begin(), it->second.end());
  const std::string words = r.box_words();
  for (Key k : keys)
    EXPECT_TRUE(named(w, words, k)) << "message " << m << " does not name " << control_name(w.input(), k)
                                    << ": " << words;
}

// A player's hands: keys pressed on the keyboard, or the buttons on the screen tapped.
struct Hands {
  Tutorial& t;
  bool by_touch;
  std::optional<Point> button(Key k) {
    for (const VirtualKey& v : t.w->input().virtual_keys())
      if (v.key == k) return Point{(v.area.x1 + v.area.x2) / 2, (v.area.y1 + v.area.y2) / 2};
    return std::nullopt;
  }
  void press(Key k) {
    if (!by_touch) return t.key(k);
    const std::optional<Point> at = button(k);
    ASSERT_TRUE(at) << "no button for " << key_name(k);
    t.tap(at->x, at->y);
    t.steps(1);
  }
  void hold(Key k, int frames) {
    if (!by_touch) {
      t.w->input().set_key(k, true);
      t.steps(frames);
      t.w->input().set_key(k, false);
      t.steps(1);
      return;
    }
    const std::optional<Point> at = button(k);
    ASSERT_TRUE(at) << "no button for " << key_name(k);
    press_pointer(*t.w, 900, at->x, at->y);
    t.steps(frames);
    t.w->input().pointer_up(900);
    t.steps(1);
  }
};

const Field kOnDeck{"landed"};

// Flies the plane home as the box tells: turned toward the carrier and landed with the
// take-off button once over its deck.
void land_the_plane(Hands& h) {
  World& w = *h.t.w;
  for (int frame = 0; frame < 3000 && w.exists(oPlane); ++frame) {
    const Instance* plane = w.first(oPlane);
    const Instance* cv = w.first(oCarrier);
    if (plane->get(kOnDeck) == 1) {
      h.press(Key::E);
      continue;
    }
    if (w.point_test(oCarrier, plane->x, plane->y) && plane->xscale == 1) {
      h.press(Key::E);
      continue;
    }
    double turn = std::remainder(point_direction(plane->x, plane->y, cv->x, cv->y) - plane->angle, 360.0);
    w.input().set_key(Key::A, turn > 4);
    w.input().set_key(Key::D, turn < -4);
    w.step();
  }
  w.input().set_key(Key::A, false);
  w.input().set_key(Key::D, false);
  h.t.steps(1);
}

}  // namespace

// The whole tutorial walked to its end by a player who does what each message says,
// once on the keyboard and once by touch: every message names the keys of the controls
// it speaks of, the practice of messages 42 (sailing) and 44 (the deck gun) can be
// done as told with the plane launched at 31 and 32 (and by touch again at 43) still
// out, and the last T restarts.
TEST(Tutorial, WalkedToItsEndByKeysAndByTouchAsEachMessageTells) {
  for (bool by_touch : {false, true}) {
    SCOPED_TRACE(by_touch ? "by touch" : "by keys");
    Tutorial t;
    Recorder r;
    t.w->set_renderer(&r);
    Hands hands{t, by_touch};
    t.steps(16);
    int last = 0;
    while (t.w->room().name == "rTutorial") {
      const int m = t.message();
      ASSERT_GT(m, last) << "T did not go on from " << last;
      last = m;
      if (m == 42 || (m == 44 && by_touch)) {
        // The plane is still out: the box says to land it first, and how.
        ASSERT_TRUE(t.w->exists(oPlane)) << m;
        EXPECT_TRUE(r.shows(*t.w, waiting_hint(ShownWhile::PlaneAboard))) << m;
        EXPECT_TRUE(named(*t.w, r.box_words(), Key::E));
        EXPECT_TRUE(points_at_only(*t.w, r, Key::E));
        land_the_plane(hands);
        ASSERT_FALSE(t.w->exists(oPlane)) << "the plane did not land at message " << m;
        EXPECT_TRUE(r.shows(*t.w, message(m).text));
      }
      expect_keys_named(*t.w, r, m);
      Instance& cv = *t.w->first(oCarrier);
      const Instance& gun = *t.w->first(oDeckGun);
      switch (m) {
        case 13:
        case 19:
          hands.press(Key::F3);
          break;
        case 31:
          hands.press(Key::Z);
          break;
        case 32:
          hands.press(Key::E);
          break;
        case 43:
          // Practice: by touch the plane goes up again, to be brought home at 44.
          if (by_touch) {
            hands.press(Key::Z);
            hands.press(Key::E);
          }
          break;
        case 42:
          hands.hold(Key::W, 60);
          EXPECT_GT(cv.speed, 0.3) << "the carrier did not sail";
          hands.press(Key::Q);
          t.steps(200);
          EXPECT_EQ(cv.speed, 0) << "all stop";
          break;
        case 44: {
          hands.press(Key::G);
          EXPECT_TRUE(gun.flag(active)) << "the deck gun is not manned";
          const double shells = gun.get(ammo);
          hands.press(Key::Space);
          EXPECT_EQ(gun.get(ammo), shells - 1) << "the deck gun did not fire";
          hands.press(Key::G);
          EXPECT_FALSE(gun.flag(active));
          break;
        }
        case 48:
          hands.press(Key::O);
          break;
        default:
          break;
      }
      hands.press(Key::T);
    }
    EXPECT_EQ(last, kMessageCount);
    EXPECT_EQ(t.w->room().name, "rTitle");
  }
}

// While a gamepad is in use, every message names its controls as the pad presses them.
TEST(Tutorial, WithAGamepadInUseEachMessageNamesThePadsControls) {
  for (int m = 1; m <= kMessageCount; ++m) {
    Tutorial t;
    for (int k = 1; k < kKeyCount; ++k)
      t.w->input().set_pad_name(static_cast<Key>(k), "Pad" + std::string(key_name(static_cast<Key>(k))));
    t.w->input().set_pad_in_use(true);
    Recorder r;
    t.w->set_renderer(&r);
    set_up_message(t, m);
    expect_keys_named(*t.w, r, m);
    EXPECT_EQ(r.box_words().find("(Q)"), std::string::npos);
  }
}

// From message 20 on T waits for the sortie menu to be closed, and the box says so, with
// the key that closes it, in place of the message, pointing at the sortie button.
TEST(Tutorial, FromMessage20AnOpenSortieMenuHoldsTAndTheBoxSaysToCloseIt) {
  for (int m : {20, 30, 47, 49}) {
    Tutorial t;
    Recorder r;
    t.w->set_renderer(&r);
    set_up_message(t, m);
    t.key(Key::F3);
    ASSERT_TRUE(t.sortie_menu());
    EXPECT_TRUE(r.shows(*t.w, kCloseSortieMenuHint)) << m;
    EXPECT_TRUE(named(*t.w, r.box_words(), Key::F3));
    EXPECT_TRUE(points_at_only(*t.w, r, Key::F3)) << m;
    t.key(Key::T);
    EXPECT_EQ(t.message(), m);
    t.key(Key::F3);
    EXPECT_FALSE(r.shows(*t.w, kCloseSortieMenuHint)) << m;
  }
  // On 19 the message itself asks for it, and shows.
  Tutorial t;
  Recorder r;
  t.w->set_renderer(&r);
  set_up_message(t, 19);
  t.key(Key::F3);
  EXPECT_TRUE(r.shows(*t.w, message(19).text));
}

// Message 40 points at the radar, which the HUD draws only toward a target awake: the
// box shows it turned toward the nearest that still sleeps, with the plane out or not.
TEST(Tutorial, TheRadarShowsOnMessage40BeforeTheEnemyIsLoose) {
  for (bool plane : {true, false}) {
    Tutorial t;
    Recorder r;
    t.w->set_renderer(&r);
    t.steps(16);
    if (plane) t.key(Key::Z);
    t.go_to(39);
    t.steps(1);
    EXPECT_TRUE(r.named("sRadar").empty()) << "no target awake, no radar";
    t.go_to(40);
    t.steps(1);
    ASSERT_EQ(r.named("sRadar").size(), 1u) << "plane " << plane;
    const auto radar = r.named("sRadar")[0];
    const Point at = t.w->layout().place(Point{762, 32}, Anchor::TopRight);
    EXPECT_DOUBLE_EQ(radar.x, at.x);
    EXPECT_DOUBLE_EQ(radar.y, at.y);
  }
}

// At 1280 x 720 and on wider windows the box, on every message, leaves the carrier's hit
// points (the white readout while the plane is out), the take-off button and the
// throttle in view.
TEST(Tutorial, TheBoxNeverCoversTheCarriersHitPointsTheTakeOffButtonOrTheThrottle) {
  const auto meets = [](const Rect& a, const Rect& b) {
    return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
  };
  for (auto [width, height] : {std::pair{1280, 720}, {2560, 1080}}) {
    for (bool plane : {false, true}) {
      for (int m = 1; m <= kMessageCount; ++m) {
        Tutorial t(width, height);
        Recorder r;
        t.w->set_renderer(&r);
        t.steps(16);
        if (plane) t.key(Key::Z);
        if (m >= kLoadoutMessage) {
          t.go_to(kLoadoutMessage - 1);
          t.key(Key::T);
          t.key(Key::O);
        }
        t.go_to(m);
        t.steps(1);
        const std::string where = "message " + std::to_string(m) + " at " + std::to_string(width) + "x" +
                                  std::to_string(height) + (plane ? " with the plane out" : "");
        ASSERT_FALSE(r.panels.empty()) << where;
        const Rect box = r.panels.back();
        std::vector<std::pair<std::string, Rect>> kept;
        for (const auto& s : r.sprites) {
          if (s.name == "sControlButtons" && s.frame == 8)
            kept.push_back({"the take-off button", Rect{s.x - 32, s.y - 32, s.x + 32, s.y + 32}});
          if (s.name == "sShipThrottle")
            kept.push_back({"the throttle", Rect{s.x - 12, s.y - 88, s.x + 12, s.y + 88}});
        }
        const std::string hp = std::to_string(static_cast<int>(t.w->first(oCarrier)->get(mv::hp)));
        for (const auto& tx : r.texts)
          if (tx.text == hp && tx.f == Font::Font1) {
            const double wide = r.text_width(Font::Font1, "1000");
            const double x1 = tx.align == Align::Right ? tx.x - wide : tx.x;
            kept.push_back({"the carrier's hit points", Rect{x1, tx.y, x1 + wide, tx.y + 17}});
          }
        EXPECT_GE(kept.size(), 2u) << where;
        for (const auto& [what, rect] : kept)
          EXPECT_FALSE(meets(box, rect)) << where << ": the box covers " << what;
      }
    }
  }
}
