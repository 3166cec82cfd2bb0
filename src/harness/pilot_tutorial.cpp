// SPDX-License-Identifier: GPL-3.0-or-later
// The autopilot in the tutorial: it reads each message for a moment and taps the arrow
// on the right of the box, opens and closes the sortie menu and opens the loadout
// panel when a message waits for it, brings the plane home where a message asks for it
// aboard, hides the box to practise where the messages say so (sailing, the deck gun,
// the plane), fights the enemy for a while once it is let loose at message 46, and goes
// on to the end, which restarts the game.
#include <cstdint>

#include "common/fields.h"
#include "common/names.h"
#include "harness/pilots.h"
#include "harness/script.h"
#include "runtime/world.h"
#include "tutorial/tutorial.h"

namespace mv {
namespace {

// Frames spent reading a message before going on.
constexpr std::uint64_t kReadFrames = 40;
// Frames of sailing practice (messages 42 and 43), and of battle once the enemy is loose.
constexpr std::uint64_t kSailFrames = 300;
constexpr std::uint64_t kBattleFrames = 3600;
// The deck gun's drill at message 44, by frames into the message: man it, fire three
// rounds a rifle-gap apart, stand it down, bring the box back.
constexpr std::uint64_t kManGun = 10, kFirstRound = 50, kRoundGap = 40, kStandDown = 170, kGunDrillDone = 200;
// The plane is raised at message 31 and again at 45 if it is back aboard; the battle's
// own piloting takes it off and flies it.
constexpr std::uint64_t kRaisePlane = 10, kPlaneUp = 120;
constexpr std::int64_t kFingers = 8000;  // the touches' ids, 8000 to 8999

bool panel_open(World& w) {
  const Instance* c = w.first(oController);
  return c && c->flag(loadout_open);
}

}  // namespace

void Autopilot::touch_region(World& w, std::uint64_t frame, Point corner, Anchor a) {
  const Point at = w.layout().place(Point{corner.x + kRegionSide / 2, corner.y + kRegionSide / 2}, a);
  press_pointer(w, kFingers + static_cast<std::int64_t>(frame % 1000), at.x, at.y);
}

bool Autopilot::drive_tutorial(World& w, std::uint64_t frame) {
  for (const Pointer& p : std::vector<Pointer>(w.input().pointers()))
    if (p.id >= kFingers && p.id < kFingers + 1000) w.input().pointer_up(p.id);
  const Instance* t = w.first(oTutorial);
  const Instance* cv = w.first(oCarrier);
  const Instance* shown_box = w.first(oTutorialBox);
  if (!t || !cv || !tutorial_box(w)) return false;
  const int m = static_cast<int>(t->get(msg));
  if (m != tutorial_msg_) {
    tutorial_msg_ = m;
    msg_since_ = frame;
  }
  const std::uint64_t in_msg = frame - msg_since_;
  const bool low = m >= kLoadoutMessage;
  const auto next = [&] {
    touch_region(w, frame, low ? kTutorialNextRegion : kBoxNextRegion, kTutorialAnchor);
  };
  const auto red_play = [&] { touch_region(w, frame, kRedPlayRegion, kRedPlayAnchor); };
  const bool plane_out = w.exists(oPlane);

  // The carrier sails and mans its gun only with the plane aboard: at 42 and 44 the box
  // asks for it home first, and the battle's piloting flies it home and lands it; the
  // practice starts once it is aboard.
  if ((m == 42 || m == 44) && plane_out) {
    msg_since_ = frame;
    return false;
  }
  // Practice, with the box hidden where the message asks for it.
  if (m == 42 || m == 43) {
    if (m == 43 && in_msg == 10 && shown_box) red_play();
    if (in_msg < kSailFrames) return false;
    if (!shown_box) {
      if (in_msg % 20 == 0) red_play();
    } else if (in_msg % kReadFrames == 0) {
      next();
    }
    return false;
  }
  if (m == 44) {
    if (in_msg == 2 && shown_box) red_play();
    if (in_msg == kManGun || in_msg == kStandDown) tap_key(w, Key::G);
    for (int round = 0; round < 3; ++round)
      if (in_msg == kFirstRound + kRoundGap * static_cast<std::uint64_t>(round)) tap_key(w, Key::Space);
    if (in_msg >= kGunDrillDone && !shown_box && in_msg % 20 == 0) red_play();
    if (in_msg >= kGunDrillDone && shown_box && in_msg % kReadFrames == 0) next();
    return true;
  }
  if (m == 45) {
    if (in_msg == kRaisePlane && !plane_out) tap_key(w, Key::Z);
    if (in_msg >= kPlaneUp && in_msg % kReadFrames == 0) next();
    return !plane_out;
  }
  if (m == kEnemyMessage) {
    if (in_msg >= kBattleFrames && in_msg % kReadFrames == 0) next();
    return false;
  }
  if (m == 31 && in_msg == kRaisePlane && !plane_out) tap_key(w, Key::Z);
  if (m == 47 && in_msg == 10) tap_key(w, Key::PageUp);

  // The waits: the sortie menu open for 13 to 18, shut from 19 on; the loadout panel
  // open from 48 on.
  if (in_msg % kReadFrames == kReadFrames / 2) {
    const bool menu = cv->flag(sortie);
    if ((m >= 13 && m <= 18 && !menu) || (m >= 19 && menu)) tap_key(w, Key::F3);
    if (low && !panel_open(w)) tap_key(w, Key::O);
  }
  if (in_msg > 0 && in_msg % kReadFrames == 0) {
    if (!shown_box)
      red_play();
    else
      next();
  }
  // The carrier waits while its captain reads; the battle's piloting flies the plane.
  return !plane_out && m < kEnemyMessage;
}

}  // namespace mv
