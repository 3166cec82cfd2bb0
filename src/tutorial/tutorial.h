// The tutorial: the practice battle of rTutorial, its controller oTutorial that steps
// through fifty messages with T and Y and holds the enemy back until message 46, and
// the message box oTutorialBox that shows each message and points at what it explains.
#pragma once

#include <span>
#include <vector>

#include "runtime/input.h"
#include "runtime/kind.h"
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

// Where the box's centre stands on the 800 x 450 layer, before and from message 48.
inline constexpr Point kBoxFirstPlace{400, 150};
inline constexpr Point kBoxSecondPlace{464, 214};
inline constexpr double kBoxWidth = 576, kBoxHeight = 144;
// The touch regions, 64 x 64, by their top-left corners on the 800 x 450 layer.
inline constexpr Point kRedPlayRegion{0, 128};
inline constexpr Point kTutorialNextRegion{688, 218}, kTutorialPreviousRegion{608, 218};
inline constexpr Point kBoxNextRegion{624, 154}, kBoxPreviousRegion{544, 154};
inline constexpr double kRegionSide = 64;

// What a message points at: nothing, touch buttons (by the key they send), or a
// readout along the top panel (an up arrow at x, under the panel).
enum class Highlight : std::uint8_t { None, Buttons, Panel };
// While which panel a message's text (and highlight) shows.
enum class ShownWhile : std::uint8_t { Always, SortieMenu, LoadoutPanel };

struct Message {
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
// A message whose text waits for a panel shows a hint instead while the panel is shut,
// so that the box never stands empty.
inline constexpr char kOpenSortieMenuHint[] = "Open the sortie menu to read this message.";
inline constexpr char kOpenLoadoutPanelHint[] = "Open the loadout panel to read this message.";

// The terrain pieces of the practice ground that carry its two flag points: on each of
// the two nearest islands, the piece farthest from the works built on it.
std::vector<Instance*> practice_flag_pieces(World& w);

// The tutorial's box, switched on or off; null before it is spawned.
Instance* tutorial_box(World& w);

}  // namespace mv
