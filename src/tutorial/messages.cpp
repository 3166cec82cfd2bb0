// SPDX-License-Identifier: GPL-3.0-or-later
// The tutorial's fifty messages: what each says, with the key of every control it
// names, what it points at, and while what it shows. Lines are broken as the box draws
// them, to the width left of its arrows, so that the names of the gamepad's controls,
// longer than the keys', fit as well (see the tests that measure them with the game's
// font).
#include <array>
#include <string>

#include "tutorial/tutorial.h"

namespace mv {
namespace {

// Holds the tutorial's text as a fixed table and hands out one entry by its number. Three small
// builders, one for each kind of highlight, fill in the Message fields so that an entry names just
// what differs from the defaults. The table is built on the first lookup and is read-only from
// then on, so callers keep plain references into it. An entry's place in the table is its message
// number, which the controller's stepping rules rely on.
constexpr Key kArrows[] = {Key::A, Key::W, Key::D, Key::S};
// A Message keeps a span, which points at these arrays and doesn't copy them. They must stay at
// namespace scope, or otherwise outlive the table; an array local to a function would leave the
// span dangling.
constexpr Key kAnchor[] = {Key::Q};
constexpr Key kTakeOff[] = {Key::E};
constexpr Key kLanding[] = {Key::L};
constexpr Key kDeckGun[] = {Key::G};
constexpr Key kElevator[] = {Key::Z};
// Shared by messages 12 and 13, which point at the same button: the first explains it, the second
// asks for the press that T then waits for.
constexpr Key kSortie[] = {Key::F3};
constexpr Key kCap[] = {Key::F6};
constexpr Key kGround[] = {Key::F7};
constexpr Key kAntiCarrier[] = {Key::F5};
constexpr Key kAntiShip[] = {Key::F4};
// Used by message 19, whose text shows always but whose highlight shows while the sortie menu is
// open. The player is told to shut the menu there, and the text has to stay readable after that.
constexpr Key kLandAll[] = {Key::F8};
constexpr Key kTorpedo[] = {Key::F1};
constexpr Key kBomb[] = {Key::F2};
constexpr Key kAttack[] = {Key::Space};
constexpr Key kZoom[] = {Key::PageUp};
constexpr Key kLoadout[] = {Key::O};
// One message, 49, points at all nine buttons at once, so they form a single span.
constexpr Key kLoadouts[] = {Key::Num1, Key::Num2, Key::Num3, Key::Num4, Key::Num5,
                             Key::Num6, Key::Num7, Key::Num8, Key::Num9};

constexpr Highlight B = Highlight::Buttons, P = Highlight::Panel;
constexpr ShownWhile kAlways = ShownWhile::Always, kMenu = ShownWhile::SortieMenu,
                     kPanel = ShownWhile::LoadoutPanel, kAboard = ShownWhile::PlaneAboard;

// The two conditions are separate, and the highlight's doesn't follow the text's. An entry that
// passes kMenu once hides its text with the menu shut but still points at the buttons, hence the
// doubled kMenu, kMenu.
Message buttons(const char* text, std::span<const Key> keys, ShownWhile text_while = kAlways,
                ShownWhile highlight_while = kAlways) {
  // Filled by position, so the order of the fields in Message matters here and in the builders
  // below. The 0 is x, which serves panel highlights; anchor and y keep their defaults.
  return {text, B, keys, 0, text_while, highlight_while};
}
// Most readouts need just x. Message 41 gives everything: x 762, Anchor::TopRight and y 140, which
// puts the tip lower than the usual 64.
Message panel(const char* text, double x, Anchor anchor = Anchor::TopLeft, double y = 64) {
  return {text, P, {}, x, kAlways, kAlways, anchor, y};
}
Message plain(const char* text, ShownWhile text_while = kAlways) {
  // No condition is needed for the highlight, as there is none to show.
  return {text, Highlight::None, {}, 0, text_while};
}

// The radar and the homing arrow below it stand by the top-right corner.
constexpr double kRadarX = 762, kHomingArrowTip = 140;

const std::array<Message, kMessageCount>& messages() {
  static const std::array<Message, kMessageCount> m{{
      // 1 to 11: the carrier's buttons.
      plain("Take a minute to learn the controls of your carrier. Press the white arrow on "
            "the right of this box ({T}) to read on, and the left arrow ({Y}) to go back."),
      plain("The red play button ({F12}) to the left of this box hides it and brings it back, "
            "at any time."),
      buttons("The four arrows ({arrows}) steer your carrier, your plane, the landing craft and "
              "the marines, and turn the deck gun while it is manned. Up and down also set the "
              "throttle of the carrier and of the landing craft.",
              kArrows),
      buttons("The anchor button ({Q}) rings down all stop: the carrier slows to a halt.", kAnchor),
      buttons("The take-off button ({E}) launches your plane from the carrier, and lands it again "
              "over the deck. Raise the plane on the elevator ({Z}) first.",
              kTakeOff),
      buttons("The landing craft button ({L}) sends marines for an island and orders marines "
              "ashore to stand as a garrison. Beware of enemy patrol boats and coast guns.",
              kLanding),
      plain("Marines go ashore by themselves when their boat reaches an island. Beware of "
            "bunkers and barbed wire."),
      plain("Fight the enemy's marines and take their flag points. Walk your marines into the "
            "water to board again and steer the boat into the carrier to dock, or stage a "
            "garrison ({L}) instead."),
      buttons("The deck gun button ({G}) mans the deck gun and stands it down. The gun turns and "
              "fires ({Space}) only while it is manned.",
              kDeckGun),
      buttons("The elevator button ({Z}) raises your plane onto the deck before take-off. The "
              "ship's wheel hides while you command anything but the carrier.",
              kElevator),
      plain("Four more buttons, to the right, come next."),
      // 12 to 19: the sorties.
      buttons("The sortie button ({F3}) sends out planes flown by their own pilots.", kSortie),
      buttons("Press the sortie button ({F3}) now to bring out five more buttons.", kSortie),
      plain("These buttons give each sortie plane its mission.", kMenu),
      buttons("CAP ({F6}): the plane patrols about the carrier and fights enemy aircraft to "
              "protect it.",
              kCap, kMenu, kMenu),
      buttons("GROUND ({F7}): the plane attacks enemy ground targets with bombs and guns.", kGround, kMenu,
              kMenu),
      buttons("ANTI-CARRIER ({F5}): the plane goes for the enemy carrier with bombs and torpedoes.",
              kAntiCarrier, kMenu, kMenu),
      buttons("ANTI-SHIP ({F4}): the plane goes for enemy ships with bombs and torpedoes.", kAntiShip, kMenu,
              kMenu),
      buttons("LAND ALL ({F8}) calls every sortie plane home. Now put these buttons away: press "
              "the sortie button ({F3}) again.",
              kLandAll, kAlways, kMenu),
      // 20 to 23: the plane's weapons.
      plain("Three more buttons to the right: torpedo, bomb and attack."),
      buttons("The torpedo button ({F1}) drops a torpedo from your plane.", kTorpedo),
      buttons("The bomb button ({F2}) drops a bomb from your plane.", kBomb),
      buttons("The attack button ({Space}) fires whatever you command: the plane's guns, the "
              "marines' rifles or the deck gun.",
              kAttack),
      // 24 to 30: the carrier's readouts.
      plain("Next, the readouts along the top of the screen."),
      panel("Your carrier's hit points. They fall as it takes damage.", 64),
      panel("Planes aboard the carrier: one fewer while your plane is out.", 192),
      panel("Landing craft aboard: one fewer while a boat is out.", 304),
      panel("Shells left for the deck gun. Use them with care.", 416),
      panel("Primary targets left on the map. Destroying them all is half of victory.", 560),
      panel("Enemy flag points left on the map. Capturing them all is the other half.", 704),
      // 31 to 41: the plane and its readouts.
      buttons("Raise a plane with the elevator button ({Z}) to see more readouts.", kElevator),
      buttons("Press take-off ({E}) to get the plane into the air. In cloud, anti-aircraft guns "
              "find it harder to hit.",
              kTakeOff),
      plain("With a plane out, the top panel shows its readouts."),
      panel("Your plane's hit points. At zero it is shot down and crashes.", 64),
      panel("Gun rounds left. Landing on the carrier fills them up again.", 192),
      panel("Bombs left. Landing on the carrier fills them up again.", 304),
      panel("Torpedoes left. Landing on the carrier fills them up again.", 416),
      panel("Fuel left. Land before it runs out, or the plane crashes.", 580),
      panel("Primary land targets left.", 700),
      panel("The radar at the top right points to the nearest primary target, or to the "
            "nearest flag point.",
            kRadarX, Anchor::TopRight),
      panel("Below it, an arrow points back to your carrier.", kRadarX, Anchor::TopRight, kHomingArrowTip),
      // 42 to 47: practice. The carrier sails and mans its gun only with the plane aboard.
      plain("Sail the carrier about: ahead ({W}), astern ({S}), all stop ({Q}) and turns ({A}, "
            "{D}).",
            kAboard),
      plain("Hide this box with the red play button ({F12}), practise, and press the button "
            "again to carry on."),
      plain("Practise manning the deck gun ({G}), firing it ({Space}) and standing it down "
            "({G}), with this box hidden ({F12}) meanwhile.",
            kAboard),
      plain("Practise with your plane: raise it on the elevator ({Z}), then take off ({E})."),
      plain("The enemy is awake: ships, ground targets and flag points. Practise on them: "
            "destroy the targets, take the flags with marines ({L}) and send sorties ({F3})."),
      buttons("The ZOOM button ({PageUp}) zooms the battle in and out. Try it, then read on.", kZoom),
      // 48 to 50: the loadouts, and the end.
      buttons("The LOADOUT button ({O}) shows the nine loadouts of your plane. Press it, then "
              "read on.",
              kLoadout),
      buttons("These buttons ({loadouts}) set the guns, bombs, torpedoes and fuel of your plane. "
              "Choose before you raise it ({Z}): it is loaded on the elevator.",
              kLoadouts, kPanel, kPanel),
      plain("Well done, captain: the tutorial is complete! Read on ({T}) once more to restart "
            "the game and begin your battles.",
            kPanel),
  }};
  return m;
}

// The key's own name as its keycap reads.
std::string key_label(Key k) {
  if (k == Key::PageUp) return "Page Up";
  return std::string(key_name(k));
}

// The four steering keys, or the gamepad control they share ("D-pad" of "D-pad up").
std::string arrows_name(const Input& in) {
  if (in.pad_in_use()) {
    std::string shared;
    bool same = true;
    for (Key k : kArrows) {
      const std::string& n = in.pad_name(k);
      const std::string first = n.substr(0, n.find(' '));
      if (n.empty() || (!shared.empty() && first != shared)) same = false;
      shared = first;
    }
    if (same && !shared.empty()) return shared;
  }
  return control_name(in, Key::W) + ", " + control_name(in, Key::A) + ", " + control_name(in, Key::S) + ", " +
         control_name(in, Key::D);
}

std::string loadouts_name(const Input& in) {
  if (in.pad_in_use() && !in.pad_name(Key::Num1).empty()) return in.pad_name(Key::Num1);
  return control_name(in, Key::Num1) + " to " + control_name(in, Key::Num9);
}

}  // namespace

// Takes numbers from 1, and any int is accepted.
const Message& message(int n) {
  // Out-of-range numbers go to the nearest end: 0 gives index 0, 50 gives 49, and 51 gives 49 too.
  // The last case is real, since next_message stores 51 in msg before it asks for the restart.
  const int i = n < 1 ? 0 : n > kMessageCount ? kMessageCount - 1 : n - 1;
  // The cast comes after the clamp, so a negative number can't turn into a huge index.
  return messages()[static_cast<size_t>(i)];
}

}  // namespace mv

namespace mv {

const char* waiting_hint(ShownWhile s) {
  switch (s) {
    case ShownWhile::SortieMenu:
      return "Open the sortie menu ({F3}) to read this message.";
    case ShownWhile::LoadoutPanel:
      return "Open the loadout panel ({O}) to read this message.";
    case ShownWhile::PlaneAboard:
      return "First bring your plane home: take off ({E}) if it still sits on the deck, follow "
             "the arrow at the top right back to the carrier and press {E} over its deck to land.";
    case ShownWhile::Always:
      break;
  }
  return "";
}

std::string control_name(const Input& in, Key k) {
  if (in.pad_in_use() && !in.pad_name(k).empty()) return in.pad_name(k);
  return key_label(k);
}

std::string with_controls(const Input& in, std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t open = text.find('{', i);
    const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
    if (close == std::string_view::npos) {
      out.append(text.substr(i));
      break;
    }
    out.append(text.substr(i, open - i));
    const std::string_view token = text.substr(open + 1, close - open - 1);
    if (token == "arrows")
      out += arrows_name(in);
    else if (token == "loadouts")
      out += loadouts_name(in);
    else if (const std::optional<Key> k = key_from_name(token))
      out += control_name(in, *k);
    else
      out.append(token);
    i = close + 1;
  }
  return out;
}

std::string wrap_text(const Renderer& g, Font f, std::string_view text, double width) {
  std::string out, line;
  const auto flush = [&] {
    if (!out.empty()) out += '\n';
    out += line;
    line.clear();
  };
  for (std::size_t i = 0; i <= text.size();) {
    // A control's name in brackets ("(Back + RB)") is kept whole on its line.
    const std::size_t close = i < text.size() && text[i] == '(' ? text.find(')', i) : std::string_view::npos;
    std::size_t end = text.find_first_of(" \n", close == std::string_view::npos ? i : close);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(i, end - i);
    if (!word.empty()) {
      const std::string longer = line.empty() ? std::string(word) : line + " " + std::string(word);
      if (!line.empty() && g.text_width(f, longer) > width) {
        flush();
        line = std::string(word);
      } else {
        line = longer;
      }
    }
    if (end >= text.size()) break;
    if (text[end] == '\n') flush();
    i = end + 1;
  }
  if (!line.empty() || out.empty()) flush();
  return out;
}

}  // namespace mv
