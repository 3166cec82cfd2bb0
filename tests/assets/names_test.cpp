// Every sprite and sound the game names has its asset.
#include "runtime/names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "assets/embedded.h"
#include "game.h"
#include "runtime/media.h"
#include "sound/catalog.h"

using namespace mv;

namespace {

// Names that only the tests and benchmarks make up.
bool made_up(const std::string& name) {
  for (const char* prefix : {"sTest", "sShot", "sndTest", "b"})
    if (name.rfind(prefix, 0) == 0) return true;
  return name.empty();
}

// Sprites of kinds whose art is still being drawn; each draws a labelled placeholder
// until its SVG lands. This list only ever shrinks.
const std::set<std::string> kArtToCome = {"sPT", "sLandingShip", "sAiMarines", "sCaptureFlag"};

TEST(Assets, EverySpriteTheGameNamesHasItsSvg) {
  Registry reg;
  register_game(reg);
  std::vector<std::string> missing;
  for (std::uint16_t i = 1; i <= name_count(NameSpace::Sprite); ++i) {
    const std::string& name = name_of(NameSpace::Sprite, i);
    if (made_up(name) || kArtToCome.count(name)) continue;
    if (!SpriteBook::game().has(SpriteRef::from_id(i))) missing.push_back(name);
  }
  EXPECT_TRUE(missing.empty()) << "no SVG for: " << ::testing::PrintToString(missing);
  // And every embedded file reads as a sprite.
  for (const auto& f : assets::sprite_files())
    EXPECT_TRUE(assets::read_sprite_info(std::string_view(f.data, f.size))) << f.name;
}

TEST(Assets, EverySoundTheGameNamesIsMade) {
  std::vector<std::string> missing;
  for (std::uint16_t i = 1; i <= name_count(NameSpace::Sound); ++i) {
    const std::string& name = name_of(NameSpace::Sound, i);
    if (!made_up(name) && !sound::find(name)) missing.push_back(name);
  }
  EXPECT_TRUE(missing.empty()) << "no sound for: " << ::testing::PrintToString(missing);
}

TEST(Assets, SpriteHeadersReadOrAreRefused) {
  struct Case {
    const char* svg;
    bool ok;
    double w, h, ox, oy;
    int frames;
  };
  const Case cases[] = {
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="250" height="50" viewBox="0 0 500 50" data-frames="2">)",
       true, 125, 50, 62.5, 25, 2},
      {R"(<svg width="64" height="64" data-origin="16 0" stroke-width="3">)", true, 64, 64, 16, 0, 1},
      {R"(<svg height="64">)", false, 0, 0, 0, 0, 0},
      {R"(<svg width="-4" height="64">)", false, 0, 0, 0, 0, 0},
      {R"(<svg width="64" height="64" data-frames="0">)", false, 0, 0, 0, 0, 0},
      {R"(<svg width="64" height="64" data-origin="16">)", false, 0, 0, 0, 0, 0},
      {"not an svg at all", false, 0, 0, 0, 0, 0},
      {"<svg width=\"64\" height=\"64\"", false, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const auto info = assets::read_sprite_info(c.svg);
    ASSERT_EQ(info.has_value(), c.ok) << c.svg;
    if (!c.ok) continue;
    EXPECT_EQ(info->width, c.w) << c.svg;
    EXPECT_EQ(info->height, c.h);
    EXPECT_EQ(info->origin_x, c.ox);
    EXPECT_EQ(info->origin_y, c.oy);
    EXPECT_EQ(info->frames, c.frames);
  }
}

}  // namespace
