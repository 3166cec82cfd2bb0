// SPDX-License-Identifier: GPL-3.0-or-later
// The pause: Escape, the gamepad's Start, the pause button in the top-right corner, the
// window losing focus or the browser tab being hidden stop the battle under a menu
// (Resume, Restart, Sound, Captions, Quit to title, Quit game). While it shows no frame
// of the battle runs and the sound stands still; resuming carries on with the very
// frame that was next, so the battle goes on as if it had never stopped.
//
// And the safe keys: during a battle the first press of R or Backspace only asks
// ("Press R again to restart"); a second press within two seconds acts.
#pragma once

#include "runtime/input.h"
#include "runtime/kind.h"
#include "runtime/types.h"

namespace mv {

class World;

void register_pause(Registry& reg);

// Stops the battle under the pause menu, in a room with a battle controller. True when
// the battle is paused (now or already); false where there is nothing to pause.
bool open_pause(World& w);
// The menu's items, from the first (highlighted as it opens) to the last.
enum class PauseItem { Resume, Restart, Sound, Captions, QuitToTitle, QuitGame };
// Where an item's button lies on the GUI layer as it is now, for touches and tests.
Rect pause_button(const World& w, PauseItem item);
// Whether this build offers Quit game (a browser page cannot close itself).
bool pause_can_quit_game();

// The pause button's touch region, held to the top-right corner below the top panel.
inline constexpr Rect kPauseButton{752, 68, 796, 102};
inline constexpr Anchor kPauseButtonAnchor = Anchor::TopRight;
void add_pause_button(World& w);
void draw_pause_button(World& w, double alpha);

// The safe keys. How long the question stands (two seconds), in frames.
inline constexpr int kConfirmFrames = 120;
// Called by the battle's R and Backspace: true when the press only asked and the key
// must not act yet; false when it acts (the second press in time, the confirmation
// turned off in the settings, or a room where the keys act at once).
bool ask_before(World& w, Key k);
// Whether the keys ask here: in the battle rooms (scenarios included) and the tutorial.
bool keys_ask_here(const World& w);

}  // namespace mv
