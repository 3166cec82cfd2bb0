// SPDX-License-Identifier: GPL-3.0-or-later
// Parsing of the command line.
#include "harness/cli.h"

#include <charconv>

#include "marovant_version.h"
#include "runtime/files.h"

namespace mv {
namespace {

// Turns the argument list into an Options, or into no value and a filled CliError. The list is
// walked once from left to right, and an option that needs a value also consumes the argument
// after it. Numbers go through one strict reader that accepts decimal digits alone, so an empty
// string, a sign, a space, trailing text or a value beyond 64 bits gives no number. Rules that tie
// two options together are checked after the walk, so the order of the options does not matter to
// them.
std::optional<std::uint64_t> whole(const std::string& s) {
  std::uint64_t v = 0;
  if (s.empty()) return std::nullopt;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Parsing stops at the first character that is no digit, so for "12x" p points at the x, short
  // of the end, and the whole string is refused.
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

const char* usage_text() {
  // The default size in this text repeats the initial width and height in Options, so the two have
  // to change together.
  return "usage: marovant [options]\n"
         "  --headless            no window and no audio device; frames run as fast as they can\n"
         "  --seed N              seed the random generator with N instead of the clock\n"
         "  --room NAME           after the title's start-up steps (seed, settings), go straight to room "
         "NAME\n"
         "  --frames N            quit after frame N\n"
         "  --scenario NAME       after the title's start-up steps, play scenario NAME (convoy, duel,\n"
         "                        bombers, beachhead, sweep)\n"
         "  --settings FILE       read and write the settings file FILE instead of the user's own\n"
         "  --input FILE          play the input script FILE\n"
         "  --record FILE         write this run's input to FILE in the same format\n"
         "  --screenshot F:FILE   at the end of frame F save what the screen shows as PNG (repeatable)\n"
         "  --size WxH            window and screenshot size (default 1280x720)\n"
         "  --report              at exit print one JSON object on stdout\n"
         "  --dump KIND           with --report, list every instance of KIND, a kind or a group "
         "(repeatable)\n"
         "  --autopilot           a computer player plays the battle (a demo, and soak runs)\n"
         "  --monkey              random keys and taps, decided by the seed\n"
         "  --audit               check the world's health every 60 frames; exit 3 at the first fault\n"
         "  --datadir DIR         read the game's art from DIR (default: next to the binary, the install\n"
         "                        prefix, then $XDG_DATA_DIRS; without one the art built in)\n"
         "  --fullscreen, --windowed, --help, --version\n";
}

// Adjacent literals are joined at compile time, so the macro must expand to a string literal.
const char* version_text() { return "marovant " MAROVANT_VERSION; }

std::optional<Options> parse_command_line(const std::vector<std::string>& given, CliError& error) {
  Options o;
  auto fail = [&](const std::string& msg) {
    error.message = escape_for_terminal(msg);
    return std::nullopt;
  };
  // `--option=value` is `--option value`; `--` ends the options (the game takes nothing
  // after them). A value given with `=` belongs to its option whatever it looks like.
  std::vector<std::string> args;
  std::vector<bool> glued;  // the argument after this one came with `=`
  for (size_t i = 0; i < given.size(); ++i) {
    const std::string& a = given[i];
    if (a == "--") {
      if (i + 1 < given.size())
        return fail("unexpected argument: " + given[i + 1] + " (see marovant --help)");
      break;
    }
    const size_t eq = a.find('=');
    if (a.rfind("--", 0) == 0 && eq != std::string::npos) {
      args.push_back(a.substr(0, eq));
      glued.push_back(true);
      args.push_back(a.substr(eq + 1));
      glued.push_back(false);
    } else {
      args.push_back(a);
      glued.push_back(false);
    }
  }
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    // An option that takes no value, given one with `=`.
    const auto no_value = [&]() -> bool { return glued[i]; };
    std::string v;
    static const char* const kFlags[] = {"--headless",   "--report",   "--autopilot", "--monkey", "--audit",
                                         "--fullscreen", "--windowed", "--help",      "--version"};
    for (const char* f : kFlags)
      if (a == f && no_value()) return fail(a + " takes no value (see marovant --help)");
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--seed") {
      if (!value(v)) return fail("--seed needs a number");
      auto n = whole(v);
      if (!n) return fail("--seed: not a whole number: " + v);
      o.seed = n;
    } else if (a == "--scenario") {
      if (!value(v) || v.empty()) return fail("--scenario needs a scenario's name");
      o.scenario = v;
    } else if (a == "--room") {
      if (!value(v) || v.empty()) return fail("--room needs a room name");
      o.room = v;
    } else if (a == "--frames") {
      if (!value(v)) return fail("--frames needs a number");
      auto n = whole(v);
      if (!n || *n == 0) return fail("--frames: not a positive whole number: " + v);
      o.frames = n;
    } else if (a == "--settings") {
      if (!value(v) || v.empty()) return fail("--settings needs a file");
      o.settings = v;
    } else if (a == "--input") {
      if (!value(v) || v.empty()) return fail("--input needs a file");
      o.input = v;
    } else if (a == "--record") {
      if (!value(v) || v.empty()) return fail("--record needs a file");
      o.record = v;
    } else if (a == "--screenshot") {
      if (!value(v)) return fail("--screenshot needs F:FILE");
      const size_t colon = v.find(':');
      auto f = colon == std::string::npos ? std::nullopt : whole(v.substr(0, colon));
      if (!f || *f == 0 || colon + 1 >= v.size()) return fail("--screenshot: expected F:FILE, got " + v);
      o.screenshots.push_back({*f, v.substr(colon + 1)});
    } else if (a == "--size") {
      if (!value(v)) return fail("--size needs WxH");
      const size_t x = v.find('x');
      auto w = x == std::string::npos ? std::nullopt : whole(v.substr(0, x));
      auto h = x == std::string::npos ? std::nullopt : whole(v.substr(x + 1));
      if (!w || !h || *w < 64 || *h < 64 || *w > 16384 || *h > 16384)
        return fail("--size: expected WxH between 64 and 16384, got " + v);
      o.width = static_cast<int>(*w);
      o.height = static_cast<int>(*h);
    } else if (a == "--report") {
      o.report = true;
    } else if (a == "--autopilot") {
      o.autopilot = true;
    } else if (a == "--monkey") {
      o.monkey = true;
    } else if (a == "--audit") {
      o.audit = true;
    } else if (a == "--dump") {
      if (!value(v) || v.empty()) return fail("--dump needs a kind");
      o.dump.push_back(v);
    } else if (a == "--datadir") {
      if (!value(v) || v.empty()) return fail("--datadir needs a folder");
      o.datadir = v;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
      o.windowed = false;
    } else if (a == "--windowed") {
      o.windowed = true;
      o.fullscreen = false;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else {
      return fail(std::string(a.size() > 1 && a[0] == '-' ? "unknown option: " : "unexpected argument: ") +
                  a + " (see marovant --help)");
    }
  }
  if (!o.dump.empty() && !o.report) return fail("--dump needs --report");
  if (o.frames)
    for (const Screenshot& s : o.screenshots)
      if (s.frame > *o.frames)
        return fail("--screenshot: frame " + std::to_string(s.frame) + " comes after --frames " +
                    std::to_string(*o.frames) + " and would never be taken");
  return o;
}

}  // namespace mv
