// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON run report.
#include "harness/report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "battle_control/results.h"
#include "common/names.h"
#include "runtime/ini.h"
#include "runtime/world.h"

namespace mv {

namespace {

// The length of the well-formed UTF-8 sequence at `at`, or 0 where the bytes are not one.
std::size_t utf8_length(const std::string& s, std::size_t at) {
  const auto byte = [&](std::size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u; };
  const unsigned c = byte(at);
  const auto follows = [&](std::size_t i, unsigned lo = 0x80, unsigned hi = 0xBF) {
    return byte(i) >= lo && byte(i) <= hi;
  };
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return follows(at + 1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    const unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
    return follows(at + 1, lo, hi) && follows(at + 2) ? 3 : 0;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    const unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
    return follows(at + 1, lo, hi) && follows(at + 2) && follows(at + 3) ? 4 : 0;
  }
  return 0;
}

}  // namespace

// A JSON string of any bytes: well-formed UTF-8 as it is, any other byte written as the
// text \xNN (as the game's messages show it on a terminal), so the report stays valid.
std::string json_string(const std::string& s) {
  std::string out = "\"";
  for (std::size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      const std::size_t n = utf8_length(s, i);
      if (n == 0) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\\\x%02x", c);
        out += buf;
      } else {
        out.append(s, i, n);
        i += n - 1;
      }
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

// JSON has no way to write infinity or NaN, so both come out as null.
std::string json_number(double v) { return std::isfinite(v) ? format_real(v) : "null"; }

// With no frames every figure stays 0; with a single frame only first_frame_ms is set, as there is
// nothing left to rank.
Timing summarise_frames(const std::vector<double>& frame_ms) {
  Timing t;
  if (frame_ms.empty()) return t;
  t.first_frame_ms = frame_ms.front();
  // A copy is sorted, because the position in frame_ms gives the frame's number and is needed
  // again below.
  std::vector<double> rest(frame_ms.begin() + 1, frame_ms.end());
  if (rest.empty()) return t;
  std::sort(rest.begin(), rest.end());
  // With an even count this is the upper of the two middle values: for 4 sorted times it takes
  // index 2, with no averaging.
  t.frame_ms_median = rest[rest.size() / 2];
  // For 200 times the index is 198, the second largest. For 100 or fewer it is the last index, so
  // the figure equals the maximum.
  t.frame_ms_p99 = rest[std::min(rest.size() - 1, rest.size() * 99 / 100)];
  t.frame_ms_max = rest.back();
  // The few slowest, to tell a battle's first frame from a stall later on.
  constexpr size_t kSlowest = 8;
  std::vector<std::pair<std::uint64_t, double>> by_time;
  // Index 0 is frame 1, so index i is frame i + 1; starting at 1 leaves the first frame out here
  // too.
  for (size_t i = 1; i < frame_ms.size(); ++i) by_time.emplace_back(i + 1, frame_ms[i]);
  const size_t n = std::min(kSlowest, by_time.size());
  // Only the first n places need to be in order, largest time first; the rest of by_time is
  // dropped.
  std::partial_sort(by_time.begin(), by_time.begin() + static_cast<std::ptrdiff_t>(n), by_time.end(),
                    [](const auto& a, const auto& b) { return a.second > b.second; });
  t.slowest.assign(by_time.begin(), by_time.begin() + static_cast<std::ptrdiff_t>(n));
  return t;
}

namespace {

// Sorts the caller's vector in place and uses the same index rules as summarise_frames. An empty
// group keeps its width and reports 0 for everything else.
Timing::Group group_of(double width, std::vector<double>& ms) {
  Timing::Group g;
  g.width = width;
  g.frames = ms.size();
  if (ms.empty()) return g;
  std::sort(ms.begin(), ms.end());
  g.median = ms[ms.size() / 2];
  g.p99 = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  g.max = ms.back();
  return g;
}

}  // namespace

Timing summarise_frames(const std::vector<double>& frame_ms, const std::vector<FrameNote>& notes) {
  Timing t = summarise_frames(frame_ms);
  // Notes pair with times by index, so a different count makes the pairing meaningless; the
  // overall figures are still returned, with the groups empty.
  if (notes.size() != frame_ms.size()) return t;
  // The map keeps widths in ascending order, which becomes the order of drawn_by_zoom. Widths are
  // matched exactly, so a zoom that changes smoothly gives a group for each distinct width.
  std::map<double, std::vector<double>> drawn;
  std::vector<double> undrawn;
  for (size_t i = 1; i < frame_ms.size(); ++i) {
    if (notes[i].drawn) {
      drawn[notes[i].view_w].push_back(frame_ms[i]);
    } else {
      undrawn.push_back(frame_ms[i]);
    }
  }
  for (auto& [width, ms] : drawn) t.drawn_by_zoom.push_back(group_of(width, ms));
  // Undrawn frames are not split by view, hence the width of 0, which the report does not print
  // for this group.
  t.undrawn = group_of(0, undrawn);
  return t;
}

namespace {

// Each member before the timers ends with a comma and a space. That is valid only because the
// timers object always follows, even when empty, so it has to stay last.
std::string instance_json(World& w, const Instance& p) {
  std::string o = "{";
  auto num = [&](const char* k, double v) { o += json_string(k) + ": " + json_number(v) + ", "; };
  o += "\"id\": " + std::to_string(p.id) + ", ";
  o += "\"kind\": " + json_string(p.kind.name()) + ", ";
  num("x", p.x);
  num("y", p.y);
  num("speed", p.speed);
  num("direction", p.direction);
  num("angle", p.angle);
  num("depth", p.depth);
  o += "\"sprite\": " + json_string(p.sprite.name()) + ", ";
  num("frame", p.frame);
  num("xscale", p.xscale);
  num("yscale", p.yscale);
  num("alpha", p.alpha);
  o += std::string("\"switched_off\": ") + (w.active(p) ? "false" : "true") + ", ";
  for (const auto& [fid, v] : p.fields()) {
    const std::string& name = name_of(NameSpace::Field, fid);
    const auto& words = Field::words(fid);
    const double iv = std::floor(v);
    // A field with a word list is written as its word when the value is a whole number inside the
    // list: with 3 words, 2 gives the third word, while 2.5, -1 and 3 are written as numbers. NaN
    // fails the equality test and ends up as null.
    if (!words.empty() && iv == v && iv >= 0 && iv < static_cast<double>(words.size())) {
      o += json_string(name) + ": " + json_string(words[static_cast<size_t>(iv)]) + ", ";
    } else {
      o += json_string(name) + ": " + json_number(v) + ", ";
    }
  }
  o += "\"timers\": {";
  bool first = true;
  for (int t = 0; t < kTimerCount; ++t) {
    // Timers at zero or below are left out, so the keys that do appear are timer indexes and may
    // have gaps.
    if (p.timers[static_cast<size_t>(t)] <= 0) continue;
    if (!first) o += ", ";
    first = false;
    o += json_string(std::to_string(t)) + ": " + std::to_string(p.timers[static_cast<size_t>(t)]);
  }
  return o + "}}";
}

}  // namespace

std::string make_report(World& w, const std::vector<std::string>& dump, const Timing& timing,
                        const std::vector<Outcome>& outcomes, const std::string& hulls) {
  std::string o = "{";
  o += "\"frame\": " + std::to_string(w.frame()) + ", ";
  o += "\"room\": " + json_string(w.room().name) + ", ";
  o += "\"seed\": " + std::to_string(w.random().seed()) + ", ";
  o += "\"datadir\": " + json_string(w.host().data_dir) + ", ";
  o += "\"globals\": {";
  bool first = true;
  for (const auto& [name, v] : w.globals()) {
    if (!first) o += ", ";
    first = false;
    o += json_string(name) + ": ";
    if (const auto* s = std::get_if<std::string>(&v)) {
      o += json_string(*s);
    } else {
      o += json_number(std::get<double>(v));
    }
  }
  o += "}, ";
  // Every kind and group with an instance, by name.
  std::map<std::string, std::pair<int, int>> counts;
  const std::uint16_t n = name_count(NameSpace::Kind);
  for (std::uint16_t i = 1; i <= n; ++i) {
    const KindRef k = KindRef::from_id(i);
    const int all = w.count_all(k);
    if (all > 0) counts[k.name()] = {all, w.count_off(k)};
  }
  o += "\"counts\": {";
  first = true;
  for (const auto& [name, c] : counts) {
    if (!first) o += ", ";
    first = false;
    o += json_string(name) + ": " + std::to_string(c.first);
  }
  // Every kind that came into being during the run, however many are left.
  o += "}, \"created\": {";
  first = true;
  std::map<std::string, std::uint64_t> made;
  for (std::uint16_t i = 1; i <= n; ++i) {
    const KindRef k = KindRef::from_id(i);
    if (w.made(k) > 0) made[k.name()] = w.made(k);
  }
  for (const auto& [name, c] : made) {
    if (!first) o += ", ";
    first = false;
    o += json_string(name) + ": " + std::to_string(c);
  }
  o += "}, \"outcomes\": [";
  first = true;
  for (const Outcome& oc : outcomes) {
    if (!first) o += ", ";
    first = false;
    o += "{\"frame\": " + std::to_string(oc.frame) + ", \"result\": " + (oc.won ? "\"won\"" : "\"lost\"") +
         ", \"room\": " + json_string(oc.room);
    if (!oc.results.empty()) o += ", \"results\": " + oc.results;
    o += "}";
  }
  o += "]";
  // The battle under way at the end of the run, counted as the banners count it.
  if (w.exists(oController)) o += ", \"battle\": " + results_json(results_now(w));
  o += ", \"switched_off\": {";
  first = true;
  for (const auto& [name, c] : counts) {
    if (c.second == 0) continue;
    if (!first) o += ", ";
    first = false;
    o += json_string(name) + ": " + std::to_string(c.second);
  }
  o += "}, \"views\": [";
  for (int v = 0; v < kViewCount; ++v) {
    const View& view = w.view(v);
    if (v) o += ", ";
    const Instance* f = w.find(view.follow);
    o += std::string("{\"shown\": ") + (view.shown ? "true" : "false") + ", \"x\": " + json_number(view.x) +
         ", \"y\": " + json_number(view.y) + ", \"w\": " + json_number(view.w) +
         ", \"h\": " + json_number(view.h) +
         ", \"follow\": " + (f ? json_string(f->kind.name()) : std::string("null")) + "}";
  }
  o += "], \"dump\": {";
  first = true;
  for (const std::string& name : dump) {
    if (!first) o += ", ";
    first = false;
    o += json_string(name) + ": [";
    const std::uint16_t id = find_name(NameSpace::Kind, name);
    bool first_inst = true;
    if (id != 0) {
      const KindRef k = KindRef::from_id(id);
      for (Instance* p : w.all_instances()) {
        if (!w.registry().is_a(p->kind, k)) continue;
        if (!first_inst) o += ", ";
        first_inst = false;
        o += instance_json(w, *p);
      }
    }
    o += "]";
  }
  auto ms = [](double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", std::isfinite(v) ? v : 0.0);
    return std::string(buf);
  };
  o += "}, \"timing\": {\"first_frame_ms\": " + ms(timing.first_frame_ms) +
       ", \"frame_ms_median\": " + ms(timing.frame_ms_median) +
       ", \"frame_ms_p99\": " + ms(timing.frame_ms_p99) + ", \"frame_ms_max\": " + ms(timing.frame_ms_max) +
       ", \"slowest_frames\": [";
  for (size_t i = 0; i < timing.slowest.size(); ++i)
    o += (i ? ", [" : "[") + std::to_string(timing.slowest[i].first) + ", " + ms(timing.slowest[i].second) +
         "]";
  o += "]";
  const auto group = [&](const Timing::Group& g) {
    return "\"frames\": " + std::to_string(g.frames) + ", \"median\": " + ms(g.median) +
           ", \"p99\": " + ms(g.p99) + ", \"max\": " + ms(g.max);
  };
  o += ", \"drawn_by_zoom\": [";
  for (size_t i = 0; i < timing.drawn_by_zoom.size(); ++i)
    o += std::string(i ? ", " : "") + "{\"view_w\": " + json_number(timing.drawn_by_zoom[i].width) + ", " +
         group(timing.drawn_by_zoom[i]) + "}";
  o += "], \"undrawn\": {" + group(timing.undrawn) + "}}";
  if (!hulls.empty()) o += ", \"hulls\": " + hulls;
  o += "}";
  return o;
}

}  // namespace mv
