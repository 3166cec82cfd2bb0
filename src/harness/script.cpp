// SPDX-License-Identifier: GPL-3.0-or-later
// Playing and recording input scripts.
#include "harness/script.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "runtime/files.h"
#include "runtime/ini.h"
#include "runtime/world.h"

namespace mv {
namespace {

// Reads input scripts into events, plays them into a world and writes a run's input back out as a
// script. parse_script checks every line and sorts the events by frame; ScriptPlayer then walks
// them in order, keeping a list of pointers still to be lifted. ScriptRecorder does the reverse,
// taking the input journal each frame and holding each pointer until it comes up, because a touch
// line needs its length. Both sides count a hold the same way, so a recorded touch plays back with
// the same number of frames.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

// The whole word has to be digits: "12x", "-1" and "+5" give nothing, and so does a number too
// large for 64 bits.
std::optional<std::uint64_t> whole(std::string_view s) {
  std::uint64_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

// Like whole, it must use up the entire word, and it also turns down infinity and NaN.
std::optional<double> real(std::string_view s) {
  double v = 0;
  auto [p, ec] = real_from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Scripts are small; a frame past this is a typo, not a plan.
constexpr std::uint64_t kMaxFrame = 1ull << 40;
// A long recorded game is a few megabytes; past this the file is not a script.
constexpr std::size_t kMostScriptBytes = 64u << 20;

}  // namespace

std::optional<std::vector<ScriptEvent>> parse_script(std::string_view text, std::string& error) {
  std::vector<ScriptEvent> events;
  size_t pos = 0;
  int line_no = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_no;
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const auto w = words(line);
    if (w.empty()) continue;
    auto fail = [&](const std::string& msg) {
      error = "line " + std::to_string(line_no) + ": " + msg;
      return std::nullopt;
    };
    if (line.find('\0') != std::string_view::npos) return fail("unreadable characters");
    ScriptEvent e;
    const size_t plus = w[0].find('+');
    const auto f = whole(w[0].substr(0, plus));
    if (!f || *f < 1 || *f > kMaxFrame)
      return fail("expected a frame number from 1, got '" + std::string(w[0]) + "'");
    e.frame = *f;
    if (plus != std::string_view::npos) {
      const auto k = whole(w[0].substr(plus + 1));
      if (!k || *k < 1 || *k > kMaxFrame)
        return fail("expected a step of the pause from 1 after '+', got '" + std::string(w[0]) + "'");
      e.step = *k;
    }
    if (w.size() < 2) return fail("expected press, release, tap or touch after the frame");
    const std::string_view verb = w[1];
    if (verb == "press" || verb == "release") {
      if (w.size() != 3) return fail(std::string(verb) + " takes one key");
      const auto k = key_from_name(w[2]);
      if (!k) return fail("unknown key '" + std::string(w[2]) + "'");
      e.type = verb == "press" ? ScriptEvent::Type::Press : ScriptEvent::Type::Release;
      e.key = *k;
    } else if (verb == "tap" || verb == "touch") {
      const size_t want = verb == "tap" ? 4 : 5;
      if (w.size() != want) return fail(verb == "tap" ? "tap takes X Y" : "touch takes X Y N");
      const auto x = real(w[2]);
      const auto y = real(w[3]);
      if (!x || !y) return fail("expected numbers for X and Y");
      e.x = *x;
      e.y = *y;
      if (verb == "tap") {
        e.type = ScriptEvent::Type::Tap;
      } else {
        const auto n = whole(w[4]);
        if (!n || *n < 1 || *n > kMaxFrame) return fail("expected a frame count from 1 for N");
        e.type = ScriptEvent::Type::Touch;
        e.hold = *n;
      }
    } else {
      return fail("unknown event '" + std::string(verb) + "'");
    }
    events.push_back(e);
  }
  std::stable_sort(events.begin(), events.end(), [](const ScriptEvent& a, const ScriptEvent& b) {
    return a.frame != b.frame ? a.frame < b.frame : a.step < b.step;
  });
  return events;
}

std::optional<std::vector<ScriptEvent>> load_script(const std::string& path, std::string& error) {
  std::string text, why;
  switch (read_regular_file(path, kMostScriptBytes, text, why)) {
    case ReadResult::Ok:
      break;
    case ReadResult::Missing:
      // Supplies the system's wording for a file that is not there, then shares the message below.
      why = std::strerror(ENOENT);
      [[fallthrough]];
    case ReadResult::Failed:
      error = "input " + escape_for_terminal(path) + ": cannot be read (" + why + ")";
      return std::nullopt;
  }
  std::string inner;
  auto events = parse_script(text, inner);
  // The parser's message can quote words from the script, so it is escaped for the terminal just
  // like the path.
  if (!events) error = "input " + escape_for_terminal(path) + " " + escape_for_terminal(inner);
  return events;
}

void press_pointer(World& w, std::int64_t id, double gx, double gy) {
  const ScreenLayout& l = w.layout();
  const Point px = l.gui_to_window(gx, gy);
  // The pointer is passed both as a GUI point and as a fraction of the window. Taking at least 1
  // avoids dividing by zero when the window has no size.
  const Point frac{px.x / std::max(1, l.window_w), px.y / std::max(1, l.window_h)};
  w.input().pointer_down(id, {gx, gy}, frac);
}

// The events must already be in frame order, as parse_script returns them; apply stops at the
// first one that lies ahead.
ScriptPlayer::ScriptPlayer(std::vector<ScriptEvent> events) : events_(std::move(events)) {}

namespace {
// Whether (frame, step) has come by (now, now_step): a pause's steps come before the
// frame they stand before.
bool due(std::uint64_t frame, std::uint64_t step, std::uint64_t now, std::uint64_t now_step) {
  return frame < now || (frame == now && step <= now_step);
}
}  // namespace

void ScriptPlayer::apply(std::uint64_t frame, World& w, std::uint64_t step) {
  // Lifts first, so a touch ending as another begins at the same point works.
  while (!lifts_.empty() && due(lifts_.begin()->first.first, lifts_.begin()->first.second, frame, step)) {
    w.input().pointer_up(lifts_.begin()->second);
    lifts_.erase(lifts_.begin());
  }
  while (next_ < events_.size() && due(events_[next_].frame, events_[next_].step, frame, step)) {
    const ScriptEvent& e = events_[next_++];
    switch (e.type) {
      case ScriptEvent::Type::Press:
        w.input().set_key(e.key, true);
        break;
      case ScriptEvent::Type::Release:
        w.input().set_key(e.key, false);
        break;
      case ScriptEvent::Type::Tap:
      case ScriptEvent::Type::Touch: {
        const std::int64_t id = next_id_++;
        press_pointer(w, id, e.x, e.y);
        // Held for frames of the battle, or for steps of the pause it was made in.
        const std::uint64_t n = e.type == ScriptEvent::Type::Tap ? 1 : e.hold;
        lifts_.emplace(step ? std::make_pair(frame, step + n) : std::make_pair(frame + n, std::uint64_t{0}),
                       id);
        break;
      }
    }
  }
}

bool ScriptRecorder::open(const std::string& path, std::string& error) {
  std::string why;
  const int fd = begin_replacing(path, replacing_, why);
  if (fd < 0) {
    error = "record " + escape_for_terminal(path) + ": cannot be written (" + why + ")";
    return false;
  }
  if (!(f_ = ::fdopen(fd, "w"))) {
    error = "record " + escape_for_terminal(path) + ": cannot be written (" + std::strerror(errno) + ")";
    finish_replacing(fd, replacing_, errno ? errno : EIO, why);
    return false;
  }
  path_ = path;
  line("# marovant input\n");
  return true;
}

void ScriptRecorder::line(const std::string& s) {
  if (!f_ || write_error_) return;
  errno = 0;
  if (std::fputs(s.c_str(), f_) < 0 || std::fflush(f_) != 0) write_error_ = errno ? errno : EIO;
}

namespace {
// "500" in a running battle, "500+3" at the third step of a pause before frame 500.
std::string when(std::uint64_t frame, std::uint64_t step) {
  std::string s = std::to_string(frame);
  if (step) s += "+" + std::to_string(step);
  return s;
}
}  // namespace

void ScriptRecorder::record(std::uint64_t frame, World& w, std::uint64_t step) {
  char buf[160];
  for (const Input::Change& c : w.input().take_journal()) {
    switch (c.type) {
      case Input::Change::Type::KeyDown:
      case Input::Change::Type::KeyUp:
        std::snprintf(buf, sizeof buf, "%s %s %s\n", when(frame, step).c_str(),
                      c.type == Input::Change::Type::KeyDown ? "press" : "release",
                      std::string(key_name(c.key)).c_str());
        line(buf);
        break;
      case Input::Change::Type::PointerDown:
        held_.push_back({c.id, frame, step, c.gui});
        break;
      case Input::Change::Type::PointerUp: {
        auto it = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.id == c.id; });
        if (it == held_.end()) break;
        // A touch made in a pause is held for its steps while the pause lasts.
        const std::uint64_t hold =
            it->since_step && frame == it->since
                ? std::max<std::uint64_t>(1, step > it->since_step ? step - it->since_step : 1)
                : std::max<std::uint64_t>(1, frame - it->since);
        std::snprintf(buf, sizeof buf, "%s touch %.3f %.3f %llu\n", when(it->since, it->since_step).c_str(),
                      it->at.x, it->at.y, static_cast<unsigned long long>(hold));
        line(buf);
        held_.erase(it);
        break;
      }
    }
  }
}

bool ScriptRecorder::finish(std::uint64_t last_frame, std::string& error) {
  if (!f_) return true;
  char buf[160];
  for (const Held& h : held_) {
    const std::uint64_t hold = std::max<std::uint64_t>(1, last_frame + 1 - h.since);
    std::snprintf(buf, sizeof buf, "%s touch %.3f %.3f %llu\n", when(h.since, h.since_step).c_str(), h.at.x,
                  h.at.y, static_cast<unsigned long long>(hold));
    line(buf);
  }
  held_.clear();
  // The stream is flushed after every line; its descriptor is synced, closed and renamed.
  const int fd = ::dup(::fileno(f_));
  std::fclose(f_);
  f_ = nullptr;
  std::string why;
  if (fd < 0 || !finish_replacing(fd, replacing_, write_error_, why)) {
    if (fd < 0) ::unlink(replacing_.temp.c_str());
    error = "record " + escape_for_terminal(path_) + ": could not be written (" +
            (fd < 0 ? std::string(std::strerror(errno)) : why) +
            "); an earlier recording by that name is kept";
    return false;
  }
  return true;
}

ScriptRecorder::~ScriptRecorder() {
  // A run that never finished (it could not start) leaves nothing behind.
  if (f_) {
    std::fclose(f_);
    ::unlink(replacing_.temp.c_str());
  }
}

}  // namespace mv
