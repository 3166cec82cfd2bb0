// SPDX-License-Identifier: GPL-3.0-or-later
// The player's best result in each scenario (and, in its own [battle] section, in the
// ordinary battles), kept in records.ini in the user's data folder and written as safely as the settings: a
// fresh file renamed over the old. A records file that cannot be read is said once and left as it is: the
// game plays on without records rather than write over what it could not read.
#include <cmath>
#include <filesystem>

#include "runtime/files.h"
#include "runtime/ini.h"
#include "runtime/world.h"
#include "scenarios/scenarios.h"

namespace mv {
namespace {

// A count or a time as the file keeps it: a whole number from 0 up, else 0.
int whole(const Ini& ini, std::string_view section, std::string_view key) {
  const double v = ini.get_real(section, key, 0);
  if (!(v >= 0) || v > 1e9) return 0;
  return static_cast<int>(std::floor(v));
}

// A file of ours holds only sections, key=value lines, blanks and comments.
bool looks_like_records(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.remove_suffix(1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[' && line.back() == ']') continue;
    if (line.find('=') != std::string_view::npos && line.front() != '=') continue;
    return false;
  }
  return true;
}

}  // namespace

bool load_records(World& w, Ini& ini) {
  const std::string& path = w.host().records_file;
  if (path.empty()) {
    ini = Ini::parse(w.host().records_kept);
    return true;
  }
  std::string text, error;
  switch (read_regular_file(path, Ini::kMostBytes, text, error)) {
    case ReadResult::Missing:
      return true;
    case ReadResult::Failed:
      break;
    case ReadResult::Ok:
      if (looks_like_records(text)) {
        ini = Ini::parse(text);
        return true;
      }
      error = "not a records file";
      break;
  }
  if (w.host().warn)
    w.host().warn("records " + escape_for_terminal(path) + ": could not be read (" + error +
                  "); best results are not kept this time and the file is left as it is");
  return false;
}

void save_records(World& w, const Ini& ini) {
  const std::string& path = w.host().records_file;
  if (path.empty()) {
    w.host().records_kept = ini.to_text();
    return;
  }
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  std::string error;
  if (!ini.save(path, &error) && w.host().warn)
    w.host().warn("records " + escape_for_terminal(path) + ": could not be saved (" + error + ")");
}

Record record_of(World& w, const Scenario& s) {
  Ini ini;
  load_records(w, ini);
  Record r;
  r.played = whole(ini, s.id, "played");
  r.won = std::min(whole(ini, s.id, "won"), r.played);
  r.best = r.won > 0 ? whole(ini, s.id, "best") : 0;
  return r;
}

void add_result(World& w, const Scenario& s, bool won, int frames) {
  Ini ini;
  if (!load_records(w, ini)) return;
  Record r = record_of(w, s);
  r.played += 1;
  if (won) {
    r.won += 1;
    if (r.best == 0 || frames < r.best) r.best = frames;
  }
  ini.set_real(s.id, "played", r.played);
  ini.set_real(s.id, "won", r.won);
  ini.set_real(s.id, "best", r.best);
  save_records(w, ini);
}

std::string best_text(const Record& r) {
  if (r.played == 0) return "Not yet played.";
  const std::string tally = " (" + std::to_string(r.won) + " won of " + std::to_string(r.played) + ")";
  if (r.won == 0) return "Not yet won" + tally + ".";
  return "Best: won in " + clock_text(r.best) + tally + ".";
}

}  // namespace mv
