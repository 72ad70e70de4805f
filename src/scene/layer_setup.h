#pragma once
// Common set-up of the procedural layers: push the model-view matrix, look
// from (0, 0, height) at the origin with up (0, 1, 0), blend with (source
// alpha, one minus source alpha), texturing off. The layer pops the matrix.
#include "gfx/draw.h"

#include <cmath>

#include "geometry/clamp.h"
#include "geometry/pi.h"

inline void beginLayerView(double height) {
  gfx::pushMatrix();
  gfx::loadIdentity();
  gfx::lookAt(0.0, 0.0, height, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
  gfx::enable(gfx::Capability::Blend);
  gfx::blendFunc(gfx::BlendFactor::SrcAlpha, gfx::BlendFactor::OneMinusSrcAlpha);
  gfx::disable(gfx::Capability::Texture2D);
}

// Sends the x and y of a point (z is 0 throughout these layers) as floats.
inline void vertexOf(double x, double y) { gfx::vertex(static_cast<float>(x), static_cast<float>(y), 0.0f); }

// How far a rising sprite (flower, bubble, rosette) is through its climb,
// 0 .. 1: it starts at 10 * d3 and climbs at (d2 + 1) * rate per second,
// wrapping back to the bottom after each whole unit.
inline double risingPhase(double d2, double d3, double time, double rate) {
  const double climb = 10.0 * d3 + (d2 + 1.0) * time * rate;
  return climb - std::trunc(climb);
}

// Fades a rising sprite in and out at both ends of its climb.
inline double risingFade(double phase) { return clamp01(4.0 * std::sin(kPi * phase)); }
