// Running the game from its command line: the frame loop with input scripts,
// recording, screenshots and the report.
#pragma once

#include <iosfwd>
#include <string>

namespace mv {

struct Options;
class Platform;

// Runs the game as the options ask; returns the process exit code. Errors go to
// `err` as one line. `data_dir` is the folder the art was read from (the report tells
// it), empty for the art built in.
int run_game(const Options& o, Platform& platform, std::ostream& out, std::ostream& err,
             const std::string& data_dir = {});

}  // namespace mv
