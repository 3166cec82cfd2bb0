// SPDX-License-Identifier: GPL-3.0-or-later
// One-shot particle bursts: explosions, smoke and rising smoke in three sizes and a
// colour, and the looks of a battle that come and go in a moment (a blast sized to what
// blew up, a muzzle flash, a splash on the sea, dust on the land). They are looks only:
// they age with the frames, draw above the world, drift with one wind, draw their
// randomness from the look-only generator they are given and change nothing in the
// battle.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/names.h"
#include "runtime/types.h"

namespace mv {

class Random;
class Renderer;

enum class EffectType : std::uint8_t {
  Explosion,
  Smoke,
  RisingSmoke,
  Flash,   // a gun's muzzle flash
  Splash,  // a shell, bomb or bullet into the sea: a column of spray and a ring of foam
  Dust,    // the same into the land: a burst of dust and thrown earth
};
enum class EffectSize : std::uint8_t { Small, Medium, Large };

class Effects {
 public:
  // The soft puff the particles are drawn with: frame 0 a round puff, frame 1 a ring,
  // both white so that a tint gives them their colour. Without one they are discs.
  void set_puff(SpriteRef puff) { puff_ = puff; }
  // The wind every smoke drifts with, in world units a frame.
  void set_wind(double vx, double vy) { wind_x_ = vx, wind_y_ = vy; }
  double wind_x() const { return wind_x_; }
  double wind_y() const { return wind_y_; }

  void burst(EffectType t, EffectSize s, double x, double y, Color c, Random& rng);
  // Something blowing up, of half length and half width as given, lying along `angle`:
  // a white flash, fireballs along it turning to smoke, flying debris, and a ring on the
  // water (or of dust, ashore).
  void blast(double x, double y, double half_len, double half_wid, double angle, bool on_water, Random& rng);
  void step();
  void draw(Renderer& r, const Rect& view) const;
  void clear() { parts_.clear(); }
  size_t size() const { return parts_.size(); }

 private:
  enum class Look : std::uint8_t { Puff, Flash, Ring, Debris };  // a flash keeps a size on screen
  struct Particle {
    double x, y, vx, vy, radius, grow;
    int age, life;
    Color c, to;   // its colour, and the colour it turns to as it ages
    double alpha;  // at birth
    double drift;  // how much of the wind carries it
    Look look;
  };
  void add(const Particle& p);
  std::vector<Particle> parts_;
  SpriteRef puff_{};
  double wind_x_ = 0.2, wind_y_ = -0.1;
};

}  // namespace mv
