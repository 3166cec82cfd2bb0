// The list of the game's subsystems. Each folder under src/ registers its own kinds
// here, in the order their handlers run within a frame.
#include "game.h"

#include "assets/embedded.h"

namespace mv {
namespace {

// The rooms of the game. Screens outside a battle are laid out on 800 x 450; the
// battle rooms grow with the map size setting.
void register_rooms(Registry& reg) {
  const Color screen{12, 40, 58};
  const Color sea{18, 78, 102};
  reg.room({"rTitle", 800, 450, screen, nullptr});
  reg.room({"rOptions", 800, 450, screen, nullptr});
  reg.room({"rAbout", 800, 450, screen, nullptr});
  reg.room({"rScenarios", 800, 450, screen, nullptr});
  reg.room({"rTutorial", 2400, 1600, sea, nullptr});
  reg.room({"rMapSmall", 3200, 2400, sea, nullptr});
  reg.room({"rMapMedium", 5600, 4000, sea, nullptr});
  reg.room({"rMapLarge", 9600, 6400, sea, nullptr});
}

}  // namespace

void register_game(Registry& reg) {
  static bool books_loaded = false;
  if (!books_loaded) {
    assets::load_sprite_book(SpriteBook::game());
    books_loaded = true;
  }
  register_rooms(reg);
}

}  // namespace mv
