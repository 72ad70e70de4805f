/*
 * Turns the current model-view matrix into one that faces the viewer and sends a textured quad
 * through it; separately, switches a fixed set of capabilities off.
 */
#include "scene/draw_helpers.h"

#include "gfx/draw.h"

void drawFacingQuad(const double& angle, const double& xScale, const double& yScale) {
  float matrix[16];
  gfx::modelViewMatrix(matrix);
  // Column-major: keep the translation (12..14) and the bottom row (3, 7, 11, 15).
  matrix[0] = 1.0f;
  matrix[1] = 0.0f;
  matrix[2] = 0.0f;
  matrix[4] = 0.0f;
  matrix[5] = 1.0f;
  matrix[6] = 0.0f;
  matrix[8] = 0.0f;
  matrix[9] = 0.0f;
  matrix[10] = 1.0f;
  gfx::loadMatrix(matrix);
  // GL multiplies on the right, so vertices are rotated first and scaled second; with unequal
  // scales, swapping the two calls would change the shape.
  gfx::scale(static_cast<float>(xScale), static_cast<float>(yScale), 0.0f);
  gfx::rotate(static_cast<float>(angle), 0.0f, 0.0f, 1.0f);
  gfx::begin(gfx::Primitive::Quads);
  gfx::texCoord(0.0f, 0.0f);
  gfx::vertex(-1.0f, -1.0f, 0.0f);
  gfx::texCoord(1.0f, 0.0f);
  gfx::vertex(1.0f, -1.0f, 0.0f);
  gfx::texCoord(1.0f, 1.0f);
  gfx::vertex(1.0f, 1.0f, 0.0f);
  gfx::texCoord(0.0f, 1.0f);
  gfx::vertex(-1.0f, 1.0f, 0.0f);
  gfx::end();
}

// Depth testing, the blend factors, the bound texture and the matrices keep their values.
void resetDrawState() {
  gfx::disable(gfx::Capability::Blend);
  gfx::disable(gfx::Capability::Lighting);
  gfx::disable(gfx::Capability::ColorMaterial);
  gfx::disable(gfx::Capability::Light0);
  gfx::disable(gfx::Capability::Texture2D);
  gfx::colour(1.0f, 1.0f, 1.0f, 1.0f);
}
