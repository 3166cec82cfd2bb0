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

template <NameSpace S>
struct NameRef {
  std::uint16_t id = 0;
  constexpr NameRef() = default;
  explicit NameRef(std::string_view name) : id(intern(S, name)) {}
  static NameRef from_id(std::uint16_t i) {
    NameRef r;
    r.id = i;
    return r;
  }
  const std::string& name() const { return name_of(S, id); }
  explicit operator bool() const { return id != 0; }
  bool operator==(const NameRef&) const = default;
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
