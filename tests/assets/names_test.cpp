// SPDX-License-Identifier: GPL-3.0-or-later
// Every kind the game names is built or listed as still to come, and every sprite and
// sound it names has its asset or is listed as art still to come.
#include "runtime/names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <string>

#include "assets/embedded.h"
#include "game.h"
#include "placeholders.h"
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

// Every line of the game's code, comments left out.
void for_each_line_of_code(const std::function<void(const std::string&)>& fn) {
  for (const char* dir : {"src", "app"}) {
    for (const auto& e :
         std::filesystem::recursive_directory_iterator(std::string(MAROVANT_SOURCE_DIR) + "/" + dir)) {
      const std::string ext = e.path().extension().string();
      if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      std::ifstream in(e.path());
      for (std::string line; std::getline(in, line);) {
        if (const auto c = line.find("//"); c != std::string::npos) line.erase(c);
        fn(line);
      }
    }
  }
}

// Every name the game's code spells out: the argument of each `Ref{"..."}` or
// `Ref name{"..."}` of the given type, and every string literal spelt like such a name
// (tables hold names as plain strings).
std::set<std::string> names_in_code(const std::string& ref_type, const std::string& spelling) {
  const std::regex made(R"(\b)" + ref_type + R"re(\s*(?:\w+\s*(?:\[\s*\w*\s*\])?\s*)?[{(]\s*"([^"]*)")re");
  const std::regex literal("\"(" + spelling + ")\"");
  std::set<std::string> names;
  for_each_line_of_code([&](const std::string& line) {
    for (const std::regex* re : {&made, &literal})
      for (std::sregex_iterator m(line.begin(), line.end(), *re), end; m != end; ++m) names.insert((*m)[1]);
  });
  return names;
}

const Registry& game() {
  static const Registry reg = [] {
    Registry r;
    register_game(r);
    return r;
  }();
  return reg;
}

// The handlers a kind has of its own, by name. Contacts are left out: other kinds'
// tables give them to the kinds they hit.
std::vector<std::pair<const char*, Handler>> own_handlers(const Kind& k) {
  std::vector<std::pair<const char*, Handler>> h = {{"create", k.create},
                                                    {"frame", k.frame},
                                                    {"draw", k.draw},
                                                    {"GUI draw", k.gui_draw},
                                                    {"GUI overlay", k.gui_overlay},
                                                    {"left the room", k.left_room},
                                                    {"room edge", k.room_edge},
                                                    {"game start", k.game_start}};
  for (size_t i = 0; i < k.timer.size(); ++i) h.push_back({"timer", k.timer[i]});
  // The key and press handlers have other types; only whether they are there counts.
  const Handler any = +[](World&, Instance&) {};
  for (const auto& [name, there] : {std::pair{"key held", k.key_held != nullptr},
                                    {"key pressed", k.key_pressed != nullptr},
                                    {"key released", k.key_released != nullptr},
                                    {"clicked", k.clicked != nullptr},
                                    {"screen pressed", k.screen_pressed != nullptr}})
    h.push_back({name, there ? any : nullptr});
  return h;
}

TEST(Names, EveryKindTheGameNamesIsBuiltOrStillToCome) {
  const std::set<std::string> named = names_in_code("KindRef", "o[A-Z0-9][A-Za-z0-9_]*");
  ASSERT_GT(named.size(), 100u) << "the scan of the game's code found too little";
  std::set<std::string> to_come;
  for (KindRef k : kinds_to_come()) to_come.insert(k.name());
  // Built: a group, or a kind with a look or a handler of its own. Being the target of
  // another kind's contact rule is not enough.
  std::vector<std::string> unknown;
  for (const std::string& name : named) {
    if (to_come.count(name)) continue;
    const Kind& k = game().get(KindRef(name));
    bool own = k.is_group || k.sprite;
    for (const auto& h : own_handlers(k)) own |= h.second != nullptr;
    if (!k.defined || !own) unknown.push_back(name);
  }
  // A kind's name in the code is its name in the game: `KindRef oZero{"oZero"}`.
  const std::regex declared(R"re(\bKindRef\s+(\w+)\s*\{\s*"([^"]*)"\s*\})re");
  for_each_line_of_code([&](const std::string& line) {
    for (std::sregex_iterator m(line.begin(), line.end(), declared), end; m != end; ++m)
      EXPECT_EQ((*m)[1].str(), (*m)[2].str()) << "a kind declared under another name: " << line;
  });
  EXPECT_TRUE(unknown.empty()) << "named but neither built nor listed as still to come (a misspelling?): "
                               << ::testing::PrintToString(unknown);
  // A kind still to come does nothing but what its stand-in gives it: once it is given
  // behaviour it leaves the list.
  Registry stand_ins;
  register_placeholders(stand_ins);
  for (KindRef k : kinds_to_come()) {
    EXPECT_TRUE(named.count(k.name())) << k.name() << " is listed but the game never names it";
    const auto built = own_handlers(game().get(k)), stand_in = own_handlers(stand_ins.get(k));
    for (size_t i = 0; i < built.size(); ++i)
      EXPECT_EQ(built[i].second, stand_in[i].second)
          << k.name() << " has a " << built[i].first
          << " handler: it is built, so take it off the kinds to come";
  }
}

TEST(Assets, EverySpriteTheGameNamesHasItsSvg) {
  std::set<std::string> named = names_in_code("SpriteRef", "s[A-Z0-9][A-Za-z0-9_]*");
  ASSERT_GT(named.size(), 50u) << "the scan of the game's code found too little";
  // And those the game makes up from its tables as it registers its kinds.
  game();
  for (std::uint16_t i = 1; i <= name_count(NameSpace::Sprite); ++i)
    if (!made_up(name_of(NameSpace::Sprite, i))) named.insert(name_of(NameSpace::Sprite, i));
  const std::set<std::string> to_come(art_to_come().begin(), art_to_come().end());
  std::vector<std::string> missing;
  for (const std::string& name : named)
    if (!to_come.count(name) && !SpriteBook::game().has(SpriteRef(name))) missing.push_back(name);
  EXPECT_TRUE(missing.empty()) << "no SVG for (a misspelling?): " << ::testing::PrintToString(missing);
  for (const std::string& name : to_come) {
    EXPECT_TRUE(named.count(name)) << name << " is listed as art to come but the game never names it";
    EXPECT_FALSE(SpriteBook::game().has(SpriteRef(name)))
        << name << " has its SVG: take it off the art to come";
  }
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
      // Contact outlines: one a frame, or one for all; three points at least, each x,y.
      {R"(<svg width="64" height="32" data-frames="2" data-shape="0,0 32,0 0,32; 1,1 9,1 1,9">)", true, 32,
       32, 16, 16, 2},
      {R"(<svg width="64" height="32" data-frames="2" data-shape="0,0 32,0 0,32">)", true, 32, 32, 16, 16, 2},
      {R"(<svg width="64" height="32" data-frames="2" data-shape="0,0 9,0 0,9;0,0 9,0 0,9;0,0 9,0 0,9">)",
       false, 0, 0, 0, 0, 0},
      {R"(<svg width="64" height="64" data-shape="0,0 32,0">)", false, 0, 0, 0, 0, 0},
      {R"(<svg width="64" height="64" data-shape="0 0 32 0 0 32">)", false, 0, 0, 0, 0, 0},
      {R"(<svg width="64" height="64" data-shape="0,0 32,x 0,32">)", false, 0, 0, 0, 0, 0},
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
    const SpriteOutline outline = assets::read_sprite_outline(c.svg);
    if (std::string_view(c.svg).find("data-shape") == std::string_view::npos)
      EXPECT_TRUE(outline.frames.empty());
    else
      EXPECT_FALSE(outline.frames.empty()) << c.svg;
  }
}

}  // namespace
