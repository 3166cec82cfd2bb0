// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard, mouse, touch and gamepad events as the game's keys and touch presses.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "front_end/extras.h"
#include "platform/sdl_input.h"

namespace {

using namespace mv;
using platform::EventTranslator;
using platform::PadInput;

// A left-button event at a place in window points. The default which of 0 stands for an ordinary
// mouse; a caller passes SDL_TOUCH_MOUSEID to make the click SDL derives from a touch.
SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// x and y are fractions of the window, from 0 to 1, as SDL reports fingers, not points as in
// mouse(). The touch device is fixed at 1, so two fingers differ by their id alone.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Carries both the keycode and the scancode, so a caller must pass a pair that belongs together.
// The repeat flag is left to the one test that needs it.
SDL_Event key(Uint32 type, SDL_Keycode sym, SDL_Scancode sc, Uint16 mod = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = sc;
  e.key.keysym.mod = mod;
  return e;
}

// The pad's instance id is 3 here and in pad_axis, so buttons and sticks count as one pad, and the
// removal event in UnpluggingLetsGoOfItsKeys must name the same id.
SDL_Event pad_button(bool down, SDL_GameControllerButton b) {
  SDL_Event e{};
  e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  e.cbutton.which = 3;
  e.cbutton.button = static_cast<Uint8>(b);
  return e;
}

// Sticks run from -32768 to 32767, with left and up negative; triggers rest at 0 and go up. The
// value must fit in 16 bits, since it is narrowed without a check.
SDL_Event pad_axis(SDL_GameControllerAxis a, int value) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.which = 3;
  e.caxis.axis = static_cast<Uint8>(a);
  e.caxis.value = static_cast<Sint16>(value);
  return e;
}

// Gathers the whole set of held keys, so that a comparison also fails when an unexpected key is
// down. Counting starts at 1, which leaves out the key whose value is 0.
std::set<Key> keys_down(const Input& in) {
  std::set<Key> out;
  for (int k = 1; k < kKeyCount; ++k)
    if (in.down(static_cast<Key>(k))) out.insert(static_cast<Key>(k));
  return out;
}

// Two touch regions in opposite corners of the GUI layer, each held by its corner.
struct Touchpad {
  Input in;
  EventTranslator tr;
  // Regions are given in GUI units for the 800 x 450 layer, then the layer's real size is set from
  // the window's pixels. In a 1000 x 1000 window the layer is 800 x 800, so the Space region,
  // anchored to the bottom right, moves from y 418..450 to 768..800. The translator gets points as
  // well as pixels, because mouse events come in points.
  Touchpad(int points_w, int points_h, int pixels_w, int pixels_h) {
    in.add_virtual_key(Rect{0, 64, 32, 96}, Key::PageUp);
    in.add_virtual_key(Rect{768, 418, 800, 450}, Key::Space, Anchor::BottomRight);
    const ScreenLayout l{pixels_w, pixels_h};
    in.set_gui_size(l.gui_width(), l.gui_height());
    tr.set_window(points_w, points_h, pixels_w, pixels_h);
  }
  // Feeds one event into in. The tests call in.begin_frame() before they look at keys or presses,
  // so several sends can fall within one frame.
  void send(const SDL_Event& e) { tr.translate(e, in); }
};

// One row of the layout test. The name in what becomes part of the gtest test name, so it must be
// unique and hold nothing but letters, digits and underscores.
struct Press {
  const char* what;
  int points_w, points_h, pixels_w, pixels_h;
  bool by_finger;
  double x, y;  // mouse: window points; finger: fractions of the window
  Key expect;
};

class PressThroughLayout : public ::testing::TestWithParam<Press> {};

// Follows one press from window to GUI layer to region. For hidpi_mouse, point (12, 64) is pixel
// (24, 128), and divided by the scale of 1.6 it is (15, 80), inside the PageUp region of 0..32 by
// 64..96.
TEST_P(PressThroughLayout, PressesTheRegionUnderIt) {
  const Press p = GetParam();
  Touchpad t(p.points_w, p.points_h, p.pixels_w, p.pixels_h);
  if (p.by_finger) {
    t.send(finger(SDL_FINGERDOWN, 7, static_cast<float>(p.x), static_cast<float>(p.y)));
  } else {
    // Mouse places are whole points, so the row's fractions would be cut off here; the mouse rows
    // use whole numbers.
    t.send(mouse(SDL_MOUSEBUTTONDOWN, static_cast<int>(p.x), static_cast<int>(p.y)));
  }
  t.in.begin_frame();
  ASSERT_EQ(t.in.presses().size(), 1u) << "a press outside every region still reaches the game";
  // The None rows aim where the Space region would be if it did not follow its corner. On the
  // phone, 0.80 of 974 is about 779, within the unanchored 768..800 but left of the true 942..974.
  if (p.expect == Key::None) {
    EXPECT_TRUE(keys_down(t.in).empty());
  } else {
    EXPECT_EQ(keys_down(t.in), std::set<Key>{p.expect});
  }
}

// At 1280 x 720 the GUI layer is scaled 1.6; at 1000 x 1000 it is scaled 1.25 and
// 800 high, so the bottom-right region is at the window's bottom, not mid-screen; at
// 844 x 390 it is 974 wide.
INSTANTIATE_TEST_SUITE_P(
    Windows, PressThroughLayout,
    ::testing::Values(Press{"wide_mouse", 1280, 720, 1280, 720, false, 25, 128, Key::PageUp},
                      Press{"wide_finger", 1280, 720, 1280, 720, true, 1270.0 / 1280, 710.0 / 720,
                            Key::Space},
                      Press{"square_mouse", 1000, 1000, 1000, 1000, false, 20, 100, Key::PageUp},
                      Press{"square_finger", 1000, 1000, 1000, 1000, true, 0.99, 0.99, Key::Space},
                      Press{"square_mid_screen", 1000, 1000, 1000, 1000, true, 0.99, 0.77, Key::None},
                      Press{"phone_finger", 844, 390, 844, 390, true, 0.995, 0.99, Key::Space},
                      Press{"phone_old_place", 844, 390, 844, 390, true, 0.80, 0.99, Key::None},
                      Press{"hidpi_mouse", 640, 360, 1280, 720, false, 12, 64, Key::PageUp}),
    [](const auto& p) { return std::string(p.param.what); });

// The finger at (0.01, 0.17) and the mouse at (12, 122) are the same spot of a 1280 x 720 window,
// about (8, 76) in the GUI layer, inside the PageUp region. If both were counted there would be
// two presses.
TEST(Touch, OneTapActsOnceThoughSdlAlsoSendsAMouseClick) {
  Touchpad t(1280, 720, 1280, 720);
  t.send(finger(SDL_FINGERDOWN, 1, 0.01f, 0.17f));
  t.send(mouse(SDL_MOUSEBUTTONDOWN, 12, 122, SDL_TOUCH_MOUSEID));
  t.send(finger(SDL_FINGERUP, 1, 0.01f, 0.17f));
  t.send(mouse(SDL_MOUSEBUTTONUP, 12, 122, SDL_TOUCH_MOUSEID));
  t.in.begin_frame();
  ASSERT_EQ(t.in.presses().size(), 1u);
  EXPECT_GE(t.in.presses()[0].id, 1) << "fingers are pointers 1 and up";
  EXPECT_TRUE(t.in.pressed(Key::PageUp)) << "a tap lifted before the frame still presses once";
  // A press is listed for one frame. The finger was already up, so the next frame has neither the
  // press nor the key.
  t.in.begin_frame();
  EXPECT_TRUE(t.in.presses().empty());
  EXPECT_FALSE(t.in.down(Key::PageUp));
}

TEST(Touch, TwoFingersHoldTwoKeys) {
  Touchpad t(1280, 720, 1280, 720);
  t.send(finger(SDL_FINGERDOWN, 11, 0.01f, 0.17f));
  // This is about (792, 441) in the GUI layer, inside the Space region, while the first finger
  // rests on PageUp.
  t.send(finger(SDL_FINGERDOWN, 12, 0.99f, 0.98f));
  t.in.begin_frame();
  EXPECT_EQ(keys_down(t.in), (std::set<Key>{Key::PageUp, Key::Space}));
  ASSERT_EQ(t.in.pointers().size(), 2u);
  EXPECT_NE(t.in.pointers()[0].id, t.in.pointers()[1].id);
  // Lifting finger 11 must let go of its own key and leave the one held by finger 12.
  t.send(finger(SDL_FINGERUP, 11, 0.01f, 0.17f));
  t.in.begin_frame();
  EXPECT_EQ(keys_down(t.in), std::set<Key>{Key::Space});
  EXPECT_TRUE(t.in.released(Key::PageUp));
  // The finger slides off its region and lets go of its key.
  t.send(finger(SDL_FINGERMOTION, 12, 0.5f, 0.5f));
  // The finger is now at (400, 225), outside both regions. No finger-up was sent, so the motion
  // alone must free Space.
  t.in.begin_frame();
  EXPECT_TRUE(keys_down(t.in).empty());
}

TEST(Keyboard, KeysMapToTheGameKeys) {
  struct Row {
    SDL_Keycode sym;
    SDL_Scancode sc;
    Key expect;
  };
  const Row rows[] = {
      {SDLK_a, SDL_SCANCODE_A, Key::A},
      {SDLK_z, SDL_SCANCODE_Z, Key::Z},
      {SDLK_7, SDL_SCANCODE_7, Key::Num7},
      {SDLK_KP_5, SDL_SCANCODE_KP_5, Key::Num5},
      {SDLK_SPACE, SDL_SCANCODE_SPACE, Key::Space},
      {SDLK_F1, SDL_SCANCODE_F1, Key::F1},
      {SDLK_F12, SDL_SCANCODE_F12, Key::F12},
      {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, Key::PageUp},
      {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, Key::Backspace},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, Key::Escape},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, Key::A},
      {SDLK_UP, SDL_SCANCODE_UP, Key::W},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, Key::Enter},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, Key::Enter},
      {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, Key::None},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(SDL_GetKeyName(r.sym));
    Input in;
    EventTranslator tr;
    tr.translate(key(SDL_KEYDOWN, r.sym, r.sc), in);
    in.begin_frame();
    EXPECT_EQ(keys_down(in), r.expect == Key::None ? std::set<Key>{} : std::set<Key>{r.expect});
    tr.translate(key(SDL_KEYUP, r.sym, r.sc), in);
    in.begin_frame();
    EXPECT_TRUE(keys_down(in).empty());
  }
}

TEST(Keyboard, FullscreenKeysAreTheWindowsAndRepeatsAreIgnored) {
  Input in;
  EventTranslator tr;
  EXPECT_EQ(tr.translate(key(SDL_KEYDOWN, SDLK_F11, SDL_SCANCODE_F11), in),
            EventTranslator::Action::ToggleFullscreen);
  // Return with Alt switches fullscreen, while Return alone holds no game key, as the table above
  // checks.
  EXPECT_EQ(tr.translate(key(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT), in),
            EventTranslator::Action::ToggleFullscreen);
  in.begin_frame();
  EXPECT_TRUE(keys_down(in).empty());

  tr.translate(key(SDL_KEYDOWN, SDLK_d, SDL_SCANCODE_D), in);
  SDL_Event repeat = key(SDL_KEYDOWN, SDLK_d, SDL_SCANCODE_D);
  // SDL marks the events of a key held down this way. There are two key-downs but one key-up here,
  // so a repeat counted as a second hold would leave D down for good.
  repeat.key.repeat = 1;
  tr.translate(repeat, in);
  tr.translate(key(SDL_KEYUP, SDLK_d, SDL_SCANCODE_D), in);
  in.begin_frame();
  // Two frames are needed: a key tapped between frames still shows as down in the first, and the
  // second tells whether it was really let go.
  in.begin_frame();
  EXPECT_FALSE(in.down(Key::D)) << "a repeat holds nothing once the key is up";
}

// Three sources hold A at once: the A key, the left arrow and the stick. They let go one by one,
// and A must stay down until the last of them, the arrow, is up.
TEST(Keyboard, AKeyHeldTwiceStaysDownUntilBothLetGo) {
  Input in;
  EventTranslator tr;
  tr.translate(key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A), in);
  tr.translate(key(SDL_KEYDOWN, SDLK_LEFT, SDL_SCANCODE_LEFT), in);
  tr.translate(pad_axis(SDL_CONTROLLER_AXIS_LEFTX, -30000), in);
  tr.translate(key(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A), in);
  tr.translate(pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 0), in);
  in.begin_frame();
  EXPECT_TRUE(in.down(Key::A)) << "the arrow key still holds it";
  tr.translate(key(SDL_KEYUP, SDLK_LEFT, SDL_SCANCODE_LEFT), in);
  in.begin_frame();
  EXPECT_FALSE(in.down(Key::A));
}

// ---------------------------------------------------------------- gamepad

struct PadRow {
  const char* what;
  SDL_Event down, up;
  Key expect;  // Key::None: nothing
};

// pad_button with its arguments swapped, so that each table row starts with the control it is
// about.
SDL_Event button_row(SDL_GameControllerButton b, bool down) { return pad_button(down, b); }

TEST(Gamepad, EachControlHoldsItsKey) {
  const PadRow rows[] = {
      {"A fires", button_row(SDL_CONTROLLER_BUTTON_A, true), button_row(SDL_CONTROLLER_BUTTON_A, false),
       Key::Space},
      {"B takes off", button_row(SDL_CONTROLLER_BUTTON_B, true), button_row(SDL_CONTROLLER_BUTTON_B, false),
       Key::E},
      {"X raises the plane", button_row(SDL_CONTROLLER_BUTTON_X, true),
       button_row(SDL_CONTROLLER_BUTTON_X, false), Key::Z},
      {"Y mans the gun", button_row(SDL_CONTROLLER_BUTTON_Y, true),
       button_row(SDL_CONTROLLER_BUTTON_Y, false), Key::G},
      {"Start pauses", button_row(SDL_CONTROLLER_BUTTON_START, true),
       button_row(SDL_CONTROLLER_BUTTON_START, false), Key::Escape},
      {"LB torpedo", button_row(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true),
       button_row(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false), Key::F1},
      {"RB bomb", button_row(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true),
       button_row(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false), Key::F2},
      {"left stick click zooms", button_row(SDL_CONTROLLER_BUTTON_LEFTSTICK, true),
       button_row(SDL_CONTROLLER_BUTTON_LEFTSTICK, false), Key::PageUp},
      {"right stick click recalls", button_row(SDL_CONTROLLER_BUTTON_RIGHTSTICK, true),
       button_row(SDL_CONTROLLER_BUTTON_RIGHTSTICK, false), Key::F8},
      {"D-pad up", button_row(SDL_CONTROLLER_BUTTON_DPAD_UP, true),
       button_row(SDL_CONTROLLER_BUTTON_DPAD_UP, false), Key::W},
      {"D-pad down", button_row(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true),
       button_row(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false), Key::S},
      {"D-pad left", button_row(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true),
       button_row(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false), Key::A},
      {"D-pad right", button_row(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true),
       button_row(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false), Key::D},
      {"stick left", pad_axis(SDL_CONTROLLER_AXIS_LEFTX, -20000), pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 0),
       Key::A},
      {"stick right", pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 20000), pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 0),
       Key::D},
      {"stick up", pad_axis(SDL_CONTROLLER_AXIS_LEFTY, -20000), pad_axis(SDL_CONTROLLER_AXIS_LEFTY, 0),
       Key::W},
      {"stick down", pad_axis(SDL_CONTROLLER_AXIS_LEFTY, 20000), pad_axis(SDL_CONTROLLER_AXIS_LEFTY, 0),
       Key::S},
      {"stick in its dead zone", pad_axis(SDL_CONTROLLER_AXIS_LEFTX, -6000),
       pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 0), Key::None},
      {"right stick up", pad_axis(SDL_CONTROLLER_AXIS_RIGHTY, -20000),
       pad_axis(SDL_CONTROLLER_AXIS_RIGHTY, 0), Key::F4},
      {"right stick right", pad_axis(SDL_CONTROLLER_AXIS_RIGHTX, 20000),
       pad_axis(SDL_CONTROLLER_AXIS_RIGHTX, 0), Key::F5},
      {"right stick down", pad_axis(SDL_CONTROLLER_AXIS_RIGHTY, 20000),
       pad_axis(SDL_CONTROLLER_AXIS_RIGHTY, 0), Key::F6},
      {"right stick left", pad_axis(SDL_CONTROLLER_AXIS_RIGHTX, -20000),
       pad_axis(SDL_CONTROLLER_AXIS_RIGHTX, 0), Key::F7},
      {"left trigger", pad_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000),
       pad_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0), Key::L},
      {"right trigger", pad_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000),
       pad_axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0), Key::F3},
      {"trigger barely touched", pad_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 5000),
       pad_axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0), Key::None},
  };
  for (const PadRow& r : rows) {
    SCOPED_TRACE(r.what);
    Input in;
    EventTranslator tr;
    tr.translate(r.down, in);
    in.begin_frame();
    EXPECT_EQ(keys_down(in), r.expect == Key::None ? std::set<Key>{} : std::set<Key>{r.expect});
    tr.translate(r.up, in);
    in.begin_frame();
    EXPECT_TRUE(keys_down(in).empty());
  }
}

TEST(Gamepad, EveryControlIsMappedOnce) {
  // One counter for each control, indexed by its PadInput value. A 0 at the end is a control left
  // out of the mapping, a 2 is one mapped twice.
  std::vector<int> seen(static_cast<size_t>(PadInput::Count), 0);
  for (const auto& b : platform::pad_mapping()) ++seen[static_cast<size_t>(b.input)];
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], 1) << "control " << i;
}

TEST(Gamepad, SticksLetGoBelowASmallerLean) {
  Input in;
  EventTranslator tr;
  // The same lean of 10000 is tried twice and gives different answers: coming down from 20000 it
  // keeps D held, but after 7000 has let go it is not enough to take hold again. This gap keeps a
  // stick near the limit from flickering.
  const int leans[] = {20000, 10000, 7000, 10000};
  const bool held[] = {true, true, false, false};
  for (int i = 0; i < 4; ++i) {
    tr.translate(pad_axis(SDL_CONTROLLER_AXIS_LEFTX, leans[i]), in);
    in.begin_frame();
    EXPECT_EQ(in.down(Key::D), held[i]) << "lean " << leans[i] << " step " << i;
  }
  // The right stick holds one sortie at a time, the way it leans most.
  tr.translate(pad_axis(SDL_CONTROLLER_AXIS_LEFTX, 0), in);
  tr.translate(pad_axis(SDL_CONTROLLER_AXIS_RIGHTX, 20000), in);
  in.begin_frame();
  EXPECT_EQ(keys_down(in), std::set<Key>{Key::F5});
  // The stick still leans 20000 to the right, but 25000 upward is more, so F4 takes over and F5
  // must be let go, not held beside it.
  tr.translate(pad_axis(SDL_CONTROLLER_AXIS_RIGHTY, -25000), in);
  in.begin_frame();
  EXPECT_EQ(keys_down(in), std::set<Key>{Key::F4});
}

TEST(Gamepad, BackAloneIsTheMapAndWithOthersTheRareKeys) {
  Input in;
  EventTranslator tr;
  auto press = [&](SDL_GameControllerButton b) {
    tr.translate(pad_button(true, b), in);
    tr.translate(pad_button(false, b), in);
  };
  press(SDL_CONTROLLER_BUTTON_BACK);
  in.begin_frame();
  EXPECT_EQ(keys_down(in), std::set<Key>{Key::M});

  struct Chord {
    SDL_GameControllerButton with;
    Key expect;
  };
  const Chord chords[] = {
      {SDL_CONTROLLER_BUTTON_START, Key::Q},         {SDL_CONTROLLER_BUTTON_A, Key::R},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::O},       {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Num2},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Num3}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Num2},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Num1},  {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Num9},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Key::T}, {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::Y},
      {SDL_CONTROLLER_BUTTON_B, Key::F12},
  };
  for (const Chord& c : chords) {
    SCOPED_TRACE(key_name(c.expect));
    in.begin_frame();
    tr.translate(pad_button(true, SDL_CONTROLLER_BUTTON_BACK), in);
    press(c.with);
    tr.translate(pad_button(false, SDL_CONTROLLER_BUTTON_BACK), in);
    in.begin_frame();
    EXPECT_EQ(keys_down(in), std::set<Key>{c.expect}) << "and no map view";
  }
  // Held with Back, a control without a second key is its own key.
  tr.translate(pad_button(true, SDL_CONTROLLER_BUTTON_BACK), in);
  tr.translate(pad_button(true, SDL_CONTROLLER_BUTTON_X), in);
  in.begin_frame();
  EXPECT_EQ(keys_down(in), std::set<Key>{Key::Z});
}

// A pad that vanishes sends no button-up and no centred stick here, so the removal event alone
// must free both the button's Space and the stick's W.
TEST(Gamepad, UnpluggingLetsGoOfItsKeys) {
  Input in;
  EventTranslator tr;
  tr.translate(pad_button(true, SDL_CONTROLLER_BUTTON_A), in);
  tr.translate(pad_axis(SDL_CONTROLLER_AXIS_LEFTY, -30000), in);
  in.begin_frame();
  ASSERT_EQ(keys_down(in), (std::set<Key>{Key::Space, Key::W}));
  SDL_Event gone{};
  gone.type = SDL_CONTROLLERDEVICEREMOVED;
  // Must match the id that pad_button and pad_axis use, for it tells which pad is gone.
  gone.cdevice.which = 3;
  tr.translate(gone, in);
  in.begin_frame();
  EXPECT_TRUE(keys_down(in).empty());
}

// The game names the gamepad's controls once the last press came from a pad, and the
// keys again after a key, a click or a touch; the names follow the mapping.
TEST(Gamepad, TheLastPressSaysWhetherAPadIsInUseAndNamesItsControls) {
  Input in;
  EventTranslator tr;
  EXPECT_FALSE(in.pad_in_use());
  const auto stick = pad_axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
  const SDL_Event by_hand[] = {key(SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_Q), mouse(SDL_MOUSEBUTTONDOWN, 10, 10),
                               finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f)};
  for (const SDL_Event& hand : by_hand) {
    tr.translate(pad_button(true, SDL_CONTROLLER_BUTTON_START), in);
    tr.translate(pad_button(false, SDL_CONTROLLER_BUTTON_START), in);
    EXPECT_TRUE(in.pad_in_use());
    tr.translate(hand, in);
    EXPECT_FALSE(in.pad_in_use()) << "after event " << hand.type;
    tr.release_all(in);
  }
  tr.translate(stick, in);
  EXPECT_TRUE(in.pad_in_use()) << "a stick leant is a press too";
  const std::pair<Key, const char*> names[] = {
      {Key::Q, "Back + Start"},
      {Key::E, "B"},
      {Key::A, "D-pad left"},
      {Key::W, "D-pad up"},
      {Key::T, "Back + RB"},
      {Key::Y, "Back + LB"},
      {Key::F12, "Back + B"},
      {Key::O, "Back + D-pad up"},
      {Key::Num5, "Back + D-pad left or right"},
      {Key::F3, "RT"},
      {Key::Space, "A"},
      {Key::C, ""},
  };
  for (auto [k, name] : names) EXPECT_EQ(in.pad_name(k), name) << key_name(k);
}

}  // namespace

namespace {

// The game's keys bound at their places, as the settings do at launch.
Input bound_as_the_game_binds() {
  Input in;
  for (const mv::KeyAction& a : mv::key_actions()) in.bind_position(a.scancode, a.key);
  return in;
}

TEST(Keyboard, AKeyBoundToAPlaceFollowsThePlaceWhateverItsLetter) {
  struct Row {
    SDL_Keycode sym;
    SDL_Scancode sc;
    Key expect;
    const char* what;
  };
  const Row rows[] = {
      {SDLK_z, SDL_SCANCODE_W, Key::W, "a French keyboard's Z, where W is on a US one: ahead"},
      {SDLK_q, SDL_SCANCODE_A, Key::A, "its Q, where A is: port"},
      {SDLK_a, SDL_SCANCODE_Q, Key::Q, "its A, where Q is: all stop"},
      {SDLK_w, SDL_SCANCODE_Z, Key::Z, "its W, where Z is: raise the plane"},
      {SDLK_m, SDL_SCANCODE_SEMICOLON, Key::None, "its M, beside L: M's own place is elsewhere"},
      {SDLK_r, SDL_SCANCODE_R, Key::R, "R is not bound to a place: by its letter"},
      {SDLK_UP, SDL_SCANCODE_UP, Key::W, "the arrows steer and throttle as ever"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Input in = bound_as_the_game_binds();
    EventTranslator tr;
    tr.translate(key(SDL_KEYDOWN, r.sym, r.sc), in);
    in.begin_frame();
    EXPECT_EQ(keys_down(in), r.expect == Key::None ? std::set<Key>{} : std::set<Key>{r.expect});
    EXPECT_EQ(in.take_position(), static_cast<int>(r.sc));  // for the keys page
    tr.translate(key(SDL_KEYUP, r.sym, r.sc), in);
    in.begin_frame();
    EXPECT_TRUE(keys_down(in).empty());
  }
}

TEST(Keyboard, AReboundKeyLeavesItsOldPlace) {
  Input in = bound_as_the_game_binds();
  in.bind_position(SDL_SCANCODE_W, Key::None);
  in.bind_position(SDL_SCANCODE_I, Key::W);
  EventTranslator tr;
  tr.translate(key(SDL_KEYDOWN, SDLK_w, SDL_SCANCODE_W), in);
  in.begin_frame();
  EXPECT_TRUE(keys_down(in).empty()) << "W's old place no longer goes ahead";
  tr.translate(key(SDL_KEYDOWN, SDLK_i, SDL_SCANCODE_I), in);
  in.begin_frame();
  EXPECT_EQ(keys_down(in), std::set<Key>{Key::W});
}

}  // namespace
