// SPDX-License-Identifier: GPL-3.0-or-later
// Where the screens outside a battle stand on a window of any shape. Each screen is laid
// out on 800 x 450 and its buttons know their role from that spot (their home); on a
// wider or taller window the screen shows the sea all round it, and on a window held
// upright (a phone) the buttons stand in a column under the title and the panels narrow
// and grow downward. Every button stays at least a finger's width across.
#pragma once

#include <string>
#include <string_view>

#include "runtime/kind.h"
#include "runtime/media.h"
#include "runtime/types.h"

namespace mv {

class World;
struct Instance;

// The spot a button was placed at on the 800 x 450 layout, which gives it its role,
// wherever the window's shape has moved it to.
Point home_of(const Instance& b);
bool at_home(const Instance& b, double x, double y);

// The part of the screen room the window shows: the GUI layer's own size, centred on
// the layout's centre (400, 225), so that room units are GUI units.
Rect screen_area(const World& w);
// A finger's width (the smallest button side) in GUI units.
double finger_units(const World& w);
// Shows the screen room at the GUI layer's scale and moves every button of the
// screen to where the window's shape puts it. Once a frame, and as a screen opens.
void lay_out_screen(World& w);
// The sea drawn under the screens.
void register_screen_layout(Registry& reg);

// Where on the GUI layer a player finds the screen's button whose home is `home` (a
// computer player's tap); the home's own place about the centre when there is none.
Point button_on_screen(World& w, Point home);

// The options panel, the about panel and the scenarios panel in room units.
Rect options_panel(const World& w);
Rect about_panel(World& w);
Rect scenarios_panel(World& w);
// The about panel's words.
const char* about_text();
// Where the chosen scenario's briefing begins on its panel, and how wide it may run.
Point scenario_briefing_spot(World& w);
double scenario_briefing_width(World& w);
// The left-hand text of a setting button of the options screen (its centre).
Point setting_label_spot(World& w, const Instance& button);
// A panel of text about the screen's centre: as wide as the layout gives it (`half_w`)
// or the window allows, and tall enough for `text_h` with `pad` about it.
Rect text_panel(const World& w, double half_w, double half_h, double text_h, double pad);

// The title art's scale: 1 but on a window held upright, where the picture is made to
// fit the width.
double title_scale(const World& w);

// `text` with its lines broken between words so that none is wider than `width`;
// blank lines and short lines stay as they are.
std::string wrap_text(const Renderer& r, Font f, std::string_view text, double width, double scale = 1.0);

}  // namespace mv
