// SPDX-License-Identifier: GPL-3.0-or-later
// The whole game: every subsystem's kinds and rooms, registered in one place.
#pragma once

#include "runtime/kind.h"

namespace mv {

// Registers every kind, group and room of the game, and lists the game's sprites and
// sound lengths in their books.
void register_game(Registry& reg);

inline constexpr const char* kFirstRoom = "rTitle";

}  // namespace mv
