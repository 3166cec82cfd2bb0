// SPDX-License-Identifier: GPL-3.0-or-later
// Refused presses: a short buzz of the game's own and a caption saying why, so that a
// press that does nothing is never met with silence. The rules themselves stand.
#include "battle_control/refusals.h"

#include <array>

#include "common/game_sound.h"
#include "common/names.h"
#include "runtime/world.h"

namespace mv {
namespace {

// On the controller: the refusal shown (its number plus one; 0 for none) and the frame
// it came.
const Field refused{"refused"};
const Field refused_at{"refused_at"};

struct Words {
  Refusal refusal;
  std::string_view words;
};
constexpr std::array kWords{
    Words{Refusal::SortieTooSoon, "Deck still clearing: one sortie a second"},
    Words{Refusal::NoPlanesAboard, "No planes aboard"},
    Words{Refusal::UnitOut, "The plane, a landing craft or the marines are still out"},
    Words{Refusal::NoCraftAboard, "No landing craft aboard"},
    Words{Refusal::NotOverDeck, "Fly over the carrier's deck to land"},
    Words{Refusal::StillClimbing, "Still climbing: land once at full height"},
    Words{Refusal::GunsEmpty, "Guns empty"},
    Words{Refusal::NoBombs, "No bombs left"},
    Words{Refusal::NoTorpedoes, "No torpedoes left"},
    Words{Refusal::LoadoutClosed, "Open the loadout panel (O) to choose a load"},
    Words{Refusal::DeckGunLocked, "Deck gun locked while the plane is out"},
    Words{Refusal::DeckGunEmpty, "Deck gun out of shells"},
    Words{Refusal::MarinesEmpty, "The marines are out of rounds"},
};

}  // namespace

std::string_view refusal_words(Refusal r) {
  for (const Words& w : kWords)
    if (w.refusal == r) return w.words;
  return "";
}

void refuse(World& w, Refusal r) {
  if (sound_on(w) && !w.playing(sndRefused)) w.play(sndRefused);
  if (Instance* c = w.first(oController)) {
    (*c)[refused] = static_cast<double>(r) + 1;
    (*c)[refused_at] = static_cast<double>(w.frame());
  }
}

std::optional<RefusalShown> refusal_now(World& w) {
  const Instance* c = w.first(oController);
  if (!c || !c->flag(refused)) return std::nullopt;
  const double age = static_cast<double>(w.frame()) - c->get(refused_at);
  if (age < 0 || age >= kRefusalFrames) return std::nullopt;
  return RefusalShown{static_cast<Refusal>(static_cast<int>(c->get(refused)) - 1),
                      kRefusalFrames - static_cast<int>(age)};
}

}  // namespace mv
