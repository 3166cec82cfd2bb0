// SPDX-License-Identifier: GPL-3.0-or-later
// A press the rules refuse: the battle answers it with a short buzz and a line in the
// captions strip saying why, and otherwise does nothing, as the rules say.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace mv {

class World;

enum class Refusal : std::uint8_t {
  SortieTooSoon,   // F4 to F7 within the 60 frames after the last launch
  NoPlanesAboard,  // Z, F4 to F7, or the sortie menu, with no plane on the carrier
  UnitOut,         // Z or L while a plane, a landing craft or marines are out
  NoCraftAboard,   // L with no landing craft aboard and no marines ashore
  NotOverDeck,     // E in flight away from the carrier's deck (over sea or land)
  StillClimbing,   // E during the climb after take-off
  GunsEmpty,       // Space in flight with no rounds left
  NoBombs,         // F2 in flight with no bombs left
  NoTorpedoes,     // F1 in flight with no torpedoes left
  LoadoutClosed,   // a digit with the loadout panel closed
  DeckGunLocked,   // G while the plane is out (on the elevator or aloft)
  DeckGunEmpty,    // Space at the deck gun with no shells left
  MarinesEmpty,    // Space with the marines out of rounds
};

// The line the captions strip shows for a refusal.
std::string_view refusal_words(Refusal r);

// Answers a refused press: the buzz (while the sound is on, not restarted while it
// sounds) and the caption line, for kRefusalFrames.
void refuse(World& w, Refusal r);
inline constexpr int kRefusalFrames = 120;

// The refusal the captions strip shows now, and the frames it has left.
struct RefusalShown {
  Refusal refusal;
  int frames_left;
};
std::optional<RefusalShown> refusal_now(World& w);

}  // namespace mv
