// SPDX-License-Identifier: GPL-3.0-or-later
// Instance fields that several parts of the game read and write across kinds.
#pragma once

#include "runtime/names.h"

namespace mv {

// Everything that can be destroyed.
inline const Field hp{"hp"};

// The battle controller.
inline const Field zoom{"zoom"};
inline const Field loadout_open{"loadout_open"};
inline const Field loadout{"loadout"};
inline const Field ship_wheel{"ship_wheel"};
inline const Field throttle_handle{"throttle_handle"};

// The player's carrier (planes also on the enemy carrier and the escort carrier).
inline const Field planes{"planes"};
inline const Field lcp{"lcp"};
// The carrier's sortie menu (0 or 1); a sortie plane's or an enemy fighter's mission
// word ("none" for a sortie plane until the carrier gives it one).
inline const Field sortie{
    "sortie",
    {"0", "1", "dd", "cv", "cap", "ground", "return", "cv_strike", "cvl", "warships", "air", "none"}};
inline const Field deckgun{"deckgun"};

// The deck gun.
inline const Field active{"active"};
inline const Field ammo{"ammo"};

// The player's plane.
inline const Field mg{"mg"};
inline const Field bombs{"bombs"};
inline const Field torpedos{"torpedos"};
inline const Field fuel{"fuel"};
inline const Field takingoff{"takingoff", {"0", "1", "flying"}};  // waiting, climb allowed, flying

// A ship's guns, removed with the hull.
inline const Field gun1{"gun1"};
inline const Field gun2{"gun2"};
inline const Field gun3{"gun3"};
inline const Field gun4{"gun4"};

}  // namespace mv
