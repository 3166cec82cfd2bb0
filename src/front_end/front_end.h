// SPDX-License-Identifier: GPL-3.0-or-later
// The screens outside a battle and the settings behind them.
#pragma once

#include "runtime/kind.h"

namespace mv {

class World;
struct Instance;

void register_front_end(Registry& reg);
// What a click on a menu button does, by its room and position.
void press_menu_button(World& w, Instance& button);
// The options screen's page arrow.
void next_options_page(World& w);

}  // namespace mv
