// SPDX-License-Identifier: GPL-3.0-or-later
// The registry of kinds, groups and rooms.
#include "runtime/kind.h"

#include <algorithm>
#include <stdexcept>

namespace mv {

// Keeps what each kind is and does in `kinds_`, one slot per name id. kind() and group() make the
// slot through ensure(), mark the derived tables stale and return a builder that writes straight
// into it. finalize() then turns the kinds' group lists into member lists, shared contact rules
// and the `is_a_` table. The builder refers into `kinds_`, so its chain must end before another
// registration can grow the vector.
void Registry::ensure(KindRef k) {
  if (kinds_.size() <= k.id()) kinds_.resize(k.id() + 1u);
  Kind& kd = kinds_[k.id()];
  if (!kd.ref) kd.ref = k;
}

KindDef Registry::kind(KindRef k) {
  ensure(k);
  Kind& kd = kinds_[k.id()];
  if (!kd.defined) {
    kd.defined = true;
    if (!kd.is_group) order_.push_back(k);
  }
  finalized_ = false;
  return KindDef(kd);
}

KindDef Registry::group(KindRef g) {
  ensure(g);
  Kind& kd = kinds_[g.id()];
  kd.is_group = true;
  kd.defined = true;
  // A name first registered through kind() already stands in the order, where a group has no
  // place.
  order_.erase(std::remove(order_.begin(), order_.end(), g), order_.end());
  finalized_ = false;
  return KindDef(kd);
}

void Registry::room(RoomDef r) {
  for (auto& existing : rooms_)
    if (existing.name == r.name) {
      existing = std::move(r);
      return;
    }
  rooms_.push_back(std::move(r));
}

Kind& Registry::get_mut(KindRef k) {
  ensure(k);
  return kinds_[k.id()];
}

const Kind& Registry::get(KindRef k) const {
  static const Kind none;
  return k.id() < kinds_.size() ? kinds_[k.id()] : none;
}

const RoomDef* Registry::find_room(std::string_view name) const {
  for (const auto& r : rooms_)
    if (r.name == name) return &r;
  return nullptr;
}

void Registry::finalize() {
  if (finalized_) return;
  // Every interned kind name gets a slot, so that a name used only in a query
  // (a kind a later part of the game brings) is simply a kind with no instances.
  const std::uint16_t n = name_count(NameSpace::Kind);
  // Growing here, before `kd` is taken, keeps ensure(g) below from moving the vector under it.
  if (kinds_.size() < n + 1u) kinds_.resize(n + 1u);
  for (std::uint16_t i = 1; i <= n; ++i)
    if (!kinds_[i].ref) kinds_[i].ref = KindRef::from_id(i);
  for (auto& kd : kinds_) kd.members.clear();
  for (KindRef k : order_) {
    Kind& kd = kinds_[k.id()];
    for (KindRef g : kd.groups) {
      ensure(g);
      Kind& gd = kinds_[g.id()];
      gd.is_group = true;
      gd.defined = true;
      if (std::find(gd.members.begin(), gd.members.end(), k) == gd.members.end()) gd.members.push_back(k);
    }
  }
  // A group's contact rules belong to each of its members.
  for (KindRef k : order_) {
    Kind& kd = kinds_[k.id()];
    for (KindRef g : kd.groups) {
      for (const ContactRule& r : kinds_[g.id()].contacts) {
        bool dup = false;
        // A second finalize(), or two groups with the same rule, would otherwise give the member
        // that rule twice.
        for (const ContactRule& mine : kd.contacts) dup |= (mine.other == r.other && mine.fn == r.fn);
        if (!dup) kd.contacts.push_back(r);
      }
    }
  }
  const size_t size = kinds_.size();
  is_a_.assign(size, std::vector<bool>(size, false));
  for (size_t i = 1; i < size; ++i) {
    is_a_[i][i] = true;
    // Membership goes one level: with k in A and A in B, k does not count as B.
    for (KindRef g : kinds_[i].groups) is_a_[i][g.id()] = true;
  }
  finalized_ = true;
}

bool Registry::is_a(KindRef k, KindRef target) const {
  // Until finalize() has filled the table, a kind matches only itself.
  if (k.id() >= is_a_.size() || target.id() >= is_a_.size()) return k == target;
  return is_a_[k.id()][target.id()];
}

}  // namespace mv
