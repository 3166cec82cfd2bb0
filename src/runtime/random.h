// SPDX-License-Identifier: GPL-3.0-or-later
// The game's random generator, with the four draws the battle uses. A fixed
// algorithm (xoshiro256**, seeded through splitmix64) so that a seed gives the same
// battle on every machine and compiler.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace mv {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { seed_with(seed); }

  void seed_with(std::uint64_t seed);
  std::uint64_t seed() const { return seed_; }
  // Seeds from the clock, unless a seed was fixed (the command line's --seed), in
  // which case that seed is used again.
  void randomize();
  void fix_seed(std::uint64_t seed) {
    fixed_ = true;
    fixed_seed_ = seed;
    seed_with(seed);
  }
  bool seed_fixed() const { return fixed_; }

  std::uint64_t next();
  // Uniform integer in [a, b], both ends included (the ends may come in either order).
  std::int64_t irandom(std::int64_t a, std::int64_t b);
  // Uniform real in [a, b), the upper end excluded.
  double real(double a, double b);
  // True with a chance of 1 in n: a uniform integer in [0, n - 1] coming out 0. Every
  // call draws once, so the same odds always take the same place in the sequence; an n
  // below 1 counts as 1 (always true).
  bool one_in(std::int64_t n);
  // One listed value with equal chance; a value listed twice is twice as likely.
  template <class T>
  T pick(std::initializer_list<T> values) {
    return values.begin()[irandom(0, static_cast<std::int64_t>(values.size()) - 1)];
  }
  template <class T>
  const T& pick(std::span<const T> values) {
    return values[static_cast<size_t>(irandom(0, static_cast<std::int64_t>(values.size()) - 1))];
  }
  template <class T>
  const T& pick(const std::vector<T>& values) {
    return pick(std::span<const T>(values));
  }

 private:
  std::uint64_t s_[4]{};
  std::uint64_t seed_ = 1;
  bool fixed_ = false;
  std::uint64_t fixed_seed_ = 0;
};

}  // namespace mv
