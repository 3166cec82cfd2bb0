// One-shot particle bursts: explosions, smoke and rising smoke in three sizes and a
// colour. They are looks only: they age with the frames, draw above the world, and
// change nothing in the battle.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/types.h"

namespace mv {

class Random;
class Renderer;

enum class EffectType : std::uint8_t { Explosion, Smoke, RisingSmoke };
enum class EffectSize : std::uint8_t { Small, Medium, Large };

class Effects {
 public:
  void burst(EffectType t, EffectSize s, double x, double y, Color c, Random& rng);
  void step();
  void draw(Renderer& r, const Rect& view) const;
  void clear() { parts_.clear(); }
  size_t size() const { return parts_.size(); }

 private:
  struct Particle {
    double x, y, vx, vy, radius, grow;
    int age, life;
    Color c;
    bool fade_to_grey;
  };
  std::vector<Particle> parts_;
};

}  // namespace mv
