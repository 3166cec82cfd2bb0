// The tutorial's fifty messages: what each says, what it points at, and while which
// panel it shows. Lines are broken by hand so that each stays clear of the box's
// arrows at its bottom right (see the tests that measure them with the game's font).
#include <array>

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

// P marks a readout along the top of the screen. It has nothing to do with kPanel below, which is
// the condition that the loadout panel is open; the two have different enum types, so swapping
// them doesn't compile.
constexpr Highlight B = Highlight::Buttons, P = Highlight::Panel;
constexpr ShownWhile kAlways = ShownWhile::Always, kMenu = ShownWhile::SortieMenu,
                     kPanel = ShownWhile::LoadoutPanel;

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

// Entry i is message i + 1. Inserting or moving an entry shifts those after it, while next_message
// has 13, 18 and 19 written in and the header fixes 46 and 48; change them together.
const std::array<Message, kMessageCount>& messages() {
  // One entry too many fails to compile, but one too few compiles and leaves the last Message with
  // a null text.
  static const std::array<Message, kMessageCount> m{{
      // 1 to 11: the carrier's buttons.
      plain("Take a minute to learn the controls of your carrier.\n"
            "Press the white arrow at the bottom right of this box\n"
            "to read on, and the left arrow to go back."),
      plain("The red play button to the left of this box hides it\n"
            "and brings it back, at any time."),
      buttons("The four arrows steer your carrier, your plane, the\n"
              "landing craft and the marines, and turn the deck gun\n"
              "while it is manned. Up and down also set the throttle\n"
              "of the carrier and of the landing craft.",
              kArrows),
      buttons("The anchor button rings down all stop: the carrier\n"
              "slows to a halt.",
              kAnchor),
      buttons("The take-off button launches your plane from the\n"
              "carrier, and lands it again over the deck. Raise the\n"
              "plane on the elevator first.",
              kTakeOff),
      buttons("The landing craft button sends marines for an island\n"
              "and orders marines ashore to stand as a garrison.\n"
              "Beware of enemy patrol boats and coast guns.",
              kLanding),
      plain("Marines go ashore by themselves when their boat\n"
            "reaches an island. Beware of bunkers and barbed wire."),
      plain("Fight the enemy's marines and take their flag points.\n"
            "Walk your marines into the water to board again and\n"
            "steer the boat into the carrier to dock, or stage a\n"
            "garrison instead."),
      buttons("The deck gun button mans the deck gun and stands it\n"
              "down. The gun turns and fires only while it is manned.",
              kDeckGun),
      buttons("The elevator button raises your plane onto the deck\n"
              "before take-off. The ship's wheel hides while you\n"
              "command anything but the carrier.",
              kElevator),
      plain("Four more buttons, to the right, come next."),
      // 12 to 19: the sorties.
      buttons("The sortie button sends out planes flown by their\n"
              "own pilots.",
              kSortie),
      buttons("Press the sortie button now to bring out five more\nbuttons.", kSortie),
      plain("These buttons give each sortie plane its mission.", kMenu),
      buttons("CAP: the plane patrols about the carrier and fights\n"
              "enemy aircraft to protect it.",
              kCap, kMenu, kMenu),
      buttons("GROUND: the plane attacks enemy ground targets with\n"
              "bombs and guns.",
              kGround, kMenu, kMenu),
      buttons("ANTI-CARRIER: the plane goes for the enemy carrier\n"
              "with bombs and torpedoes.",
              kAntiCarrier, kMenu, kMenu),
      buttons("ANTI-SHIP: the plane goes for enemy ships with bombs\n"
              "and torpedoes.",
              kAntiShip, kMenu, kMenu),
      buttons("LAND ALL calls every sortie plane home. Now put these\n"
              "buttons away: press the sortie button again.",
              kLandAll, kAlways, kMenu),
      // 20 to 23: the plane's weapons.
      plain("Three more buttons to the right: torpedo, bomb and\nattack."),
      buttons("The torpedo button drops a torpedo from your plane.", kTorpedo),
      buttons("The bomb button drops a bomb from your plane.", kBomb),
      buttons("The attack button fires whatever you command: the\n"
              "plane's guns, the marines' rifles or the deck gun.",
              kAttack),
      // 24 to 30: the carrier's readouts.
      plain("Next, the readouts along the top of the screen."),
      panel("Your carrier's hit points. They fall as it takes\ndamage.", 64),
      panel("Planes aboard the carrier: one fewer while your\nplane is out.", 192),
      panel("Landing craft aboard: one fewer while a boat is out.", 304),
      panel("Shells left for the deck gun. Use them with care.", 416),
      panel("Primary targets left on the map. Destroying them all\nis half of victory.", 560),
      panel("Enemy flag points left on the map. Capturing them all\nis the other half.", 704),
      // 31 to 41: the plane and its readouts.
      buttons("Raise a plane with the elevator button to see more\nreadouts.", kElevator),
      buttons("Press take-off to get the plane into the air. In\n"
              "cloud, anti-aircraft guns find it harder to hit.",
              kTakeOff),
      plain("With a plane out, the top panel shows its readouts."),
      panel("Your plane's hit points. At zero it is shot down and\ncrashes.", 64),
      panel("Gun rounds left. Landing on the carrier fills them\nup again.", 192),
      panel("Bombs left. Landing on the carrier fills them up\nagain.", 304),
      panel("Torpedoes left. Landing on the carrier fills them up\nagain.", 416),
      panel("Fuel left. Land before it runs out, or the plane\ncrashes.", 580),
      panel("Primary land targets left.", 700),
      panel("The radar at the top right points to the nearest\n"
            "primary target, or to the nearest flag point.",
            kRadarX, Anchor::TopRight),
      panel("Below it, an arrow points back to your carrier.", kRadarX, Anchor::TopRight, kHomingArrowTip),
      // 42 to 47: practice.
      plain("Sail the carrier about: ahead, astern, all stop and\nturns."),
      plain("Hide this box with the red play button, practise,\n"
            "and press the button again to carry on."),
      plain("Practise manning, standing down and firing the deck\n"
            "gun, with this box hidden meanwhile."),
      plain("Practise with your plane: raise it on the elevator,\nthen take off."),
      plain("The enemy is awake: ships, ground targets and flag\n"
            "points. Practise on them: destroy the targets, take\n"
            "the flags with marines and send sorties."),
      buttons("The ZOOM button zooms the battle in and out. Try it,\nthen read on.", kZoom),
      // 48 to 50: the loadouts, and the end.
      buttons("The LOADOUT button shows the nine loadouts of your\nplane. Press it, then read on.", kLoadout),
      buttons("These buttons set the guns, bombs, torpedoes and\n"
              "fuel your plane carries. Choose before take-off.",
              kLoadouts, kPanel, kPanel),
      plain("Well done, captain: the tutorial is complete! Read on\n"
            "once more to restart the game and begin your battles.",
            kPanel),
  }};
  return m;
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
