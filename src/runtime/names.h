// SPDX-License-Identifier: GPL-3.0-or-later
// Interned names: object kinds (and groups), instance fields, sprites and sounds are
// referred to by their game names ("oCarrier", "hp", "sCarrier", "sndPlane"), each
// interned once into a small integer so that code compares and indexes cheaply.
//
// Declare them as `inline const` objects in headers:
//   inline const mv::KindRef oCarrier{"oCarrier"};
//   inline const mv::Field hp{"hp"};
// The same name always yields the same id, whichever file declares it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace mv {

enum class NameSpace : std::uint8_t { Kind, Field, Sprite, Sound, Count };

// Interns `name` in `space`; returns its id (ids start at 1; 0 means "none").
std::uint16_t intern(NameSpace space, std::string_view name);
// The name of an id; "" for 0 or an unknown id.
const std::string& name_of(NameSpace space, std::uint16_t id);
// Looks a name up without interning it; 0 when unknown.
std::uint16_t find_name(NameSpace space, std::string_view name);
// Number of names interned so far (ids run from 1 to this).
std::uint16_t name_count(NameSpace space);

// A name is made from its text at compile time and interned when first used: the
// game's shared names (`inline const KindRef oZero{"oZero"}`) are then ready before any
// table that copies them, whatever order a compiler starts them up in.
template <NameSpace S>
class NameRef {
 public:
  constexpr NameRef() = default;
  // Made at compile time (a shared name), it keeps its text and interns it when first
  // used; made at run time, it interns at once and keeps nothing that could dangle.
  explicit constexpr NameRef(std::string_view name) : text_(name) {
    if (!std::is_constant_evaluated()) {
      id_ = intern(S, name);
      text_ = {};
    }
  }
  NameRef(const NameRef& o) : id_(o.id()), text_(o.text_) {}
  NameRef& operator=(const NameRef& o) {
    id_ = o.id();
    text_ = o.text_;
    return *this;
  }
  static NameRef from_id(std::uint16_t i) {
    NameRef r;
    r.id_ = i;
    return r;
  }
  std::uint16_t id() const {
    if (id_ == 0 && !text_.empty()) id_ = intern(S, text_);
    return id_;
  }
  const std::string& name() const { return name_of(S, id()); }
  explicit operator bool() const { return id() != 0; }
  bool operator==(const NameRef& o) const { return id() == o.id(); }

 private:
  mutable std::uint16_t id_ = 0;
  std::string_view text_;  // a literal, or a name whose text outlives it
};

using KindRef = NameRef<NameSpace::Kind>;  // an object kind or a group
using SpriteRef = NameRef<NameSpace::Sprite>;
using SoundRef = NameRef<NameSpace::Sound>;

// An instance field. Fields hold numbers; a field may carry the words of a
// word-valued state, so that an enum stored in it is reported by its word.
class Field {
 public:
  explicit Field(std::string_view name);
  Field(std::string_view name, std::initializer_list<std::string_view> words);
  std::uint16_t id() const { return id_; }
  const std::string& name() const { return name_of(NameSpace::Field, id_); }

  // The words of a word-valued field, indexed by the stored value (empty for numbers).
  static const std::vector<std::string>& words(std::uint16_t field_id);

 private:
  std::uint16_t id_;
};

}  // namespace mv
