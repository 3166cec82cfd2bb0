// SPDX-License-Identifier: GPL-3.0-or-later
// Where the game looks for its art, and what it takes from there.
#include "assets/data_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "assets/embedded.h"

namespace fs = std::filesystem;
using namespace mv::assets;

namespace {

// Each candidate becomes "dir (how)", in search order, so one vector comparison checks the folder,
// the reason for it and its rank.
std::vector<std::string> dirs(const DataDirPlaces& p) {
  std::vector<std::string> out;
  for (const auto& c : data_dir_candidates(p)) out.push_back(c.dir + " (" + c.how + ")");
  return out;
}

}  // namespace

TEST(DataDir, LooksNextToTheBinaryThenUnderThePrefixThenInXdgDataDirs) {
  struct Case {
    // In order: the --datadir value, the binary's folder, the install prefix's folder and the
    // XDG_DATA_DIRS value, where null means unset. An empty string leaves that place out.
    DataDirPlaces places;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {{"", "/opt/mv/bin", "/usr/local/share/marovant", "/a:/b/"},
       {"/opt/mv/bin/assets (next to the binary)", "/opt/mv/bin/../share/marovant (next to the binary)",
        "/usr/local/share/marovant (install prefix)", "/a/marovant (XDG_DATA_DIRS)",
        "/b/marovant (XDG_DATA_DIRS)"}},
      // Unset or empty, the XDG default; relative and empty entries left out; the
      // prefix's folder not looked at twice.
      {{"", "", "/usr/local/share/marovant", nullptr},
       {"/usr/local/share/marovant (install prefix)", "/usr/share/marovant (XDG_DATA_DIRS)"}},
      {{"", "", "/usr/share/marovant", "rel:::/usr/share"}, {"/usr/share/marovant (install prefix)"}},
      // --datadir alone, whatever else there is.
      {{"/my/art/", "/opt/mv/bin", "/usr/share/marovant", "/a"}, {"/my/art (--datadir)"}},
  };
  for (const Case& c : cases) EXPECT_EQ(dirs(c.places), c.order);
}

TEST(DataDir, TheFirstFolderWithSpritesIsTakenAndOnlyArtOfTheGamesOwnShapeIsDrawn) {
  const std::string root = ::testing::TempDir() + "/marovant_data_" + std::to_string(getpid());
  // The process id keeps concurrent runs apart; clearing first removes what an earlier run with
  // the same id may have left.
  fs::remove_all(root);
  // bin must exist for a path through bin/.. to resolve, and it gets no assets folder, so the
  // search has to go on to the share folder beside it.
  fs::create_directories(root + "/bin");
  fs::create_directories(root + "/share/marovant/sprites");
  fs::create_directories(root + "/xdg/marovant/sprites");
  const DataDirPlaces places{"", root + "/bin", "/nonexistent/share/marovant", (root + "/xdg").c_str()};
  EXPECT_EQ(find_data_dir(places).dir, root + "/bin/../share/marovant");
  EXPECT_EQ(find_data_dir({"", "", "", (root + "/xdg").c_str()}).dir, root + "/xdg/marovant");
  // Finding no folder with sprites is an ordinary result, told by an empty dir.
  EXPECT_EQ(find_data_dir({"", "", "", "/nonexistent"}).dir, "");

  // One sprite retouched in its own shape, one with another size, one not an SVG.
  const std::string sprites = root + "/share/marovant/sprites/";
  const EmbeddedFile* carrier = find_sprite_file("sCarrier");
  ASSERT_NE(carrier, nullptr);
  std::string retouched(carrier->data, carrier->size);
  // Going in before the last closing tag leaves the root element's header untouched, so the size
  // still matches the embedded sprite's.
  retouched.insert(retouched.rfind("</svg>"), "<circle cx=\"10\" cy=\"10\" r=\"2\" fill=\"#ff0000\"/>\n");
  // The temporary stream closes at the end of the statement, so the file is complete before
  // use_data_dir reads it.
  std::ofstream(sprites + "sCarrier.svg") << retouched;
  std::ofstream(sprites + "sDD.svg")
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"999\" height=\"9\"></svg>";
  std::ofstream(sprites + "sPalm.svg") << "not a picture";
  const DiskArt art = use_data_dir(root + "/share/marovant");
  EXPECT_EQ(art.read, 1);
  // Fatal on a mismatch, since the lines below index both warnings.
  ASSERT_EQ(art.warnings.size(), 2u);
  EXPECT_NE(art.warnings[0].find("sDD.svg: its size differs"), std::string::npos) << art.warnings[0];
  EXPECT_NE(art.warnings[1].find("sPalm.svg: not a sprite SVG"), std::string::npos) << art.warnings[1];
  EXPECT_EQ(sprite_svg("sCarrier"), retouched);
  const EmbeddedFile* dd = find_sprite_file("sDD");
  // A refused file leaves the embedded drawing in use.
  EXPECT_EQ(sprite_svg("sDD"), std::string_view(dd->data, dd->size));
  EXPECT_EQ(sprite_svg("sNoSuchSprite"), "");
  // The art taken from disk outlasts the call that read it, so it is dropped here lest later tests
  // in this process see the retouched carrier.
  forget_data_dir();
  EXPECT_EQ(sprite_svg("sCarrier"), std::string_view(carrier->data, carrier->size));
  fs::remove_all(root);
}

// A sprite whose paths would take the rasteriser minutes (one path of 32,000 points drew
// for 41 s) is drawn as built, with its one line; one of the game's own length is read.
TEST(DataDir, ArtTooCostlyToDrawIsDrawnAsBuilt) {
  const std::string root = ::testing::TempDir() + "/marovant_costly_" + std::to_string(getpid());
  fs::remove_all(root);
  fs::create_directories(root + "/sprites");
  const EmbeddedFile* button = find_sprite_file("sButton128x64");
  ASSERT_NE(button, nullptr);
  const std::string built(button->data, button->size);
  struct Case {
    const char* what;
    int paths, points;
    const char* quote;
    const char* says;  // empty: read
  };
  const Case cases[] = {
      {"a path as long as the game's own", 3, 500, "\"", ""},
      {"one path too long", 1, 16000, "\"", "a path of 32002 numbers would take too long to draw"},
      {"one too long, quoted singly", 1, 16000, "'", "a path of 32002 numbers"},
      {"many long paths", 12, 3000, "\"", "numbers would take too long to draw (at most 60000)"},
  };
  for (const Case& c : cases) {
    std::string svg = built, paths;
    for (int p = 0; p < c.paths; ++p) {
      paths += "<path d=" + std::string(c.quote) + "M0,0 L";
      for (int i = 0; i < c.points; ++i)
        paths += std::to_string((i * 7919) % 128) + "," + std::to_string(i % 2 * 64) + " ";
      paths += "Z" + std::string(c.quote) + " fill=\"#fff\"/>\n";
    }
    svg.insert(svg.rfind("</svg>"), paths);
    std::ofstream(root + "/sprites/sButton128x64.svg") << svg;
    const DiskArt art = use_data_dir(root);
    if (*c.says) {
      EXPECT_EQ(art.read, 0) << c.what;
      ASSERT_EQ(art.warnings.size(), 1u) << c.what;
      EXPECT_NE(art.warnings[0].find(c.says), std::string::npos) << art.warnings[0];
      EXPECT_EQ(sprite_svg("sButton128x64"), built) << c.what;
    } else {
      EXPECT_EQ(art.read, 1) << c.what;
      EXPECT_TRUE(art.warnings.empty()) << c.what;
    }
    forget_data_dir();
  }
  fs::remove_all(root);
}
