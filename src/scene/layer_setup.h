#pragma once
// Common set-up of the procedural layers: push the model-view matrix, look
// from (0, 0, height) at the origin with up (0, 1, 0), blend with (source
// alpha, one minus source alpha), texturing off. The layer pops the matrix.
#include <GL/gl.h>
#include <GL/glu.h>

inline void beginLayerView(double height) {
  glPushMatrix();
  glLoadIdentity();
  gluLookAt(0.0, 0.0, height, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_TEXTURE_2D);
}

// Sends the x and y of a point (z is 0 throughout these layers) as floats.
inline void vertexOf(double x, double y) { glVertex3f(static_cast<float>(x), static_cast<float>(y), 0.0f); }
