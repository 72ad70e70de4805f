// The two layers that draw the ribbon slots 10 .. 17: the trails (outer fifth
// of each band, four spinning passes) and the textured ribbons.
#include "gfx/draw.h"

#include <cmath>

#include "geometry/pi.h"
#include "geometry/spline.h"
#include "geometry/clamp.h"
#include "scene/engine.h"
#include "scene/layer_setup.h"
#include "scene/layers.h"
#include "scene/random_source.h"
#include "scene/scene.h"
#include "scene/texture_ids.h"

namespace {

// A(s) / B(s): an edge curve at the single-precision parameter 200 * s, into
// a Vector preset to (0, 0, 0) of kind 1.
Vector edgeAt(const Spline& edge, double s) {
  Vector out(0.0, 0.0, 0.0, 1);
  edge.evaluate(static_cast<float>(200.0 * s), out);
  return out;
}

void discardDraws(RandomSource& random, int count) {
  for (int i = 0; i < count; ++i) randomUnit(random);
}

}  // namespace

namespace {

constexpr int kTrailSegments = 300;

// One ribbon's trail vertices, k = 0 .. count - 1: the point 0.8 of the way
// from A(s) to B(s) and B(s) itself, s = k / 300, as the floats GL receives.
// The four passes draw the same ribbons at the same parameters, so each point
// is computed once per frame and sent up to four times.
struct TrailStrip {
  int count = 0;
  float innerX[kTrailSegments], innerY[kTrailSegments];
  float outerX[kTrailSegments], outerY[kTrailSegments];
};

void computeTrail(const RibbonPair& ribbon, double segments, TrailStrip& strip) {
  strip.count = 0;
  for (int k = 0; k < segments; ++k) {
    const double s = k * (1.0 / 300.0);
    const Vector p = edgeAt(ribbon.first, s);
    const Vector q = edgeAt(ribbon.second, s);
    const Vector inner = Vector::add(p, Vector::scale(Vector::subtract(q, p), 0.8));
    strip.innerX[k] = static_cast<float>(inner.x);
    strip.innerY[k] = static_cast<float>(inner.y);
    strip.outerX[k] = static_cast<float>(q.x);
    strip.outerY[k] = static_cast<float>(q.y);
    strip.count = k + 1;
  }
}

// Ribbon j of pass H grows from 6 + 4 H + j over ten seconds; all shrink away
// from 50 to 55. The strip has the vertex pairs k = 0, 1, ... while k < 300 a.
double trailSegments(double time, int pass, int j) {
  const double grown = clamp01((time - 6.0 - 4.0 * pass - j) * 0.1) - clamp01((time - 50.0) * 0.2);
  return kTrailSegments * grown;
}

}  // namespace

void drawRibbonTrails(const Scene& scene) {
  const double time = scene.time;
  // Pass 0 starts first, so it draws the longest strip of every ribbon. The
  // strips are this frame's scratch (about 38 KB on the stack): nothing of
  // them outlives the frame.
  TrailStrip strips[Scene::kDrawnRibbons];
  for (int j = 0; j < Scene::kDrawnRibbons; ++j) {
    computeTrail(scene.ribbons[Scene::kFirstRibbonSlot + j], trailSegments(time, 0, j), strips[j]);
  }

  for (int pass = 0; pass < 4; ++pass) {
    gfx::pushMatrix();
    gfx::loadIdentity();
    const double cx = 3.0 * std::sin(0.0396 * time);
    const double cy = 3.0 * std::cos(0.0312 * time);
    gfx::lookAt(cx, cy, 2.0 * (4 - pass), cx, cy, 0.0, 0.0, 1.0, 0.0);  // heights 8, 6, 4, 2
    const double spin = pass == 0 ? 7.0 * time : (pass == 1 ? 5.0 * time : -2.0 * time);
    gfx::rotate(static_cast<float>(spin), 0.0f, 0.0f, 1.0f);
    gfx::disable(gfx::Capability::DepthTest);
    gfx::enable(gfx::Capability::Blend);
    gfx::disable(gfx::Capability::Texture2D);
    RandomSource random;
    seedRandom(random, 10000 + pass);

    // Ten draws per ribbon; the colour uses draws 5 .. 7 of each ten.
    for (int j = 0; j < Scene::kDrawnRibbons; ++j) {
      discardDraws(random, 4);
      gfx::blendFunc(gfx::BlendFactor::SrcAlpha, gfx::BlendFactor::OneMinusSrcAlpha);
      const double segments = trailSegments(time, pass, j);
      const double r1 = randomUnit(random);
      const double r2 = randomUnit(random);
      const double r3 = randomUnit(random);
      gfx::colour(static_cast<float>(0.4 * r3), static_cast<float>(0.4 * r2), static_cast<float>(0.4 * r1), 0.8f);
      gfx::begin(gfx::Primitive::QuadStrip);
      const TrailStrip& strip = strips[j];
      for (int k = 0; k < segments && k < strip.count; ++k) {
        gfx::vertex(strip.innerX[k], strip.innerY[k], 0.0f);
        gfx::vertex(strip.outerX[k], strip.outerY[k], 0.0f);
      }
      gfx::end();
      discardDraws(random, 3);
    }
    gfx::popMatrix();
  }
}

void drawTexturedRibbons(const Scene& scene, Engine& engine) {
  const double time = scene.time;
  gfx::pushMatrix();
  const double targetX = 2.0 * std::sin(0.11 * time) + 1.4;
  const double targetY = 2.0 * std::cos(0.11 * time) - 2.0;
  gfx::disable(gfx::Capability::DepthTest);
  gfx::enable(gfx::Capability::Blend);
  RandomSource random;
  seedRandom(random, 10000);

  // Seven draws per ribbon.
  for (int r = 0; r < Scene::kDrawnRibbons; ++r) {
    const RibbonPair& ribbon = scene.ribbons[Scene::kFirstRibbonSlot + r];
    // Grows in from 13 + r, full at 17 + r; fades out from 61 + 0.2 r over five seconds.
    const double envelope = clamp01((time - 13.0 - r) * 0.25) - clamp01((time - 61.0 - 0.2 * r) * 0.2);

    // Colour slides along the random point table.
    const double v = r + (0.3 * time + 0.1 * r) / kPi;
    const int i0 = static_cast<int>(v) % Scene::kRandomPointCount;
    const int i1 = (i0 + 1) % Scene::kRandomPointCount;
    const double f = v - std::trunc(v);
    const Vector p0 = Vector::scale(scene.randomPoints[i0], 0.8);
    const Vector p1 = Vector::scale(scene.randomPoints[i1], 0.8);
    const Vector colour = Vector::scale(Vector::add(p0, Vector::scale(Vector::subtract(p1, p0), f)), 2.0);
    const Vector edgeColour = Vector::scale(scene.randomPoints[i1], 0.8);

    gfx::loadIdentity();
    gfx::rotate(static_cast<float>(30.0 * std::sin(0.2 * time)), 0.1f, 0.0f, 1.0f);
    gfx::lookAt(targetX, targetY, 11.0, targetX, targetY, 0.0, 0.0, 1.0, 0.0);

    const double pulse = clampToSignedUnit(4.0 * std::sin(0.3 * time + 0.1 * r));
    double length = pulse * pulse * envelope;

    discardDraws(random, 6);
    const double scroll = 0.4 + randomUnit(random);  // texture units per 10 s

    // Thin untextured strip along the band, odd ribbons only.
    gfx::blendFunc(gfx::BlendFactor::SrcAlpha, gfx::BlendFactor::OneMinusSrcAlpha);
    gfx::disable(gfx::Capability::Texture2D);
    gfx::colour(static_cast<float>(edgeColour.x), static_cast<float>(edgeColour.y),
              static_cast<float>(edgeColour.z), 0.5f);
    if (r % 2 == 1) {
      gfx::begin(gfx::Primitive::QuadStrip);
      for (int k = 0; k < 50.0 * length; ++k) {
        const double s = 0.02 * k;
        const Vector a = edgeAt(ribbon.first, s);
        const Vector b = edgeAt(ribbon.second, s);
        vertexOf(a.x, a.y);
        vertexOf(b.x, b.y);
      }
      gfx::end();
    }

    gfx::enable(gfx::Capability::Texture2D);
    engine.bindTexture(kRibbonTexture0 + i1 % kRibbonTextureCount);

    // Shrinks to nothing between 37.9 and 39.9 ...
    if (time < 39.9) length = length * (1.0 - clamp01((time - 37.9) * 0.5));
    // ... and returns at 1.9 times its size, easing back to 1 by 42.4.
    const double e = 1.0 - clamp01((time - 39.9) * 0.4);
    const double sigma = time > 39.9 ? 1.9 - (1.0 - e * e) * 0.9 : 1.0;
    gfx::scale(static_cast<float>(sigma), static_cast<float>(sigma), static_cast<float>(sigma));

    // Shadow: a coarse silhouette 0.2 to the right.
    gfx::colour(0.0f, 0.0f, 0.0f, 0.6f);
    gfx::blendFunc(gfx::BlendFactor::Zero, gfx::BlendFactor::OneMinusSrcAlpha);
    gfx::begin(gfx::Primitive::QuadStrip);
    for (int k = 0; k < 10.0 * length; ++k) {
      const double s = 0.1 * k;
      const float tc = static_cast<float>(0.1 * scroll * time - s);
      const Vector a = edgeAt(ribbon.first, s);
      const Vector b = edgeAt(ribbon.second, s);
      gfx::texCoord(tc, 0.75f);
      vertexOf(a.x + 0.2, a.y);
      gfx::texCoord(tc, 0.25f);
      vertexOf(b.x + 0.2, b.y);
    }
    gfx::end();

    gfx::colour(static_cast<float>(colour.x), static_cast<float>(colour.y), static_cast<float>(colour.z), 0.8f);
    gfx::blendFunc(gfx::BlendFactor::SrcAlpha, gfx::BlendFactor::OneMinusSrcAlpha);
    gfx::begin(gfx::Primitive::QuadStrip);
    for (int k = 0; k < 150.0 * length; ++k) {
      const double s = k * (1.0 / 150.0);
      const float tc = static_cast<float>(0.1 * scroll * time - s);
      const Vector a = edgeAt(ribbon.first, s);
      const Vector b = edgeAt(ribbon.second, s);
      gfx::texCoord(tc, 0.75f);
      vertexOf(a.x, a.y);
      gfx::texCoord(tc, 0.25f);
      vertexOf(b.x, b.y);
    }
    gfx::end();
  }
  gfx::popMatrix();
}
