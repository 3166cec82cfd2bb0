// Every sound name the game plays, what it is, what is said and how long it lasts.
#include "sound/catalog.h"

#include <array>

namespace mv::sound {
namespace {

using T = SoundType;
using S = Speaker;

constexpr std::array kCatalog{
    // ---- effects ----
    SoundSpec{"sndButton", T::Effect, "", 8, false},           // menu button click
    SoundSpec{"sndArmingAircraft", T::Effect, "", 45, false},  // ordnance racked on the plane
    SoundSpec{"sndCannon", T::Effect, "", 60, false},          // deck gun, ship and coast guns
    SoundSpec{"sndFlak", T::Effect, "", 40, false},            // anti-aircraft gun firing
    SoundSpec{"sndFlakHit", T::Effect, "", 45, false},         // flak shell bursting in the air
    SoundSpec{"sndExplosion", T::Effect, "", 120, false},      // bomb blast, torpedo hit
    SoundSpec{"sndPlaneMg", T::Effect, "", 14, false},         // a plane's guns, one burst per shot
    SoundSpec{"sndLandMg", T::Effect, "", 30, false},          // machine-gun nest, landing craft gun
    SoundSpec{"sndRifle", T::Effect, "", 24, false},           // marines' and infantry rifles
    SoundSpec{"sndPlane", T::Effect, "", 180, true},           // radial engine drone
    SoundSpec{"sndLCP", T::Effect, "", 120, true},             // landing craft diesel
    SoundSpec{"sndFlagCapture", T::Effect, "", 150, false},    // bugle call on taking a flag

    // ---- the carrier's bridge ----
    SoundSpec{"sndTurnPort", T::Radio, "Coming to port.", 84, false, S::Bridge},
    SoundSpec{"sndTurnStarboard", T::Radio, "Coming to starboard.", 96, false, S::Bridge},
    SoundSpec{"sndAheadFull", T::Radio, "Ahead full.", 72, false, S::Bridge},
    SoundSpec{"sndReverseThrottle", T::Radio, "All engines, back full.", 126, false, S::Bridge},
    SoundSpec{"sndAllStop", T::Radio, "All stop.", 72, false, S::Bridge},
    SoundSpec{"sndBattlestations", T::Radio, "Battle stations! Battle stations!", 174, false, S::Bridge},
    SoundSpec{"sndManPlanes", T::Radio, "Pilots, man your planes!", 132, false, S::Bridge},

    // ---- the pilot ----
    SoundSpec{"sndTakingDamage", T::Radio, "I'm taking damage!", 96, false, S::Pilot},
    SoundSpec{"sndOnMy6", T::Radio, "He's on my six!", 84, false, S::Pilot},
    SoundSpec{"sndShakeHim", T::Radio, "I can't shake him!", 96, false, S::Pilot},
    SoundSpec{"sndBombsAway", T::Radio, "Bombs away!", 72, false, S::Pilot},
    SoundSpec{"sndTorpedoAway", T::Radio, "Torpedo away!", 78, false, S::Pilot},
    SoundSpec{"sndBamWoohoo", T::Radio, "Bam! Woo hoo!", 102, false, S::Pilot},

    // ---- a plane going down ----
    SoundSpec{"sndMayday", T::Radio, "Mayday, mayday!", 96, false, S::Wingman},
    SoundSpec{"sndGoingDown", T::Radio, "I'm going down!", 84, false, S::Wingman},
    SoundSpec{"snd_imhit", T::Radio, "I'm hit!", 60, false, S::Wingman},
    SoundSpec{"sndAhhh", T::Radio, "Aaah!", 84, false, S::Wingman},

    // ---- sortie and escort pilots ----
    SoundSpec{"sndBoggies3", T::Radio, "Three bogeys inbound!", 90, false, S::Escort},
    SoundSpec{"sndBoggies9", T::Radio, "Nine bogeys inbound!", 96, false, S::Escort},
    SoundSpec{"sndZeros12", T::Radio, "Zeros at twelve o'clock!", 114, false, S::Escort},
    SoundSpec{"sndZerosClosing", T::Radio, "Zeros closing in!", 96, false, S::Escort},
    SoundSpec{"sndCarrierSpotted", T::Radio, "Enemy carrier spotted!", 96, false, S::Escort},
    SoundSpec{"sndPrimaryTarget", T::Radio, "Primary target in sight.", 108, false, S::Escort},
    SoundSpec{"sndWatchFlak", T::Radio, "Watch the flak!", 78, false, S::Escort},
    SoundSpec{"sndScratchFlattop", T::Radio, "Scratch one flattop!", 108, false, S::Escort},
    SoundSpec{"sndDaveyJones", T::Radio, "Sending him to Davey Jones!", 126, false, S::Escort},

    // ---- marines ----
    SoundSpec{"sndGoGo", T::Radio, "Go, go, go!", 96, false, S::Marine},
    SoundSpec{"sndStandingGuard", T::Radio, "Marines ashore. Standing guard.", 138, false, S::Marine},

    // ---- title theme: 36 bars of 4/4 at 120 beats a minute ----
    SoundSpec{"sndMusic", T::Music, "", 4320, true},
};

}  // namespace

std::span<const SoundSpec> catalog() { return kCatalog; }

const SoundSpec* find(std::string_view name) {
  for (const SoundSpec& s : kCatalog)
    if (s.name == name) return &s;
  return nullptr;
}

}  // namespace mv::sound
