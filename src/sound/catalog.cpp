// SPDX-License-Identifier: GPL-3.0-or-later
// Every sound name the game plays, what it is, what is said and how long it lasts.
#include "sound/catalog.h"

#include <array>

namespace mv::sound {
namespace {

using T = SoundType;
using S = Speaker;

constexpr std::array kCatalog{
    // ---- effects ----
    SoundEntry{"sndButton", T::Effect, "", 8, false},           // menu button click
    SoundEntry{"sndArmingAircraft", T::Effect, "", 45, false},  // ordnance racked on the plane
    SoundEntry{"sndCannon", T::Effect, "", 60, false},          // deck gun, ship and coast guns
    SoundEntry{"sndFlak", T::Effect, "", 40, false},            // anti-aircraft gun firing
    SoundEntry{"sndFlakHit", T::Effect, "", 45, false},         // flak shell bursting in the air
    SoundEntry{"sndExplosion", T::Effect, "", 120, false},      // bomb blast, torpedo hit
    SoundEntry{"sndPlaneMg", T::Effect, "", 14, false},         // a plane's guns, one burst per shot
    SoundEntry{"sndLandMg", T::Effect, "", 30, false},          // machine-gun nest, landing craft gun
    SoundEntry{"sndRifle", T::Effect, "", 24, false},           // marines' and infantry rifles
    SoundEntry{"sndPlane", T::Effect, "", 180, true},           // radial engine drone
    SoundEntry{"sndLCP", T::Effect, "", 120, true},             // landing craft diesel
    SoundEntry{"sndFlagCapture", T::Effect, "", 150, false},    // bugle call on taking a flag
    SoundEntry{"sndSea", T::Effect, "", 1200, true},            // the sea and the wind under a battle
    SoundEntry{"sndRefused", T::Effect, "", 15, false},         // a press the battle refuses

    // ---- the carrier's bridge ----
    SoundEntry{"sndTurnPort", T::Radio, "Coming to port.", 84, false, S::Bridge},
    SoundEntry{"sndTurnStarboard", T::Radio, "Coming to starboard.", 96, false, S::Bridge},
    SoundEntry{"sndAheadFull", T::Radio, "Ahead full.", 72, false, S::Bridge},
    SoundEntry{"sndReverseThrottle", T::Radio, "All engines, back full.", 126, false, S::Bridge},
    SoundEntry{"sndAllStop", T::Radio, "All stop.", 72, false, S::Bridge},
    SoundEntry{"sndBattlestations", T::Radio, "Battle stations! Battle stations!", 174, false, S::Bridge},
    SoundEntry{"sndManPlanes", T::Radio, "Pilots, man your planes!", 132, false, S::Bridge},

    // ---- the pilot ----
    SoundEntry{"sndTakingDamage", T::Radio, "I'm taking damage!", 96, false, S::Pilot},
    SoundEntry{"sndOnMy6", T::Radio, "He's on my six!", 84, false, S::Pilot},
    SoundEntry{"sndShakeHim", T::Radio, "I can't shake him!", 96, false, S::Pilot},
    SoundEntry{"sndBombsAway", T::Radio, "Bombs away!", 72, false, S::Pilot},
    SoundEntry{"sndTorpedoAway", T::Radio, "Torpedo away!", 78, false, S::Pilot},
    SoundEntry{"sndBamWoohoo", T::Radio, "Bam! Woo hoo!", 102, false, S::Pilot},

    // ---- a plane going down ----
    SoundEntry{"sndMayday", T::Radio, "Mayday, mayday!", 96, false, S::Wingman},
    SoundEntry{"sndGoingDown", T::Radio, "I'm going down!", 84, false, S::Wingman},
    SoundEntry{"snd_imhit", T::Radio, "I'm hit!", 60, false, S::Wingman},
    SoundEntry{"sndAhhh", T::Radio, "Aaah!", 84, false, S::Wingman},

    // ---- sortie and escort pilots ----
    SoundEntry{"sndBoggies3", T::Radio, "Three bogeys inbound!", 90, false, S::Escort},
    SoundEntry{"sndBoggies9", T::Radio, "Nine bogeys inbound!", 96, false, S::Escort},
    SoundEntry{"sndZeros12", T::Radio, "Zeros at twelve o'clock!", 114, false, S::Escort},
    SoundEntry{"sndZerosClosing", T::Radio, "Zeros closing in!", 96, false, S::Escort},
    SoundEntry{"sndCarrierSpotted", T::Radio, "Enemy carrier spotted!", 96, false, S::Escort},
    SoundEntry{"sndPrimaryTarget", T::Radio, "Primary target in sight.", 108, false, S::Escort},
    SoundEntry{"sndWatchFlak", T::Radio, "Watch the flak!", 78, false, S::Escort},
    SoundEntry{"sndScratchFlattop", T::Radio, "Scratch one flattop!", 108, false, S::Escort},
    SoundEntry{"sndDaveyJones", T::Radio, "Sending him to Davey Jones!", 126, false, S::Escort},

    // ---- marines ----
    SoundEntry{"sndGoGo", T::Radio, "Go, go, go!", 96, false, S::Marine},
    SoundEntry{"sndStandingGuard", T::Radio, "Marines ashore. Standing guard.", 138, false, S::Marine},

    // ---- title theme: 36 bars of 4/4 at 120 beats a minute ----
    SoundEntry{"sndMusic", T::Music, "", 4320, true},
};

}  // namespace

std::span<const SoundEntry> catalog() { return kCatalog; }

const SoundEntry* find(std::string_view name) {
  for (const SoundEntry& s : kCatalog)
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace mv::sound
