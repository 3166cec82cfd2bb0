// SPDX-License-Identifier: GPL-3.0-or-later
// The crash report: on a fatal signal the game writes a short report (what went wrong,
// the version, the seed, the frame and room, a backtrace) into the player's state
// folder, $XDG_STATE_HOME/marovant/ (~/.local/state/marovant/), says on stderr where
// it is, and dies of the same signal as it would have without it.
#pragma once

#include <cstdint>
#include <string>

namespace mv::crash {

// Where reports go: $XDG_STATE_HOME/marovant when that is absolute, else
// HOME/.local/state/marovant; empty with no home at all.
std::string report_dir();

// Makes the folder (0700, a symlink there refused), opens it and sets the handler for
// SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT. True when armed; else `error` says why
// in a few words and the game plays on without reports. Call once, early.
bool arm(const std::string& dir, std::string& error);

// What the report tells of the game at the moment it crashed: kept up to date by the
// frame loop, read by the handler. `room` must outlive the run (the rooms' own names).
void note(std::uint64_t seed, std::uint64_t frame, const char* room);

}  // namespace mv::crash
