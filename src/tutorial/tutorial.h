// SPDX-License-Identifier: GPL-3.0-or-later
// The tutorial: the practice battle of rTutorial, its controller oTutorial that steps
// through fifty messages with T and Y and holds the enemy back until message 46, and
// the message box oTutorialBox that shows each message and points at what it explains.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/input.h"
#include "runtime/kind.h"
#include "runtime/media.h"
#include "runtime/names.h"

namespace mv {

class World;
struct Instance;

void register_tutorial(Registry& reg);
void register_tutorial_controller(Registry& reg);
void register_tutorial_box(Registry& reg);
void register_practice_ground(Registry& reg);

// The tutorial's own fields: the message shown, the red play button's touch region,
// the box (an instance id: the box may be switched off, when no query finds it), and
// whether the enemy has been let loose.
inline const Field msg{"msg"};
inline const Field tutorialbox{"tutorialbox"};
inline const Field box{"box"};
inline const Field enemy_on{"enemy_on"};

inline constexpr int kMessageCount = 50;
// From this message on the box stands lower and to the right, clear of the loadout
// buttons, and T waits for the loadout panel.
inline constexpr int kLoadoutMessage = 48;
// Reaching this message lets the enemy loose.
inline constexpr int kEnemyMessage = 46;

// The tutorial's pieces of the GUI hold on to the top edge, about the centre line, so
// that the box and its arrows stay together on every window shape.
inline constexpr Anchor kTutorialAnchor = Anchor::Top;
inline constexpr Anchor kRedPlayAnchor = Anchor::TopLeft;

// Where the box's centre stands on the 800 x 450 layer, before and from message 48, and
// its size there. The box stands right of the red play button, clear of the plane's
// carrier readout at the top right and of the take-off button and the throttle below
// it; from message 48 its top comes down below the loadout buttons, its bottom and its
// arrows staying where they were.
inline constexpr Point kBoxFirstPlace{352, 150};
inline constexpr Point kBoxSecondPlace{352, 176};
inline constexpr double kBoxWidth = 576, kBoxHeight = 144, kLowBoxHeight = 92;
// The touch regions, 64 x 64, by their top-left corners on the 800 x 450 layer. The
// tutorial's own arrows lie under the box's, which never move: wherever the box
// stands, the arrows to step on are in the same place.
inline constexpr Point kRedPlayRegion{0, 128};
inline constexpr Point kBoxNextRegion{576, 154}, kBoxPreviousRegion{496, 154};
inline constexpr Point kTutorialNextRegion = kBoxNextRegion, kTutorialPreviousRegion = kBoxPreviousRegion;
inline constexpr double kRegionSide = 64;
// The box's lines of text keep left of its arrows: this wide from their left edge.
inline constexpr double kTextWidth = 400;

// What a message points at: nothing, touch buttons (by the key they send), or a
// readout along the top panel (an up arrow at x, under the panel).
enum class Highlight : std::uint8_t { None, Buttons, Panel };
// While what a message's text (and highlight) shows; otherwise the box says what to
// do first.
enum class ShownWhile : std::uint8_t { Always, SortieMenu, LoadoutPanel, PlaneAboard };

struct Message {
  // The words, with each control the player is to press named by its key in braces:
  // "{Q}", "{F3}", "{arrows}" for the four steering keys, "{loadouts}" for 1 to 9.
  const char* text;
  Highlight highlight = Highlight::None;
  std::span<const Key> keys = {};  // Buttons: the touch buttons pointed at
  double x = 0;                    // Panel: where the arrow points up
  ShownWhile text_while = ShownWhile::Always;
  ShownWhile highlight_while = ShownWhile::Always;
  Anchor anchor = Anchor::TopLeft;  // Panel: what the readout holds on to
  double y = 64;                    // Panel: the arrow's tip
};

// Message 1 to 50.
const Message& message(int n);
inline constexpr char kTutorialTitle[] = "WELCOME TO THE MAROVANT TUTORIAL!";
// What the box says instead of a message while the message waits for something: the
// sortie menu or the loadout panel opened, the plane brought home; and from message 20
// on, while the sortie menu is open, that T waits for it to be closed.
const char* waiting_hint(ShownWhile s);
inline constexpr char kCloseSortieMenuHint[] = "Close the sortie menu ({F3}) to read on.";
// From this message on, T waits for the sortie menu to be closed.
inline constexpr int kMenuClosedMessage = 19;

// The name of the control that sends key k, as the player presses it: the gamepad's
// while a gamepad is in use and has one, the key's otherwise ("Q", "Page Up").
std::string control_name(const Input& in, Key k);
// A message's words with every control named ("the anchor button (Q)").
std::string with_controls(const Input& in, std::string_view text);
// The words broken into lines no wider than `width` as the renderer draws them; the
// lines written into them stay.
std::string wrap_text(const Renderer& g, Font f, std::string_view text, double width);

// The terrain pieces of the practice ground that carry its two flag points: on each of
// the two nearest islands, the piece farthest from the works built on it.
std::vector<Instance*> practice_flag_pieces(World& w);

// The tutorial's box, switched on or off; null before it is spawned.
Instance* tutorial_box(World& w);

}  // namespace mv
