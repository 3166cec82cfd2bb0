// SPDX-License-Identifier: GPL-3.0-or-later
// Kinds that the game already names, spawns or asks about but whose behaviour is still
// to come: each is its name, its sprite and its groups, and does nothing yet. And the
// sprites whose art is still to be drawn.
#include "placeholders.h"

#include <algorithm>
#include <array>

#include "common/fields.h"
#include "common/names.h"
#include "runtime/world.h"

namespace mv {
namespace {

struct Placeholder {
  KindRef kind;
  const char* sprite;
  std::initializer_list<KindRef> groups;
  bool destructible = true;  // starts with 100 hp
};

const Placeholder kPlaceholders[] = {
    {oTutorialOld, "", {}, false},
};

constexpr std::span<const std::string_view> kArtToCome{};

}  // namespace

void register_placeholders(Registry& reg) {
  // A placeholder may already carry handlers that other kinds' tables gave it (the
  // torpedo and shell hits it will take): it still gets its look and its groups.
  for (const Placeholder& p : kPlaceholders) {
    const Kind& k = reg.get(p.kind);
    KindDef def = reg.kind(p.kind);
    if (!k.sprite && p.sprite[0]) def.sprite(SpriteRef(p.sprite));
    for (KindRef g : p.groups)
      if (std::find(k.groups.begin(), k.groups.end(), g) == k.groups.end()) def.groups({g});
    if (!k.create && p.destructible) def.on_create([](World&, Instance& self) { self[hp] = 100; });
  }
}

std::span<const KindRef> kinds_to_come() {
  static const auto kinds = [] {
    std::array<KindRef, std::size(kPlaceholders)> a;
    std::transform(std::begin(kPlaceholders), std::end(kPlaceholders), a.begin(),
                   [](const Placeholder& p) { return p.kind; });
    return a;
  }();
  return kinds;
}

std::span<const std::string_view> art_to_come() { return kArtToCome; }

}  // namespace mv
