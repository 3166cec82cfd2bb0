// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzing the command line: the bytes, cut at NULs into arguments, either parse or
// give one printable line naming what is wrong. What parses is then run headless for a
// few frames, its files kept in a folder of its own (the fuzzer never writes where an
// argument points): a bad room or kind is one line of error, anything else plays.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "harness/cli.h"
#include "harness/run.h"
#include "runtime/platform.h"

namespace {

constexpr std::uint64_t kMostFrames = 30;

// One line of printable text.
bool one_printable_line(const std::string& s) {
  if (s.empty()) return false;
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

// Every line that a run printed to its error stream starts with the game's name.
bool lines_are_named(const std::string& text) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("marovant: ", 0) != 0 && line.rfind("  ", 0) != 0 && !line.empty()) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("marovant-fuzz-cli-" + std::to_string(getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  std::vector<std::string> args;
  std::string cur;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(static_cast<char>(data[i]));
    }
  }
  if (size > 0) args.push_back(cur);

  mv::CliError error;
  auto o = mv::parse_command_line(args, error);
  if (!o) {
    if (!one_printable_line(error.message)) std::abort();
    return 0;
  }
  if (o->help || o->version) return 0;
  // Played here: headless, briefly, with every file in the fuzzer's own folder.
  o->headless = true;
  o->frames = std::min<std::uint64_t>(o->frames.value_or(kMostFrames), kMostFrames);
  o->settings = (dir / "savedata.ini").string();
  o->input.clear();
  o->record.clear();
  o->screenshots.clear();
  o->datadir.clear();
  auto platform = mv::make_null_platform();
  std::ostringstream out, err;
  const int code = mv::run_game(*o, *platform, out, err);
  if (code != 0 && code != 2) std::abort();
  if (!lines_are_named(err.str())) std::abort();
  return 0;
}
