// The tutorial's messages fit their box, measured with the game's own font as the
// window draws it at several sizes: every line stays left of the arrows at the box's
// bottom right, and the lines stay between the counter and the box's bottom edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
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

TEST(TutorialText, EveryMessageFitsItsBoxAtEveryWindowSize) {
  // The box is 576 x 144 about its centre; the text starts 256 left of the centre and
  // is centred 12 below it; the previous arrow (48 across) is centred 176 right of the
  // centre and 36 below it.
  constexpr double kTextLeft = -256, kArrowsLeft = 176 - 24, kGap = 6;
  constexpr double kBoxBottom = 72, kBoxHalfWidth = 288;
  for (auto [width, height] : {std::pair{640, 360}, {800, 450}, {1280, 720}, {1920, 1080}, {720, 1280}}) {
    PlatformOptions o;
    o.width = width;
    o.height = height;
    o.screenshot_frames = {1};
    auto platform = make_headless_platform(o);
    auto* r = dynamic_cast<platform::SdlRenderer*>(&platform->renderer());
    ASSERT_NE(r, nullptr) << "the headless platform measures text with SDL";
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const double title = r->text_width(Font::Font2, kTutorialTitle);
    EXPECT_LT(title / 2, kBoxHalfWidth - kGap) << size;
    for (std::string_view hint : {kOpenSortieMenuHint, kOpenLoadoutPanelHint})
      EXPECT_LE(kTextLeft + r->text_width(Font::Font2, hint), kArrowsLeft - kGap) << hint << " at " << size;
    for (int m = 1; m <= kMessageCount; ++m) {
      const std::string_view text = message(m).text;
      const double counter_y = m == 1 ? -24 : -48;
      const std::string counter = "Message: " + std::to_string(m) + " / 50";
      const double counter_bottom = counter_y + r->text_height(Font::Font2, counter) / 2;
      const double h = r->text_height(Font::Font2, text);
      EXPECT_GE(12 - h / 2, counter_bottom + 2) << "message " << m << " runs into its counter at " << size;
      EXPECT_LE(12 + h / 2, kBoxBottom - 4) << "message " << m << " runs out of its box at " << size;
      for (std::string_view line : lines_of(text))
        EXPECT_LE(kTextLeft + r->text_width(Font::Font2, line), kArrowsLeft - kGap)
            << "message " << m << " at " << size << ": \"" << line << "\" runs into the arrows";
    }
  }
}

}  // namespace
