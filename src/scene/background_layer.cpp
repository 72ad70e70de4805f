/*
 * Computes the background colour from the scene time and clears the frame with it, leaving an
 * identity model-view matrix for what is drawn next.
 */
#include "gfx/draw.h"

#include <cmath>

#include "geometry/clamp.h"
#include "scene/layers.h"

Vector backgroundColour(double time) {
  // A: 1 up to 39.9, then jumps to 5 (the red flash) and eases back to 1 by 42.4.
  const double f = clamp01((time - 39.9) * 0.4);
  // Quadratic ease-out: at 40.9, f is 0.4 and a is 5 - 0.64 * 4 = 2.44.
  const double a = time > 39.9 ? 5.0 - (1.0 - (1.0 - f) * (1.0 - f)) * 4.0 : 1.0;
  Vector o((a + std::sin(0.3 * time)) * 0.2, (std::sin(0.44 * time) + 1.0) * 0.2, 0.1, 1);
  const double toBlack = clamp01((time - 42.0) * 0.3);
  o = Vector::add(o, Vector::scale(Vector::subtract(Vector(0.0, 0.0, 0.0, 1), o), toBlack));
  const double toWhite = clamp01((time - 52.0) * 0.3);
  o = Vector::add(o, Vector::scale(Vector::subtract(Vector(1.0, 1.0, 1.0, 1), o), toWhite));
  return o;
}

void clearBackground(double time) {
  const Vector o = backgroundColour(time);
  gfx::clearColour(static_cast<float>(o.x), static_cast<float>(o.y), static_cast<float>(o.z), 0.0f);
  gfx::clear(gfx::kClearColour | gfx::kClearDepth);
  // The layers push and load matrices without choosing a stack, so model-view must be current from
  // here on.
  gfx::matrixMode(gfx::MatrixStack::ModelView);
  gfx::loadIdentity();
}
