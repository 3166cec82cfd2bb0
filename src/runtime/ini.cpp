// INI reading and safe writing.
#include "runtime/ini.h"

#include <cerrno>
#include <charconv>
#include <cmath>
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
  Section* cur = nullptr;
  size_t pos = 0;
  // A byte-order mark, as some editors put at the start of a UTF-8 file.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.find('\0') != std::string_view::npos) continue;
    if (line.front() == '[') {
      const size_t close = line.find(']');
      if (close == std::string_view::npos) {
        // Keys under an unclosed header are dropped up to the next good one, rather than landing
        // in the section before.
        cur = nullptr;
        continue;
      }
      std::string name(trim(line.substr(1, close - 1)));
      // A header seen again reopens its section, so its keys merge with the earlier ones. The
      // pointer is looked up anew at each header, since push_back may move the sections.
      cur = ini.find(name);
      if (!cur) {
        ini.sections_.push_back({name, {}});
        cur = &ini.sections_.back();
      }
      continue;
    }
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos || !cur) continue;
    std::string key(trim(line.substr(0, eq)));
    std::string_view value = trim(line.substr(eq + 1));
    // Trimming came first, so spaces inside the quotes stay. One pair is removed and inner quotes
    // are kept; the length check stops a lone quote from counting as both ends.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    if (key.empty()) continue;
    bool replaced = false;
    // A repeated key takes the later value but keeps its first place in the order.
    for (auto& kv : cur->keys)
      if (kv.first == key) {
        kv.second = std::string(value);
        replaced = true;
      }
    if (!replaced) cur->keys.emplace_back(std::move(key), std::string(value));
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
  for (auto& s : sections_)
    if (s.name == name) return &s;
  return nullptr;
}

const Ini::Section* Ini::find(std::string_view name) const {
  for (const auto& s : sections_)
    if (s.name == name) return &s;
  return nullptr;
}

std::optional<std::string> Ini::get(std::string_view section, std::string_view key) const {
  const Section* s = find(section);
  if (!s) return std::nullopt;
  for (const auto& kv : s->keys)
    if (kv.first == key) return kv.second;
  return std::nullopt;
}

std::vector<std::string> Ini::section_names() const {
  std::vector<std::string> names;
  for (const auto& s : sections_) names.push_back(s.name);
  return names;
}

std::vector<std::pair<std::string, std::string>> Ini::keys(std::string_view section) const {
  const Section* s = find(section);
  return s ? s->keys : std::vector<std::pair<std::string, std::string>>{};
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
  Section* s = find(section);
  if (!s) {
    sections_.push_back({std::string(section), {}});
    s = &sections_.back();
  }
  for (auto& kv : s->keys)
    if (kv.first == key) {
      kv.second = std::move(value);
      return;
    }
  s->keys.emplace_back(std::string(key), std::move(value));
}

void Ini::set_real(std::string_view section, std::string_view key, double value) {
  set(section, key, format_real(value));
}

std::string Ini::to_text() const {
  std::string out;
  for (const auto& s : sections_) {
    out += "[" + s.name + "]\n";
    for (const auto& kv : s.keys) {
      // A line break would split the entry and a NUL would make parse skip it, so such a pair is
      // left out of the text.
      if (!printable_line(kv.first) || !printable_line(kv.second)) continue;
      // The quotes keep spaces at either end from being trimmed on the next read. Inner quotes
      // need no escape, since parse removes only the outer pair.
      out += kv.first + "=\"" + kv.second + "\"\n";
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
