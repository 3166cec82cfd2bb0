// SPDX-License-Identifier: GPL-3.0-or-later
// An instance: one thing in the battle (a ship, a shell, a palm, a banner). It has
// the common fields that the runtime moves and draws by, twelve timers, and the
// fields its kind declares in its create handler. Converting an instance into
// another kind keeps all of these.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/names.h"
#include "runtime/types.h"

namespace mv {

class World;

struct Instance {
  // Identity. `id` is never reused within a run of the game.
  InstanceId id = kNoInstance;
  KindRef kind;

  // Common fields.
  double x = 0, y = 0;
  double speed = 0;      // world units per frame, along `direction`
  double direction = 0;  // degrees
  double angle = 0;      // drawn rotation, degrees
  SpriteRef sprite;
  double frame = 0;        // sprite frame (its floor is drawn)
  double frame_speed = 0;  // frames advanced per game frame
  double xscale = 1, yscale = 1;
  double alpha = 1;
  Color blend = kWhite;  // tint
  double depth = 0;      // lower depth is drawn on top
  bool visible = true;
  std::array<std::int32_t, kTimerCount> timers;  // frames left; <= 0 when not running

  Instance() { timers.fill(0); }

  // ---- the kind's own fields ----
  // Reads a field; 0 when the instance has none of that name.
  double get(const Field& f) const {
    for (const auto& v : vars_)
      if (v.first == f.id()) return v.second;
    return 0.0;
  }
  bool has(const Field& f) const {
    for (const auto& v : vars_)
      if (v.first == f.id()) return true;
    return false;
  }
  // Reads or writes a field, declaring it (as 0) if the instance has none yet.
  double& operator[](const Field& f) {
    for (auto& v : vars_)
      if (v.first == f.id()) return v.second;
    vars_.emplace_back(f.id(), 0.0);
    return vars_.back().second;
  }
  // Instance references are held in fields as ids.
  InstanceId ref(const Field& f) const { return static_cast<InstanceId>(get(f)); }
  void set_ref(const Field& f, InstanceId target) { (*this)[f] = static_cast<double>(target); }
  // Word-valued states are enums in code.
  template <class E>
  E word(const Field& f) const {
    static_assert(std::is_enum_v<E>);
    return static_cast<E>(static_cast<int>(get(f)));
  }
  template <class E>
  void set_word(const Field& f, E e) {
    static_assert(std::is_enum_v<E>);
    (*this)[f] = static_cast<double>(static_cast<int>(e));
  }
  bool flag(const Field& f) const { return get(f) != 0.0; }
  const std::vector<std::pair<std::uint16_t, double>>& fields() const { return vars_; }

  // ---- state kept by the world ----
  bool removed() const { return removed_; }
  bool switched_off() const { return off_; }

 private:
  friend class World;
  friend class KindGrid;
  friend class StillGround;
  std::vector<std::pair<std::uint16_t, double>> vars_;
  bool removed_ = false;
  bool off_ = false;              // switched off on its own
  bool in_timed_ = false;         // listed among instances with running timers
  bool outside_ = false;          // wholly outside the room last frame
  std::uint32_t on_stamp_ = 0;    // when last switched on (or spawned)
  std::uint32_t ran_serial_ = 0;  // last phase pass that ran this instance
  std::uint32_t query_mark_ = 0;  // de-duplicates grid hits
  std::uint32_t seq_ = 0;         // creation order
  // Where it stands in its kind's list and in the world's creation order, so that
  // removing or converting it clears its own entry without a search.
  std::uint32_t list_slot_ = 0;
  std::uint32_t order_slot_ = 0;
};

}  // namespace mv
