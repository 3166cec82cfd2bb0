// Parsing the command line and picking the platform: the whole of main().
#include <ostream>

#include "harness/cli.h"
#include "harness/run.h"
#include "platform/platform.h"

namespace mv {

// Turns the arguments into an exit code: 2 for a bad command line, 0 after help or version, 1 when
// the desktop cannot start, else run_game's own.
int game_main(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CliError error;
  auto o = parse_command_line(args, error);
  if (!o) {
    err << "marovant: " << error.message << "\n";
    if (error.show_usage) err << usage_text();
    return 2;
  }
  // Help is tested before version, and both return before any platform is made.
  if (o->help) {
    out << usage_text();
    return 0;
  }
  if (o->version) {
    out << version_text() << "\n";
    return 0;
  }
  std::unique_ptr<Platform> platform;
  if (o->headless) {
    platform = make_headless_platform(*o);
  } else {
    std::string perr;
    platform = make_desktop_platform(*o, perr);
    if (!platform) {
      err << "marovant: " << perr << "\n";
      return 1;
    }
  }
  // The platform is only lent: it is destroyed here, after run_game returns.
  return run_game(*o, *platform, out, err);
}

}  // namespace mv
