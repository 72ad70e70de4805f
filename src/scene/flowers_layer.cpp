/*
 * Draws ten flower sprites, each as a shadow, a tinted body and two glows, blended in that order.
 * The random source is reseeded with the same value on every call, so a flower keeps its column,
 * size, speed and tint from frame to frame and only the time moves it. The draws must therefore
 * stay in their order: one added or removed would change the values after it.
 */
#include "gfx/draw.h"

#include <cmath>

#include "geometry/clamp.h"
#include "scene/draw_helpers.h"
#include "scene/engine.h"
#include "scene/layer_setup.h"
#include "scene/layers.h"
#include "scene/random_source.h"
#include "scene/texture_ids.h"

namespace {

constexpr int kFlowers = 10;

void drawSpriteAt(double x, double y, double angle, double scale) {
  gfx::pushMatrix();
  // Comes before drawFacingQuad because that routine drops rotation and scale but keeps the
  // position.
  gfx::translate(static_cast<float>(x), static_cast<float>(y), 0.0f);
  drawFacingQuad(angle, scale, scale);
  gfx::popMatrix();
}

}  // namespace

void drawFlowers(double time, Engine& engine) {
  gfx::pushMatrix();
  gfx::loadIdentity();
  gfx::lookAt(0.0, 0.0, 8.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
  engine.bindTexture(kFlowerTexture);
  gfx::enable(gfx::Capability::Blend);
  gfx::blendFunc(gfx::BlendFactor::SrcAlpha, gfx::BlendFactor::OneMinusSrcAlpha);
  gfx::enable(gfx::Capability::Texture2D);
  RandomSource random;
  seedRandom(random, 1000);

  // Nine draws per flower in every frame, visible or not.
  for (int r = 0; r < kFlowers; ++r) {
    const double d1 = randomUnit(random);
    const double x = 12.0 * d1 - 6.0;
    // Fades in from 3 + r over ten seconds; all fade out between 42 and 44.5.
    const double b = clamp01((time - 3.0 - r) * 0.1) - clamp01((time - 42.0) * 0.4);
    const double d2 = randomUnit(random);
    const double d3 = randomUnit(random);
    // At rate 0.03 a full climb takes from 33.3 seconds (d2 = 0) down to 16.7 (d2 = 1).
    const double y = risingPhase(d2, d3, time, 0.03) * 20.0 - 10.0;  // wraps from 10 to -10
    const double d4 = randomUnit(random);
    const double size = 3.0 * d4 + 1.0;
    const double d5 = randomUnit(random);
    // Reaches 1 when b is 0.25, 2.5 seconds into the fade-in; until then the flower unwinds an
    // extra 200 degrees.
    const double g = clamp01(4.0 * b);
    const double angle = (2.0 * d5 - 1.0) * time * 40.0 - (1.0 - g) * 200.0;

    // Shadow: darkens where the sprite is opaque, 0.2 to the right.
    gfx::blendFunc(gfx::BlendFactor::Zero, gfx::BlendFactor::OneMinusSrcAlpha);
    gfx::colour(1.0f, 1.0f, 1.0f, static_cast<float>(0.1 * b));
    drawSpriteAt(x + 0.2, y, angle, size);

    const double d6 = randomUnit(random);
    const double d7 = randomUnit(random);
    const double d8 = randomUnit(random);
    gfx::blendFunc(gfx::BlendFactor::SrcAlpha, gfx::BlendFactor::OneMinusSrcAlpha);
    gfx::colour(static_cast<float>(0.4 + d8), static_cast<float>(0.4 + d7), static_cast<float>(0.4 + d6),
              static_cast<float>(0.2 * b));
    drawSpriteAt(x, y, angle, size);

    // Glows blink: a negative alpha is limited to 0 by GL.
    const double d9 = randomUnit(random);
    const double p = (d9 + 1.0) * time;
    // Both glows line up with the flower when sin(p) is 1 and otherwise turn in opposite
    // directions, by up to 30 and 26 degrees.
    const double g2 = 1.0 - std::sin(p);
    gfx::colour(0.4f, 0.0f, 0.0f, static_cast<float>(0.7 * b * std::sin(p)));
    drawSpriteAt(x, y, angle + 15.0 * g2, 0.7 * size);
    gfx::colour(0.6f, 0.5f, 0.1f, static_cast<float>(0.7 * b * std::sin(p - 0.7)));
    drawSpriteAt(x, y, angle - 13.0 * g2, 0.4 * size);
  }
  gfx::popMatrix();
}
