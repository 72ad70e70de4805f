/*
 * Draws a band of water with a rippling top edge as one quad strip, then textured bubbles over it.
 * Both share one vertical shift taken from the scene time, and the bubbles' fixed seed gives each
 * the same four draws in every frame.
 */
#include <cmath>

#include "geometry/clamp.h"
#include "scene/draw_helpers.h"
#include "scene/engine.h"
#include "scene/layer_setup.h"
#include "scene/layers.h"
#include "scene/random_source.h"
#include "scene/texture_ids.h"

namespace {

constexpr int kBandPairs = 500;
constexpr int kBubbles = 160;

}  // namespace

void drawWater(double time, Engine& engine) {
  beginLayerView(6.0);
  // Starts 10 units below and rises 10 units per 10 seconds, up to 20.
  double rise = (time - 30.0) * 0.1;
  if (rise < 0.0) rise = 0.0;
  // At time 35 rise is 0.5 and the shift -5; from time 50 on they stay at 2 and 10.
  if (rise > 2.0) rise = 2.0;
  gfx::translate(0.0f, static_cast<float>(10.0 * rise - 10.0), 0.0f);

  gfx::begin(gfx::Primitive::QuadStrip);
  for (int i = 0; i < kBandPairs; ++i) {
    const double j = 0.002 * i;
    const double x = 10.0 * j - 5.0;
    // The sines add at most 0.15 * (1.69 + 1.3) = 0.4485, so the edge stays between about 4.55 and
    // 5.45.
    const double top = 5.0 + 0.15 * (1.69 * std::sin(70.0 * j + 5.0 * time) * std::sin(7.0 * j + 3.6 * time) *
                                         std::sin(4.3 * j + 2.6 * time) +
                                     1.3 * std::sin(10.0 * j + 2.6 * time));
    gfx::colour(0.3f, 0.6f, 1.0f, 0.7f);
    vertexOf(x, top);
    // At rise 0 the bottom has the top's colour; by rise 1 its red has doubled to 0.6 and its
    // alpha has fallen to 0.
    gfx::colour(static_cast<float>((rise + 1.0) * 0.3), 0.6f, 1.0f, static_cast<float>(0.7 - 0.7 * rise));
    vertexOf(x, -5.0);
  }
  gfx::end();

  // Bubbles, under the band's translation so they rise with the water.
  gfx::enable(gfx::Capability::Texture2D);
  engine.bindTexture(kBubbleTexture);
  RandomSource random;
  seedRandom(random, 1000);
  for (int n = 0; n < kBubbles; ++n) {
    const double d1 = randomUnit(random);
    const double d2 = randomUnit(random);
    const double d3 = randomUnit(random);
    const double d4 = randomUnit(random);
    const double x = 12.0 * d1 - 6.0;
    const double k = risingPhase(d2, d3, time, 0.024);
    const double fade = risingFade(k);
    // Phase 0 lies at -10, below the band's bottom; phase 1 lies at 5, the mean height of its top
    // edge.
    const double y = 15.0 * k - 10.0;
    const double spin = (2.0 * d4 - 1.0) * time * 40.0;
    gfx::colour(0.5f, 0.7f, 1.0f, static_cast<float>(0.4 * fade));
    gfx::pushMatrix();
    gfx::translate(static_cast<float>(x), static_cast<float>(y), 0.0f);
    drawFacingQuad(spin, 0.08, 0.08);
    gfx::popMatrix();
  }
  gfx::popMatrix();
}
