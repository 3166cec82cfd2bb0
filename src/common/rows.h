// SPDX-License-Identifier: GPL-3.0-or-later
// Finding a kind's row in one of the game's tables (the damage each target takes, a
// gun's range and shell, a flak burst's odds against each aircraft).
#pragma once

#include <cstddef>
#include <span>
#include <type_traits>

namespace mv {

// The first row whose `column` holds `key`, or null when no row does. The first, so a
// row added later for the same kind cannot quietly take over.
template <class Row, class Key>
const Row* row_for(std::span<const Row> table, Key Row::*column, const std::type_identity_t<Key>& key) {
  for (const Row& r : table)
    if (r.*column == key) return &r;
  return nullptr;
}

template <class Row, std::size_t N, class Key>
const Row* row_for(const Row (&table)[N], Key Row::*column, const std::type_identity_t<Key>& key) {
  return row_for(std::span<const Row>(table), column, key);
}

}  // namespace mv
