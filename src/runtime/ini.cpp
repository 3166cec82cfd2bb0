// SPDX-License-Identifier: GPL-3.0-or-later
// INI reading and safe writing.
#include "runtime/ini.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/files.h"

namespace mv {
namespace {

// Turns INI text into ordered sections of key and value pairs, and back. Loading hands the whole
// file to the parser; saving renders everything to one string before the file is replaced. Lookups
// and changes share a linear, case-sensitive search by section name and then scan its keys. The
// number helpers at the end serve the typed accessors, where text that is no finite number gives
// the caller's default.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Text that a key or value may not hold: line breaks, brackets at a key's start, NULs.
bool printable_line(std::string_view s) {
  for (unsigned char c : s)
    if (c == 0 || c == '\n') return false;
  return true;
}

}  // namespace

Ini Ini::parse(std::string_view text) {
  Ini ini;
  // Where the lines go: the section of the last good header, else a block of lines that
  // are only kept (before the first header, or after one that is not closed).
  std::size_t cur = SIZE_MAX;
  const auto loose = [&]() -> Section& {
    if (cur == SIZE_MAX || ini.sections_[cur].header) {
      ini.sections_.push_back(Section{{}, false, {}, {}});
      cur = ini.sections_.size() - 1;
    }
    return ini.sections_[cur];
  };
  const auto keep = [&](std::string_view raw) {
    Section& s = cur == SIZE_MAX ? loose() : ini.sections_[cur];
    s.items.push_back(Item{std::string(raw), {}, true, {}});
  };
  std::size_t pos = 0;
  // A byte-order mark, as some editors put at the start of a UTF-8 file.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view raw = text.substr(pos, end - pos);
    const std::string_view line = trim(raw);
    pos = end + 1;
    if (line.empty() || line.front() == ';' || line.front() == '#' ||
        line.find('\0') != std::string_view::npos) {
      keep(raw);
      continue;
    }
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      if (close == std::string_view::npos) {
        cur = SIZE_MAX;
        keep(raw);
        continue;
      }
      const std::string name(trim(line.substr(1, close - 1)));
      const auto found = ini.by_name_.find(name);
      if (found != ini.by_name_.end()) {
        cur = found->second;
      } else {
        ini.sections_.push_back(Section{name, true, {}, {}});
        cur = ini.sections_.size() - 1;
        ini.by_name_.emplace(name, cur);
      }
      continue;
    }
    const std::size_t eq = line.find('=');
    const std::string_view key = eq == std::string_view::npos ? std::string_view{} : trim(line.substr(0, eq));
    if (key.empty() || cur == SIZE_MAX || !ini.sections_[cur].header) {
      keep(raw);
      continue;
    }
    std::string_view value = trim(line.substr(eq + 1));
    // A comment may follow the value, after a space: `captions=OFF   # no captions`.
    std::string_view note;
    const std::size_t quote_end = value.size() >= 2 && value.front() == '"' ? value.find('"', 1) : 0;
    for (std::size_t i = std::max<std::size_t>(quote_end, 1); i < value.size(); ++i)
      if ((value[i] == '#' || value[i] == ';') && (value[i - 1] == ' ' || value[i - 1] == '\t')) {
        std::size_t from = i;
        while (from > 0 && (value[from - 1] == ' ' || value[from - 1] == '\t')) --from;
        note = value.substr(from);
        value = value.substr(0, from);
        break;
      }
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    Section& s = ini.sections_[cur];
    const auto it = s.index.find(std::string(key));
    if (it != s.index.end()) {
      s.items[it->second].value = std::string(value);
    } else {
      s.index.emplace(std::string(key), s.items.size());
      s.items.push_back(Item{std::string(key), std::string(value), false, std::string(note)});
    }
  }
  return ini;
}

Ini Ini::load(const std::string& path, std::string* error) {
  std::string text, why;
  switch (read_regular_file(path, kMostBytes, text, why)) {
    case ReadResult::Ok:
      return parse(text);
    case ReadResult::Missing:
      if (error) *error = std::strerror(ENOENT);
      return {};
    case ReadResult::Failed:
      break;
  }
  if (error) *error = why;
  return {};
}

Ini::Section* Ini::find(std::string_view name) {
  const auto it = by_name_.find(std::string(name));
  return it == by_name_.end() ? nullptr : &sections_[it->second];
}

const Ini::Section* Ini::find(std::string_view name) const {
  const auto it = by_name_.find(std::string(name));
  return it == by_name_.end() ? nullptr : &sections_[it->second];
}

Ini::Section& Ini::section(std::string_view name) {
  if (Section* s = find(name)) return *s;
  sections_.push_back(Section{std::string(name), true, {}, {}});
  by_name_.emplace(std::string(name), sections_.size() - 1);
  return sections_.back();
}

void Ini::put(Section& s, std::string_view key, std::string value) {
  const auto it = s.index.find(std::string(key));
  if (it != s.index.end()) {
    s.items[it->second].value = std::move(value);
    return;
  }
  // A new key goes after the section's last key, ahead of the comments and blank lines
  // that end it.
  std::size_t at = 0;
  for (std::size_t i = s.items.size(); i > 0; --i)
    if (!s.items[i - 1].raw) {
      at = i;
      break;
    }
  for (auto& [k, i] : s.index)
    if (i >= at) ++i;
  s.items.insert(s.items.begin() + static_cast<std::ptrdiff_t>(at),
                 Item{std::string(key), std::move(value), false, {}});
  s.index.emplace(std::string(key), at);
}

std::optional<std::string> Ini::get(std::string_view section, std::string_view key) const {
  const Section* s = find(section);
  if (!s) return std::nullopt;
  const auto it = s->index.find(std::string(key));
  if (it == s->index.end()) return std::nullopt;
  return s->items[it->second].value;
}

std::vector<std::string> Ini::section_names() const {
  std::vector<std::string> names;
  for (const auto& s : sections_)
    if (s.header) names.push_back(s.name);
  return names;
}

std::vector<std::pair<std::string, std::string>> Ini::keys(std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> out;
  if (const Section* s = find(section))
    for (const Item& i : s->items)
      if (!i.raw) out.emplace_back(i.text, i.value);
  return out;
}

std::string Ini::get_text(std::string_view section, std::string_view key, std::string_view def) const {
  auto v = get(section, key);
  return v ? *v : std::string(def);
}

double Ini::get_real(std::string_view section, std::string_view key, double def) const {
  auto v = get(section, key);
  if (!v) return def;
  const std::string& s = *v;
  double out = 0;
  const char* b = s.data();
  const char* e = s.data() + s.size();
  if (b != e && *b == '+') ++b;
  auto [ptr, ec] = real_from_chars(b, e, out);
  // The whole value must be a number: "3px" stops at the 'p' and gives the default, as do an empty
  // value, an overflow and "inf".
  if (ec != std::errc() || ptr != e || !std::isfinite(out)) return def;
  return out;
}

void Ini::set(std::string_view section, std::string_view key, std::string value) {
  put(this->section(section), key, std::move(value));
}

void Ini::put_first(std::string_view name) {
  const Section* s = find(name);
  if (!s) return;
  const auto from = static_cast<std::ptrdiff_t>(s - sections_.data());
  std::ptrdiff_t to = 0;
  while (to < from && !sections_[static_cast<std::size_t>(to)].header) ++to;
  std::rotate(sections_.begin() + to, sections_.begin() + from, sections_.begin() + from + 1);
  by_name_.clear();
  for (std::size_t i = 0; i < sections_.size(); ++i)
    if (sections_[i].header) by_name_.emplace(sections_[i].name, i);
}

void Ini::set_real(std::string_view section, std::string_view key, double value) {
  set(section, key, format_real(value));
}

std::string Ini::to_text() const {
  std::string out;
  for (const auto& s : sections_) {
    if (s.header) out += "[" + s.name + "]\n";
    for (const Item& i : s.items) {
      if (i.raw) {
        out += i.text + "\n";
      } else if (printable_line(i.text) && printable_line(i.value)) {
        out += i.text + "=\"" + i.value + "\"" + i.note + "\n";
      }
    }
  }
  return out;
}

bool Ini::save(const std::string& path, std::string* error) const {
  std::string why;
  if (replace_file(path, to_text(), why)) return true;
  if (error) *error = why;
  return false;
}

std::from_chars_result real_from_chars(const char* first, const char* last, double& value) {
#if defined(__cpp_lib_to_chars)
  return std::from_chars(first, last, value);
#else
  return strtod_from_chars(first, last, value);
#endif
}

// Finds the end of the number by hand first, because strtod alone would also take leading spaces,
// a '+' and hexadecimal. With "0x10" the scan stops after the 0, so the value is 0 and the
// returned pointer is at the 'x'. On an error `value` is left as it was.
std::from_chars_result strtod_from_chars(const char* first, const char* last, double& value) {
  // The longest prefix that from_chars would read, read by strtod (always the C locale
  // where this is built: the browser's C library has no other).
  const auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
  const auto word = [&](const char* p, const char* w) {
    for (; *w; ++p, ++w)
      if (p == last || lower(*p) != *w) return false;
    return true;
  };
  const auto digit = [&](const char* p) { return p != last && *p >= '0' && *p <= '9'; };
  const char* p = first;
  if (p != last && *p == '-') ++p;
  const char* end = nullptr;
  // The longer word is tried first; "inf" would match its first three letters and leave the rest
  // unread.
  if (word(p, "infinity")) {
    end = p + 8;
  } else if (word(p, "inf")) {
    end = p + 3;
  } else if (word(p, "nan")) {
    end = p + 3;
    const char* q = end;
    if (q != last && *q == '(') {
      ++q;
      while (q != last && (digit(q) || *q == '_' || (lower(*q) >= 'a' && lower(*q) <= 'z'))) ++q;
      if (q != last && *q == ')') end = q + 1;
    }
  } else {
    const char* q = p;
    bool digits = false;
    while (digit(q)) ++q, digits = true;
    if (q != last && *q == '.') {
      ++q;
      while (digit(q)) ++q, digits = true;
    }
    if (!digits) return {first, std::errc::invalid_argument};
    end = q;
    // An exponent counts only with a digit in it: "2e+" reads as 2 and ends before the 'e'.
    if (q != last && (*q == 'e' || *q == 'E')) {
      ++q;
      if (q != last && (*q == '+' || *q == '-')) ++q;
      if (digit(q)) {
        while (digit(q)) ++q;
        end = q;
      }
    }
  }
  // strtod needs a terminating NUL, which the caller's range need not have.
  const std::string text(first, end);
  errno = 0;
  char* stop = nullptr;
  const double v = std::strtod(text.c_str(), &stop);
  if (stop != text.c_str() + text.size()) return {first, std::errc::invalid_argument};
  // ERANGE can also mean a result too small, which is kept as strtod gave it; only an overflow
  // such as 1e999 is an error.
  if (errno == ERANGE && (v == HUGE_VAL || v == -HUGE_VAL)) return {end, std::errc::result_out_of_range};
  value = v;
  return {end, std::errc()};
}

std::string format_real(double v) {
  if (!std::isfinite(v)) return "0";
  char buf[64];
  // Whole numbers keep all their digits here: 12345678901 would come out of %.10g as
  // 1.23456789e+10.
  if (v == std::floor(v) && std::fabs(v) < 1e15) {
    std::snprintf(buf, sizeof buf, "%.0f", v);
  } else {
    std::snprintf(buf, sizeof buf, "%.10g", v);
  }
  return buf;
}

}  // namespace mv
