// SPDX-License-Identifier: GPL-3.0-or-later
// The player's files as the game reads and writes them: only regular files are read
// (never blocking on a FIFO or a device), with a cap on size; a save replaces the file
// whole, keeping its mode and any symlink to it, so nothing is half written or lost.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mv {

enum class ReadResult {
  Ok,       // the whole file is in `out`
  Missing,  // nothing by that name (a dangling symlink too)
  Failed,   // there is something there, and it could not be read whole: `error` says why
};

// Reads a regular file of at most `most_bytes`. `error` is the reason in a few words
// ("Permission denied", "not a regular file", "larger than 1 MiB").
ReadResult read_regular_file(const std::string& path, std::size_t most_bytes, std::string& out,
                             std::string& error);

// Opens (creating it if need be) a regular file for writing from its start, without
// blocking: a FIFO, a device or a folder is refused before anything is done to it.
// The descriptor, or -1 with the reason in `error`.
int open_regular_for_writing(const std::string& path, std::string& error);

// Where a write to `path` lands: symlinks followed to the file they name, which may not
// exist yet. False (with the reason) for a loop or an unreadable link.
bool resolve_links(const std::string& path, std::string& target, std::string& error);

// Writes `text` as the new content of `path`, atomically: a fresh temporary beside the
// target, synced, renamed over it, and the directory synced. A symlink at `path` keeps
// pointing at its file, whose mode is kept. A file that is read-only is not replaced.
// Temporaries left by an earlier save that was cut short are removed. On failure the old
// file is untouched.
// Links::Replace is for the game's own disposable files (the sound cache): a symlink at
// `path` is itself replaced by the new file, and nothing is ever written through it.
enum class Links { Follow, Replace };
bool replace_file(const std::string& path, const std::string& text, std::string& error,
                  Links links = Links::Follow);

// The same in two steps, for a file written as the game goes (a recording): a fresh
// temporary beside the target, open for writing (-1 with the reason when the target
// cannot be replaced), then, once all is written, synced and renamed over the target.
// When `write_error` is not 0 (the errno of a write that failed), or the sync or the
// rename fails, the temporary is removed and the target is untouched.
struct Replacement {
  std::string temp, target, dir;
};
int begin_replacing(const std::string& path, Replacement& r, std::string& error, Links links = Links::Follow);
bool finish_replacing(int fd, const Replacement& r, int write_error, std::string& error);

// The user's home: $HOME when set, else the password database's entry; empty if neither.
std::string home_dir();

// The game's own folder of a kind, by the XDG base directory rules: $XDG_CONFIG_HOME,
// $XDG_DATA_HOME, $XDG_STATE_HOME or $XDG_CACHE_HOME when set to an absolute path, else
// ~/.config, ~/.local/share, ~/.local/state or ~/.cache; with "/marovant" after it.
// Empty when there is no home at all.
enum class UserDir { Config, Data, State, Cache };
std::string user_dir(UserDir kind);

// A name or word as it can be shown on a terminal: control bytes and bytes outside
// ASCII as \xNN, so that a bad name cannot print escape sequences.
std::string escape_for_terminal(std::string_view s);

}  // namespace mv
