// SPDX-License-Identifier: GPL-3.0-or-later
// The game's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mv {

struct Screenshot {
  std::uint64_t frame = 0;
  std::string file;
};

struct Options {
  bool headless = false;
  std::optional<std::uint64_t> seed;
  std::string room;
  std::string scenario;  // a scenario started straight away
  std::optional<std::uint64_t> frames;
  std::string settings;
  std::string input;
  std::string record;
  std::vector<Screenshot> screenshots;
  int width = 1280, height = 720;
  bool report = false;
  bool autopilot = false;  // a computer player plays through the keys and touches
  bool monkey = false;     // random keys and taps, the seed deciding
  bool audit = false;      // check the world's health every second; stop at the first fault
  std::vector<std::string> dump;
  std::string datadir;  // the game's data folder, instead of looking for one
  bool fullscreen = false;
  bool windowed = false;
  bool help = false;
  bool version = false;
};

struct CliError {
  std::string message;  // one line, naming the bad argument (escaped for a terminal)
};

// Parses argv (without argv[0]). Either options or an error.
std::optional<Options> parse_command_line(const std::vector<std::string>& args, CliError& error);
const char* usage_text();
const char* version_text();

}  // namespace mv
