// SPDX-License-Identifier: GPL-3.0-or-later
// The kinds and the art still to come: named by the game, standing in by name (and
// by look, where their art exists) until they are built.
#pragma once

#include <span>
#include <string_view>

#include "runtime/kind.h"

namespace mv {

// Registers every kind still to come: its sprite, its groups and, for what takes hits,
// 100 hp; nothing else.
void register_placeholders(Registry& reg);

// The kinds still to come. A kind leaves this list when it is given behaviour; the list
// is empty when the game is complete.
std::span<const KindRef> kinds_to_come();

// Sprites the game names whose SVG is still to be drawn; each draws a labelled stand-in
// until its art lands. This list only ever shrinks.
std::span<const std::string_view> art_to_come();

}  // namespace mv
