// SPDX-License-Identifier: GPL-3.0-or-later
// INI files: sections of key=value lines. Reading never fails: what can't be read
// is simply absent and the caller's default applies. Every other line (comments, blank
// lines, lines the game cannot read) is kept as it stood and written back where it was,
// so a save changes only the keys the game sets. Writing goes to a fresh file beside the
// old one that is then renamed over it, so a failed save leaves the old file whole.
// Reading and looking up take time in proportion to the file's size.
#pragma once

#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace mv {

class Ini {
 public:
  // Parses text. Lines that are not "[section]" or "key=value" under a section are not
  // read (but kept for writing back); values may be quoted with ", and followed by a
  // comment after a space (`key=value  # why`). A key given twice keeps its first place
  // and its last value.
  static Ini parse(std::string_view text);
  // Settings files are tiny; anything larger is not ours and is not read.
  static constexpr std::size_t kMostBytes = 1 << 20;
  // Reads a regular file; a missing or unreadable one gives an empty Ini and sets `error`.
  static Ini load(const std::string& path, std::string* error = nullptr);

  std::optional<std::string> get(std::string_view section, std::string_view key) const;
  std::string get_text(std::string_view section, std::string_view key, std::string_view def) const;
  // A real number; the default when missing or not a finite number.
  double get_real(std::string_view section, std::string_view key, double def) const;
  bool has(std::string_view section, std::string_view key) const { return get(section, key).has_value(); }

  void set(std::string_view section, std::string_view key, std::string value);
  void set_real(std::string_view section, std::string_view key, double value);
  // Moves a section ahead of every other section (the lines before the first section
  // stay first).
  void put_first(std::string_view section);

  // The sections in the file's order, and a section's keys and values in order.
  std::vector<std::string> section_names() const;
  std::vector<std::pair<std::string, std::string>> keys(std::string_view section) const;

  std::string to_text() const;
  // Writes the file safely; false with `error` set when it could not be written.
  bool save(const std::string& path, std::string* error = nullptr) const;

 private:
  // A key and its value (and the comment after it, kept as written), or (raw) a line
  // kept as it stood, in `text`.
  struct Item {
    std::string text;
    std::string value;
    bool raw = false;
    std::string note;
  };
  struct Section {
    std::string name;
    bool header = true;  // false: the lines before the first section, or under a broken header
    std::vector<Item> items;
    std::unordered_map<std::string, std::size_t> index;  // key -> its item
  };
  Section* find(std::string_view name);
  const Section* find(std::string_view name) const;
  Section& section(std::string_view name);  // found or added at the end
  static void put(Section& s, std::string_view key, std::string value);
  std::vector<Section> sections_;
  std::unordered_map<std::string, std::size_t> by_name_;  // headed sections only
};

// Formats a real the way the settings file stores it ("0.5", "3").
std::string format_real(double v);

// std::from_chars for a double (the general format: no leading '+' or space, the C
// locale), also where the standard library has no floating-point from_chars.
std::from_chars_result real_from_chars(const char* first, const char* last, double& value);
// The same read through strtod: what real_from_chars is where the standard library has
// no floating-point from_chars (the browser's).
std::from_chars_result strtod_from_chars(const char* first, const char* last, double& value);

}  // namespace mv
