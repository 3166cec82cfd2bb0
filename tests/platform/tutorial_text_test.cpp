// SPDX-License-Identifier: GPL-3.0-or-later
// The tutorial's messages fit their box, measured with the game's own font as the
// window draws it at several sizes, with the keys named and with the gamepad's controls
// named: every line stays left of the arrows and the counter over them, and the lines
// stay below the title and the readouts' arrows and above the box's bottom edge.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl_input.h"
#include "platform/sdl_renderer.h"
#include "tutorial/tutorial.h"

namespace {

using namespace mv;

std::vector<std::string_view> lines_of(std::string_view s) {
  std::vector<std::string_view> out;
  for (std::size_t start = 0;;) {
    const std::size_t end = s.find('\n', start);
    out.push_back(s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return out;
    start = end + 1;
  }
}

TEST(TutorialText, EveryMessageAndHintFitsItsBoxAtEveryWindowSizeWithKeysOrGamepad) {
  // From the box's centre: the text starts 256 to the left and is centred 12 below (4 in
  // the low box of messages 48 on); the title is centred 48 above; the readouts' arrows
  // reach 46 above; the counter is centred 216 to the right.
  constexpr double kTextLeft = -256, kBoxHalfWidth = 288, kGap = 2;
  struct Box {
    double text_y, top, bottom;
  };
  constexpr Box kTall{12, -46, 72}, kLow{4, -46, 46};
  Input keyboard, pad;
  platform::name_pad_controls(pad);
  pad.set_pad_in_use(true);
  for (auto [width, height] : {std::pair{640, 360}, {800, 450}, {1280, 720}, {1920, 1080}, {720, 1280}}) {
    PlatformOptions o;
    o.width = width;
    o.height = height;
    o.screenshot_frames = {1};
    auto platform = make_headless_platform(o);
    auto* r = dynamic_cast<platform::SdlRenderer*>(&platform->renderer());
    ASSERT_NE(r, nullptr) << "the headless platform measures text with SDL";
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    EXPECT_LT(r->text_width(Font::Font2, kTutorialTitle) / 2, kBoxHalfWidth - kGap) << size;
    const double title_bottom = -48 + r->text_height(Font::Font2, kTutorialTitle) / 2;
    const double counter = r->text_width(Font::Font2, "Message: 50 / 50");
    EXPECT_GE(216 - counter / 2, kTextLeft + kTextWidth + kGap)
        << "the counter runs into the text at " << size;
    EXPECT_LE(216 + counter / 2, kBoxHalfWidth - kGap) << size;
    for (const Input* in : {&keyboard, &pad}) {
      const std::string hand = size + (in == &pad ? " with a gamepad" : " on the keyboard");
      const auto fits = [&](const std::string& what, std::string_view words, const Box& box, double top) {
        const std::string text = wrap_text(*r, Font::Font2, with_controls(*in, words), kTextWidth);
        EXPECT_EQ(text.find('{'), std::string::npos) << what << ": a control left unnamed";
        const double h = r->text_height(Font::Font2, text);
        EXPECT_GE(box.text_y - h / 2, top + kGap) << what << " runs into what is above it at " << hand;
        EXPECT_LE(box.text_y + h / 2, box.bottom - kGap) << what << " runs out of its box at " << hand;
        for (std::string_view line : lines_of(text))
          EXPECT_LE(r->text_width(Font::Font2, line), kTextWidth)
              << what << " at " << hand << ": \"" << line << "\" runs into the arrows";
      };
      for (int m = 1; m <= kMessageCount; ++m) {
        const Box& box = m >= kLoadoutMessage ? kLow : kTall;
        fits("message " + std::to_string(m), message(m).text, box, m == 1 ? title_bottom : box.top);
      }
      for (ShownWhile s : {ShownWhile::SortieMenu, ShownWhile::LoadoutPanel, ShownWhile::PlaneAboard})
        for (const Box* box : {&kTall, &kLow}) fits(waiting_hint(s), waiting_hint(s), *box, box->top);
      for (const Box* box : {&kTall, &kLow}) fits(kCloseSortieMenuHint, kCloseSortieMenuHint, *box, box->top);
    }
  }
}

}  // namespace
