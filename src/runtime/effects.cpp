// Particle bursts for explosions and smoke.
#include "runtime/effects.h"

#include <algorithm>

#include "runtime/media.h"
#include "runtime/random.h"

namespace mv {
namespace {

struct Shape {
  int count;
  double radius, spread, life;
};

Shape shape(EffectType t, EffectSize s) {
  const double k = s == EffectSize::Small ? 1.0 : s == EffectSize::Medium ? 2.0 : 3.5;
  switch (t) {
    case EffectType::Explosion:
      return {static_cast<int>(8 * k), 3.0 * k, 1.2 * k, 24 + 8 * k};
    case EffectType::Smoke:
      return {static_cast<int>(5 * k), 3.5 * k, 0.35 * k, 40 + 15 * k};
    case EffectType::RisingSmoke:
      return {static_cast<int>(4 * k), 3.0 * k, 0.25 * k, 60 + 20 * k};
  }
  return {1, 1, 1, 1};
}

Color mix(Color a, Color b, double t) {
  auto m = [&](std::uint8_t x, std::uint8_t y) {
    return static_cast<std::uint8_t>(std::clamp(x + (y - x) * t, 0.0, 255.0));
  };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

}  // namespace

void Effects::burst(EffectType t, EffectSize s, double x, double y, Color c, Random& rng) {
  // A battle never needs more than this many particles on screen.
  constexpr size_t kMaxParticles = 20000;
  const Shape sh = shape(t, s);
  for (int i = 0; i < sh.count && parts_.size() < kMaxParticles; ++i) {
    const double dir = rng.real(0, 360);
    const double sp = rng.real(0.2, 1.0) * sh.spread;
    Particle p{};
    p.x = x + rng.real(-sh.radius, sh.radius);
    p.y = y + rng.real(-sh.radius, sh.radius);
    p.vx = sp * dcos(dir);
    p.vy = -sp * dsin(dir);
    if (t == EffectType::RisingSmoke) p.vy -= 0.3;
    p.radius = sh.radius * rng.real(0.6, 1.3);
    p.grow = t == EffectType::Explosion ? 0.04 * sh.radius : 0.03 * sh.radius;
    p.life = static_cast<int>(sh.life * rng.real(0.7, 1.2));
    p.c = c;
    p.fade_to_grey = t == EffectType::Explosion;
    parts_.push_back(p);
  }
}

void Effects::step() {
  for (auto& p : parts_) {
    p.x += p.vx;
    p.y += p.vy;
    p.vx *= 0.94;
    p.vy *= 0.94;
    p.radius += p.grow;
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
    const Color c = p.fade_to_grey ? mix(p.c, Color{70, 70, 70}, std::min(1.0, t * 1.6)) : p.c;
    r.circle(p.x, p.y, p.radius, c, 0.8 * (1.0 - t));
  }
}

}  // namespace mv
