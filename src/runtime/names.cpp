// SPDX-License-Identifier: GPL-3.0-or-later
// Name interning for kinds, fields, sprites and sounds.
#include "runtime/names.h"

#include <array>
#include <string>
#include <unordered_map>

namespace mv {
namespace {

// Keeps a two-way map between strings and 16-bit ids, one table per NameSpace. An id is the name's
// index in names, so entries are only appended and stay in place; ids leads from text back to
// index. Word lists for fields sit in a separate store indexed by the same field id.
struct Table {
  std::vector<std::string> names{std::string()};  // id 0 is ""
  std::unordered_map<std::string, std::uint16_t> ids;
};

Table& table(NameSpace s) {
  // Built on the first call, so globals in other files can intern names during startup in any
  // order.
  static std::array<Table, static_cast<size_t>(NameSpace::Count)> tables;
  return tables[static_cast<size_t>(s)];
}

std::vector<std::vector<std::string>>& field_words() {
  static std::vector<std::vector<std::string>> w;
  return w;
}

}  // namespace

std::uint16_t intern(NameSpace space, std::string_view name) {
  Table& t = table(space);
  auto it = t.ids.find(std::string(name));
  if (it != t.ids.end()) return it->second;
  // Taken before the append: with only "" stored, the first name gets 1.
  const auto id = static_cast<std::uint16_t>(t.names.size());
  t.names.emplace_back(name);
  t.ids.emplace(std::string(name), id);
  return id;
}

const std::string& name_of(NameSpace space, std::uint16_t id) {
  const Table& t = table(space);
  if (id >= t.names.size()) return t.names[0];
  return t.names[id];
}

std::uint16_t find_name(NameSpace space, std::string_view name) {
  const Table& t = table(space);
  auto it = t.ids.find(std::string(name));
  return it == t.ids.end() ? 0 : it->second;
}

std::uint16_t name_count(NameSpace space) {
  return static_cast<std::uint16_t>(table(space).names.size() - 1);
}

Field::Field(std::string_view name) : id_(intern(NameSpace::Field, name)) {}

Field::Field(std::string_view name, std::initializer_list<std::string_view> words)
    : id_(intern(NameSpace::Field, name)) {
  auto& all = field_words();
  // Id 7 needs 8 entries; fields skipped over get empty lists.
  if (all.size() <= id_) all.resize(id_ + 1u);
  all[id_].assign(words.begin(), words.end());
}

const std::vector<std::string>& Field::words(std::uint16_t field_id) {
  static const std::vector<std::string> none;
  const auto& all = field_words();
  return field_id < all.size() ? all[field_id] : none;
}

}  // namespace mv
