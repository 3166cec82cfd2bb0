// SPDX-License-Identifier: GPL-3.0-or-later
// The game's data folder: the art an install keeps on disk beside the copy built into
// the binary. It is looked for next to the binary, then under the install prefix, then
// in $XDG_DATA_DIRS, unless --datadir names it. Only SVG text is read from it; nothing
// there is ever run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mv::assets {

// Where the game was started from and what it was built for.
struct DataDirPlaces {
  std::string override_dir;   // --datadir; when set, the only place looked at
  std::string exe_dir;        // the folder holding the binary; empty when unknown
  std::string prefix_dir;     // the install prefix's data folder (share/marovant)
  const char* xdg_data_dirs;  // $XDG_DATA_DIRS, null when unset
};

struct DataDirCandidate {
  std::string dir;
  std::string how;  // "--datadir", "next to the binary", "install prefix", "XDG_DATA_DIRS"
};

// Every folder to look at, in order (no duplicates, relative XDG entries left out).
std::vector<DataDirCandidate> data_dir_candidates(const DataDirPlaces& p);
// The first candidate holding a sprites folder; an empty dir when none does.
DataDirCandidate find_data_dir(const DataDirPlaces& p);
// The folder holding the running binary (from /proc/self/exe); empty when unknown.
std::string executable_dir();
// The places of this build and this run.
DataDirPlaces this_run_places(const std::string& override_dir);

// What reading a data folder's art came to.
struct DiskArt {
  int read = 0;                       // sprites now drawn from the folder
  std::vector<std::string> warnings;  // one line each: a sprite kept as built, and why
};
// Reads DIR/sprites/NAME.svg for every sprite the game has. A file that is missing is
// drawn as built; one that cannot be read, is not such an SVG, or whose size, frames,
// origin or shape differ from the built one is drawn as built too, with a warning:
// contacts and distances stand on those, and they stay the same on every install.
// Call before the platform is made; not thread-safe against sprite_svg.
DiskArt use_data_dir(const std::string& dir);
// Forgets what use_data_dir read: every sprite drawn as built again.
void forget_data_dir();
// A sprite's SVG text: the data folder's copy when one was read, else the built one;
// empty for a name the game has no sprite of.
std::string_view sprite_svg(std::string_view name);

}  // namespace mv::assets
