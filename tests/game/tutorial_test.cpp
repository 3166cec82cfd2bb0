// The tutorial: the practice ground, the rules by which T, Y and F12 step through the
// fifty messages and move the box, the enemy held back until message 46, and the
// highlights over the controls each message names, on several window shapes.
#include "tutorial/tutorial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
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
  };
  std::vector<Sprite> sprites;
  std::vector<Text> texts;
  bool gui = false;
  void begin_frame(Color) override {
    sprites.clear();
    texts.clear();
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
  void round_rect(const Rect&, double, Color, double, bool) override {}
  void line(double, double, double, double, double, Color, double) override {}
  void circle(double, double, double, Color, double, bool) override {}
  void text(Font, double x, double y, std::string_view s, Color c, double, Align, double) override {
    if (gui) texts.push_back({std::string(s), x, y, c});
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
};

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
  EXPECT_TRUE(r.has_text(message(1).text));
  // Y on 1: message 50, whose text waits for the loadout panel.
  t.key(Key::Y);
  EXPECT_FALSE(r.has_text(kTutorialTitle));
  EXPECT_TRUE(r.has_text("Message: 50 / 50"));
  EXPECT_FALSE(r.has_text(message(50).text));
  t.key(Key::O);
  EXPECT_TRUE(r.has_text(message(50).text));
  // Hidden, the box draws nothing; the red play button stays.
  t.key(Key::F12);
  EXPECT_FALSE(r.has_text("Message: 50 / 50"));
  EXPECT_EQ(r.named("sTutorialArrow").size(), 0u);
  EXPECT_EQ(r.named("sRedPlay").size(), 1u);
}

}  // namespace
