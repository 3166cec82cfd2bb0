// SPDX-License-Identifier: GPL-3.0-or-later
// Captions: while a radio call plays, its words show at the foot of the GUI layer, in
// the strip below the steering pad, the firing buttons and the sortie menu, clear of the
// banners and alerts in the middle of the screen. A player with the sound turned low or
// off, or who cannot hear, reads what the bridge, the pilots and the marines say. The
// words and the length of each call are those of the sound table; the newest call that
// is still playing shows; a press the battle refuses shows why in the same strip, over
// them. [extras] captions=OFF in the settings file hides them. Once the
// lose banner shows, the radio is silent: no call is heard and none is captioned.
#include <vector>

#include "battle_control/battle_control.h"
#include "battle_control/refusals.h"
#include "common/look.h"
#include "common/names.h"
#include "front_end/extras.h"
#include "runtime/world.h"
#include "sound/catalog.h"

namespace mv {
namespace {

using sound::Speaker;

// The caption's centre on the 800 x 450 layer, held to the bottom edge: the buttons
// above it end at 416, the layer at 450.
constexpr double kCaptionX = 400, kCaptionY = 434;
constexpr Anchor kCaptionAnchor = Anchor::Bottom;
constexpr double kCaptionPadX = 10, kCaptionPadY = 3;
constexpr double kCaptionPanelAlpha = 0.65;
constexpr double kLabelGap = 6;

struct RadioCall {
  SoundRef sound;
  const sound::SoundEntry* entry;
};

// Every radio call of the sound table, looked up once.
const std::vector<RadioCall>& radio_calls() {
  static const std::vector<RadioCall> calls = [] {
    std::vector<RadioCall> out;
    for (const sound::SoundEntry& e : sound::catalog())
      if (e.type == sound::SoundType::Radio && !e.words.empty()) out.push_back({SoundRef(e.name), &e});
    return out;
  }();
  return calls;
}

// Who is speaking, as the caption names them, and in what colour.
std::string_view speaker_label(Speaker s) {
  switch (s) {
    case Speaker::Bridge:
      return "BRIDGE";
    case Speaker::Pilot:
      return "PILOT";
    case Speaker::Wingman:
      return "WINGMAN";
    case Speaker::Escort:
      return "ESCORT";
    case Speaker::Marine:
      return "MARINES";
    case Speaker::None:
      break;
  }
  return "RADIO";
}

Color speaker_colour(Speaker s) {
  switch (s) {
    case Speaker::Bridge:
      return look::kCyan;
    case Speaker::Pilot:
      return look::kYellow;
    case Speaker::Wingman:
      return look::kRed;
    case Speaker::Escort:
      return look::kOrange;
    case Speaker::Marine:
      return look::kGreen;
    case Speaker::None:
      break;
  }
  return look::kLightGrey;
}

void draw_captions(World& w, Instance&) {
  // A refused press is the player's own business and shows over the radio's words.
  std::string label, words;
  Color label_colour = look::kLightGrey, words_colour = look::kLightGrey;
  if (const auto r = refusal_now(w); r && captions_on(w)) {
    label = "CAN'T:";
    words = refusal_words(r->refusal);
    label_colour = look::kOrange;
    words_colour = kWhite;
  } else if (const auto c = caption_now(w)) {
    label = std::string(c->speaker) + ":";
    words = c->words;
    label_colour = c->colour;
  } else {
    return;
  }
  const double lw = w.gfx().text_width(Font::Font1, label), ww = w.gfx().text_width(Font::Font1, words);
  const double th = w.gfx().text_height(Font::Font1, words);
  const Point at = w.layout().place(Point{kCaptionX, kCaptionY}, kCaptionAnchor);
  const double width = lw + kLabelGap + ww, left = at.x - width / 2;
  look::panel(w,
              Rect{left - kCaptionPadX, at.y - th / 2 - kCaptionPadY, left + width + kCaptionPadX,
                   at.y + th / 2 + kCaptionPadY},
              kCaptionPanelAlpha);
  w.gfx().text(Font::Font1, left, at.y - th / 2, label, label_colour, 1.0);
  w.gfx().text(Font::Font1, left + lw + kLabelGap, at.y - th / 2, words, words_colour, 1.0);
}

}  // namespace

bool radio_silent(const World& w, SoundRef s) {
  if (!w.exists(oMissionLose)) return false;
  for (const RadioCall& call : radio_calls())
    if (call.sound == s) return true;
  return false;
}

void silence_radio(World& w) {
  for (const RadioCall& call : radio_calls()) w.hush(call.sound);
}

std::optional<Caption> caption_now(const World& w) {
  if (!captions_on(w)) return std::nullopt;
  // The radio falls silent over GAME OVER, and so do its words.
  if (w.exists(oMissionLose)) return std::nullopt;
  const RadioCall* newest = nullptr;
  std::uint64_t newest_left = 0, newest_age = 0;
  for (const RadioCall& call : radio_calls()) {
    const std::uint64_t left = w.frames_left(call.sound);
    if (left == 0) continue;
    const auto length = static_cast<std::uint64_t>(call.entry->frames);
    const std::uint64_t age = length > left ? length - left : 0;
    if (!newest || age < newest_age) {
      newest = &call;
      newest_left = left;
      newest_age = age;
    }
  }
  if (!newest) return std::nullopt;
  return Caption{speaker_label(newest->entry->speaker), newest->entry->words,
                 speaker_colour(newest->entry->speaker), newest_left};
}

void register_captions(Registry& reg) { reg.kind(oController).on_gui_overlay(draw_captions); }

}  // namespace mv
