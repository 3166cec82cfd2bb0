// SPDX-License-Identifier: GPL-3.0-or-later
// Particle bursts for explosions, smoke, flashes, splashes and dust.
#include "runtime/effects.h"

#include <algorithm>
#include <cmath>

#include "runtime/media.h"
#include "runtime/random.h"

namespace mv {
namespace {

// A battle never needs more than this many particles on screen.
constexpr size_t kMaxParticles = 6000;

// Smoke starts this see-through and thins out to nothing, so the sea and the ships
// beside it always show through.
constexpr double kSmokeAlpha = 0.5;
constexpr double kFireAlpha = 0.85;
constexpr double kFlashPixels = 3;  // a flash's least radius on the screen

constexpr Color kFlashWhite{255, 246, 214};
constexpr Color kFireball{255, 150, 40};
constexpr Color kBlastSmoke{58, 58, 60};
constexpr Color kDebris{30, 28, 26};
constexpr Color kFoam{236, 246, 244};
constexpr Color kDust{196, 170, 120};

double scale_of(EffectSize s) { return s == EffectSize::Small ? 1.0 : s == EffectSize::Medium ? 2.0 : 3.5; }

Color mix(Color a, Color b, double t) {
  auto m = [&](std::uint8_t x, std::uint8_t y) {
    return static_cast<std::uint8_t>(std::clamp(x + (y - x) * t, 0.0, 255.0));
  };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

}  // namespace

void Effects::add(const Particle& p) {
  if (parts_.size() < kMaxParticles) parts_.push_back(p);
}

void Effects::burst(EffectType t, EffectSize s, double x, double y, Color c, Random& rng) {
  const double k = scale_of(s);
  // How many puffs, how far they start from the point, how fast they spread, how long
  // they live, how big they start, how much they swell, their alpha and the wind's share.
  int count = 1;
  double radius = 1, spread = 1, life = 1, size = 1, grow = 0, alpha = kSmokeAlpha, drift = 0;
  Color to = c;
  switch (t) {
    case EffectType::Explosion:
      count = static_cast<int>(3 * k + 1), radius = 2 * k, spread = 0.9 * k, life = 22 + 6 * k;
      size = 3.5 * k, grow = 0.12 * k, alpha = kFireAlpha, drift = 0.4, to = kBlastSmoke;
      break;
    case EffectType::Smoke:
      count = static_cast<int>(1.5 * k + 1), radius = 2.5 * k, spread = 0.3 * k, life = 36 + 14 * k;
      size = 3.5 * k, grow = 0.1 * k, alpha = kSmokeAlpha * 0.75, drift = 0.6;
      break;
    case EffectType::RisingSmoke:
      count = static_cast<int>(1.5 * k + 1), radius = 2 * k, spread = 0.15 * k, life = 70 + 25 * k;
      // Plumes puff into the same place again and again: each puff is thin and narrow
      // and is carried off down the wind, so that they make a column and not a blot.
      size = 2.5 * k, grow = 0.05 * k, alpha = kSmokeAlpha * 0.45, drift = 1.8;
      break;
    case EffectType::Flash:
      count = 1, radius = 0, spread = 0, life = 5, size = 4 * k, grow = -0.3 * k, alpha = 0.95;
      break;
    case EffectType::Splash:
      count = static_cast<int>(3 * k + 1), radius = 1.5 * k, spread = 0.5 * k, life = 24 + 6 * k;
      size = 2.5 * k, grow = 0.08 * k, alpha = 0.8, drift = 0.3;
      add({x, y, 0, 0, 2 * k, 0.45 * k, 0, static_cast<int>(30 + 8 * k), kFoam, kFoam, 0.7, 0, Look::Ring});
      break;
    case EffectType::Dust:
      count = static_cast<int>(3 * k + 1), radius = 2 * k, spread = 0.45 * k, life = 40 + 10 * k;
      size = 3 * k, grow = 0.1 * k, alpha = 0.6, drift = 0.5;
      break;
  }
  for (int i = 0; i < count; ++i) {
    const double dir = rng.real(0, 360);
    const double speed = rng.real(0.2, 1.0) * spread;
    const double ox = rng.real(-radius, radius);
    const double oy = rng.real(-radius, radius);
    const double r = rng.real(0.7, 1.3);
    const double l = rng.real(0.7, 1.2);
    Particle p{};
    p.x = x + ox;
    p.y = y + oy;
    p.vx = speed * dcos(dir);
    p.vy = -speed * dsin(dir);
    p.radius = size * r;
    p.grow = grow;
    p.life = std::max(2, static_cast<int>(life * l));
    p.c = t == EffectType::Flash    ? kFlashWhite
          : t == EffectType::Splash ? kFoam
          : t == EffectType::Dust   ? kDust
                                    : c;
    p.to = t == EffectType::Dust || t == EffectType::Splash ? p.c : to;
    p.alpha = alpha;
    p.drift = drift;
    p.look = t == EffectType::Flash ? Look::Flash : Look::Puff;
    add(p);
  }
}

void Effects::blast(double x, double y, double half_len, double half_wid, double angle, bool on_water,
                    Random& rng) {
  const double len = std::clamp(half_len, 3.0, 140.0), wid = std::clamp(half_wid, 3.0, 40.0);
  const double r = std::max(len, wid);
  const double c = dcos(angle), s = dsin(angle);
  // The flash, gone in a few frames.
  add({x, y, 0, 0, std::min(r, wid * 2.5), -std::min(r, wid * 2.5) * 0.1, 0, 6, kFlashWhite, kFireball, 1.0,
       0, Look::Flash});
  // Fireballs along the hull, each about its width, turning to smoke as they drift off.
  const int balls = std::clamp(static_cast<int>(len / wid * 2) + 2, 3, 10);
  for (int i = 0; i < balls; ++i) {
    const double along = rng.real(-0.8, 0.8) * len;
    const double across = rng.real(-0.5, 0.5) * wid;
    const double dir = rng.real(0, 360);
    const double speed = rng.real(0.05, 0.2) * std::sqrt(wid);
    const double size = rng.real(0.7, 1.2) * wid;
    const double l = rng.real(0.8, 1.2);
    add({x + along * c + across * s, y - along * s + across * c, speed * dcos(dir), -speed * dsin(dir), size,
         0.012 * wid, 0, static_cast<int>((22 + r * 0.2) * l), kFireball, kBlastSmoke, kFireAlpha, 0.5,
         Look::Puff});
  }
  // Debris thrown out.
  const int bits = std::clamp(static_cast<int>(r / 4) + 3, 4, 20);
  for (int i = 0; i < bits; ++i) {
    const double along = rng.real(-0.6, 0.6) * len;
    const double dir = rng.real(0, 360);
    const double speed = rng.real(0.6, 1.4) * std::sqrt(wid) * 0.6;
    const double l = rng.real(0.7, 1.3);
    add({x + along * c, y - along * s, speed * dcos(dir), -speed * dsin(dir), std::max(1.0, wid * 0.08), 0, 0,
         static_cast<int>(20 * l), kDebris, kDebris, 0.9, 0, Look::Debris});
  }
  // A ring on the water (dust, ashore) spreading to half as far again as the blast.
  const Color ring = on_water ? kFoam : kDust;
  const int ring_life = static_cast<int>(30 + r * 0.15);
  add({x, y, 0, 0, r * 0.7, r * 0.8 / ring_life, 0, ring_life, ring, ring, 0.6, 0, Look::Ring});
}

void Effects::step() {
  for (auto& p : parts_) {
    p.x += p.vx + wind_x_ * p.drift;
    p.y += p.vy + wind_y_ * p.drift;
    const double drag = p.look == Look::Debris ? 0.9 : 0.94;
    p.vx *= drag;
    p.vy *= drag;
    p.radius = std::max(0.5, p.radius + p.grow);
    ++p.age;
  }
  std::erase_if(parts_, [](const Particle& p) { return p.age >= p.life; });
}

void Effects::draw(Renderer& r, const Rect& view) const {
  for (const auto& p : parts_) {
    if (p.x + p.radius < view.x1 || p.x - p.radius > view.x2 || p.y + p.radius < view.y1 ||
        p.y - p.radius > view.y2)
      continue;
    const double t = static_cast<double>(p.age) / p.life;
    const Color c = mix(p.c, p.to, std::min(1.0, t * 1.8));
    const double a = p.alpha * (1.0 - t) * (1.0 - t * 0.3);
    switch (p.look) {
      case Look::Debris:
        r.line(p.x, p.y, p.x - p.vx * 2.5, p.y - p.vy * 2.5, p.radius, c, a);
        break;
      case Look::Ring:
      case Look::Puff:
      case Look::Flash:
        if (puff_) {
          // A flash stays big enough to catch the eye however far out the view is.
          const double radius = p.look == Look::Flash
                                    ? std::max(p.radius, kFlashPixels / std::max(1e-3, r.view_scale().x))
                                    : p.radius;
          const double s = radius / 16;
          r.sprite(puff_, p.look == Look::Ring ? 1 : 0, p.x, p.y, s, s, 0, c, a);
        } else {
          r.circle(p.x, p.y, p.radius, c, a, p.look == Look::Ring);
        }
        break;
    }
  }
}

}  // namespace mv
