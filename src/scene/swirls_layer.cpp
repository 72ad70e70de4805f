/*
 * Draws thirteen lobed rings, each a quad strip between two breathing radii that spins while it
 * drifts along y. Nothing is kept between frames: the random source gets the same seed on each
 * call, so a swirl has the same five draws every time and moves with the scene time alone.
 */
#include <cmath>

#include "geometry/clamp.h"
#include "geometry/pi.h"
#include "scene/layer_setup.h"
#include "scene/layers.h"
#include "scene/random_source.h"

namespace {
constexpr int kSwirls = 13;
constexpr int kSteps = 150;  // k = 0 .. 150 at full size
// Threshold compared in double arithmetic with the single-precision value of 0.001.
constexpr double kGrownThreshold = static_cast<double>(0.001f);
}  // namespace

void drawSwirls(double time) {
  beginLayerView(8.0);
  gfx::rotate(static_cast<float>(10.0 * time), 0.0f, 0.0f, 1.0f);
  RandomSource random;
  seedRandom(random, 30000);

  if (time > 35.0) {
    // Five draws per swirl.
    for (int r = 0; r < kSwirls; ++r) {
      // At time 46 swirl 0 has grown to 0.4, swirl 1 to 0.2, and the later ones are still at 0.
      const double grown = clamp01((time - 44.0 - r) * 0.2);  // from 44 + r over five seconds
      gfx::pushMatrix();
      const double d1 = randomUnit(random);
      const double d2 = randomUnit(random);
      const double d3 = randomUnit(random);
      const double x = 10.0 * d1 - 5.0;
      const double p = risingPhase(d2, d3, time, 0.024);
      const double fade = risingFade(p);
      gfx::translate(static_cast<float>(x), static_cast<float>(16.0 * p - 8.0), 0.0f);

      gfx::begin(gfx::Primitive::QuadStrip);
      // Taken even for a swirl that has not grown yet: skipping them would shift the numbers of
      // the swirls after it.
      const double d4 = randomUnit(random);
      const double d5 = randomUnit(random);
      const double spinRate = (d4 - 0.5) * 10.0;
      const double breath = d5 + 1.0;
      if (grown > kGrownThreshold) {
        // The two radii breathe with the time alone: the same for every k.
        const double innerRadius = 0.5 * std::sin(0.4 * time);
        const double outerRadius = std::cos(breath * time * 0.4);
        // With grown at 0.4 the bound is 60.4, so k runs 0 .. 60; at full size it ends at 150,
        // where a = 1 closes the ring.
        for (int k = 0; k < (kSteps + 1) * grown; ++k) {
          const double a = static_cast<double>(k) / kSteps;
          const double g = std::sin(10.0 * kPi * a);  // five lobes: positive halves only
          const double v = 1.4 * g + 0.2;
          const double theta = 0.2 * spinRate * time + 2.0 * kPi * a;
          const Vector e(std::sin(theta), std::cos(theta), 0.0, 1);
          const Vector inner = Vector::scale(Vector::scale(e, innerRadius), v);
          const Vector outer = Vector::scale(Vector::scale(e, outerRadius), v);
          if (g > 0.0) {
            gfx::colour(0.3f, 0.7f, 1.0f, static_cast<float>(fade * grown));
          } else {
            // The gaps stay in the strip as transparent black, so one strip can carry all the
            // lobes.
            gfx::colour(0.0f, 0.0f, 0.0f, 0.0f);
          }
          vertexOf(inner.x, inner.y);
          vertexOf(outer.x, outer.y);
        }
      }
      gfx::end();
      gfx::popMatrix();
    }
  }
  gfx::popMatrix();
}
