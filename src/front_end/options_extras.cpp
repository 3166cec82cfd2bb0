// SPDX-License-Identifier: GPL-3.0-or-later
// The options screen's pages of sound levels, touch buttons and keys.
#include "front_end/options_extras.h"

#include "common/names.h"
#include "front_end/extras.h"
#include "runtime/world.h"

namespace mv {
namespace {

// Each press steps a level by this much, from 100 round to 0.
constexpr int kLevelStep = 10;
constexpr const char* kWaiting = "key_waiting";  // 1 + the action waiting for its key, or 0

const KeyAction* action_at(int page, int spot) {
  const int i = (page - kFirstExtrasPage - 1) * 4 + spot;
  if (page <= kFirstExtrasPage || spot < 0 || spot > 3 || i >= static_cast<int>(key_actions().size()))
    return nullptr;
  return &key_actions()[static_cast<size_t>(i)];
}

int waiting(const World& w) { return static_cast<int>(w.global_number(kWaiting, 0)); }

}  // namespace

std::string extras_label(int page, int spot) {
  if (page == kFirstExtrasPage) {
    static const char* const labels[4] = {"Music:", "Effects:", "Voice:", "Touch Buttons:"};
    return spot >= 0 && spot < 4 ? labels[spot] : "";
  }
  const KeyAction* a = action_at(page, spot);
  return a ? a->label : "";
}

std::string extras_value(World& w, int page, int spot) {
  if (page == kFirstExtrasPage) {
    switch (spot) {
      case 0:
        return std::to_string(level(w, Level::Music));
      case 1:
        return std::to_string(level(w, Level::Effects));
      case 2:
        return std::to_string(level(w, Level::Voice));
      case 3:
        return std::string(word(touch_buttons(w)));
      default:
        return "";
    }
  }
  const KeyAction* a = action_at(page, spot);
  if (!a) return "";
  if (waiting(w) && &key_actions()[static_cast<size_t>(waiting(w) - 1)] == a) return "PRESS KEY";
  return place_name(w, key_place(w, *a));
}

void press_extras(World& w, int page, int spot) {
  if (page == kFirstExtrasPage) {
    const auto step = [&](Level l) { set_level(w, l, level(w, l) >= 100 ? 0 : level(w, l) + kLevelStep); };
    switch (spot) {
      case 0:
        step(Level::Music);
        break;
      case 1:
        step(Level::Effects);
        break;
      case 2:
        step(Level::Voice);
        break;
      case 3:
        set_touch_buttons(w, touch_buttons(w) == TouchButtons::Auto ? TouchButtons::On
                             : touch_buttons(w) == TouchButtons::On ? TouchButtons::Off
                                                                    : TouchButtons::Auto);
        break;
      default:
        break;
    }
    return;
  }
  if (const KeyAction* a = action_at(page, spot)) {
    w.input().take_position();  // the press that chose the button is not the key wanted
    w.set_global(kWaiting, static_cast<double>(a - key_actions().data() + 1));
  }
}

void extras_frame(World& w) {
  const int n = waiting(w);
  const int place = w.input().take_position();
  if (!n || place < 0) return;
  w.set_global(kWaiting, 0.0);
  if (place == kEscapePlace) return;
  bind_key(w, key_actions()[static_cast<size_t>(n - 1)], place);
  w.play(sndButton);
}

void stop_waiting_for_key(World& w) { w.set_global(kWaiting, 0.0); }

bool waiting_for_key(const World& w) { return waiting(w) != 0; }

}  // namespace mv
