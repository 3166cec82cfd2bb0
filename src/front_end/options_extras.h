// SPDX-License-Identifier: GPL-3.0-or-later
// The options screen's later pages: page 4 the sound levels and the touch buttons, and
// pages 5 to 8 the keys, four to a page, each rebound by pressing its button and then
// the key wanted (Escape leaves it as it was).
#pragma once

#include <string>

namespace mv {

class World;

// Pages 1 to 3 are the twelve settings; these follow them.
inline constexpr int kFirstExtrasPage = 4;
inline constexpr int kOptionsPages = 8;

// On a page from 4 on, the label and the value shown at a button's spot (0 to 3, top
// left, bottom left, top right, bottom right); empty where the page has none.
std::string extras_label(int page, int spot);
std::string extras_value(World& w, int page, int spot);
// A press on that button.
void press_extras(World& w, int page, int spot);
// Once a frame while the options show: a key pressed while one waits to be rebound.
void extras_frame(World& w);
// Leaving the page (or the screen) stops any wait for a key.
void stop_waiting_for_key(World& w);
// Whether a keys page waits for the key to bind (every key press is then its).
bool waiting_for_key(const World& w);

}  // namespace mv
