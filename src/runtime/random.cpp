// SPDX-License-Identifier: GPL-3.0-or-later
// The seeded random generator and its four draws.
#include "runtime/random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace mv {
namespace {

// Turns a 64-bit seed into a repeatable stream of numbers. seed_with spreads the seed over the
// four state words through splitmix, next steps that state, and the other draws shape its output.
// They share one state, so an added or reordered draw changes what later calls get.
std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::seed_with(std::uint64_t seed) {
  seed_ = seed;
  std::uint64_t x = seed;
  for (auto& s : s_) s = splitmix(x);
}

void Random::randomize() {
  if (fixed_) {
    seed_with(fixed_seed_);
    return;
  }
  const auto t = std::chrono::steady_clock::now().time_since_epoch().count() ^
                 std::chrono::system_clock::now().time_since_epoch().count();
  seed_with(static_cast<std::uint64_t>(t) % 1000000000ull);
}

std::uint64_t Random::next() {
  const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
  // Saved now because s_[1] changes below; each step reads words already updated above it, so
  // their order matters.
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

std::int64_t Random::irandom(std::int64_t a, std::int64_t b) {
  if (a > b) std::swap(a, b);
  // Unsigned arithmetic avoids signed overflow: -2 to 3 gives 6, and the full span wraps to 0.
  const std::uint64_t range = static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a) + 1u;
  if (range == 0) return static_cast<std::int64_t>(next());  // the whole 64-bit span
  // Unbiased: reject the top sliver that does not divide evenly.
  const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % range);
  std::uint64_t r;
  // The limit is a multiple of range, so every remainder is equally likely.
  do {
    r = next();
  } while (r >= limit);
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + r % range);
}

double Random::real(double a, double b) {
  // The top 53 bits fit a double exactly, so u stays below 1.
  const double u = static_cast<double>(next() >> 11) * 0x1.0p-53;  // [0, 1)
  double v = a + (b - a) * u;
  if (b > a && v >= b) v = std::nextafter(b, a);  // rounding never reaches the upper end
  return v;
}

bool Random::one_in(std::int64_t n) { return irandom(0, std::max<std::int64_t>(n, 1) - 1) == 0; }

}  // namespace mv
