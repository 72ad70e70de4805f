/*
 * Runs a drawing callback in GL's feedback mode, then walks the returned floats token by token,
 * keeping polygons and stepping over the other primitives. It needs a current context with the
 * fixed-function pipeline. For positions to map back, useFlatView must come before the capture,
 * with the same halfSize as eyeX and eyeY get later.
 */
#include "gl_feedback.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

namespace feedback {

namespace {
constexpr size_t kBufferFloats = size_t{1} << 23;  // 32 MB: a whole frame fits
constexpr int kVertexFloats = 11;                  // GL_3D_COLOR_TEXTURE in RGBA mode: 3 + 4 + 4
}  // namespace

std::vector<Polygon> capture(const std::function<void()>& draw) {
  std::vector<GLfloat> buffer(kBufferFloats);
  // GL wants the buffer before feedback mode is entered. Switching back to GL_RENDER returns the
  // number of floats written, or a negative value on overflow.
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  const GLint used = glRenderMode(GL_RENDER);
  std::vector<Polygon> polygons;
  EXPECT_GE(used, 0) << "feedback buffer overflow";
  if (used < 0) return polygons;

  size_t pos = 0;
  const size_t end = static_cast<size_t>(used);
  auto vertexAt = [&buffer](size_t at) {
    const GLfloat* f = &buffer[at];
    return Vertex{f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]};
  };
  while (pos < end) {
    const auto token = static_cast<GLenum>(buffer[pos++]);
    switch (token) {
      case GL_POLYGON_TOKEN: {
        // A triangle takes 2 + 3 * 11 = 35 floats; the last two of each vertex are skipped.
        const auto count = static_cast<size_t>(buffer[pos++]);
        Polygon polygon;
        for (size_t i = 0; i < count; ++i, pos += kVertexFloats) polygon.push_back(vertexAt(pos));
        polygons.push_back(std::move(polygon));
        break;
      }
      case GL_PASS_THROUGH_TOKEN:
        pos += 1;
        break;
      case GL_POINT_TOKEN:
      case GL_BITMAP_TOKEN:
      case GL_DRAW_PIXEL_TOKEN:
      case GL_COPY_PIXEL_TOKEN:
        pos += kVertexFloats;
        break;
      case GL_LINE_TOKEN:
      case GL_LINE_RESET_TOKEN:
        pos += 2 * kVertexFloats;
        break;
      default:
        // Without a known length for the token, the next one can't be found.
        ADD_FAILURE() << "unknown feedback token " << token;
        return polygons;
    }
  }
  return polygons;
}

void useFlatView(double halfSize) {
  glViewport(0, 0, kViewSize, kViewSize);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-halfSize, halfSize, -halfSize, halfSize, -1000.0, 1000.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// With halfSize 10, window x 450 gives (450 / 300 - 1) * 10 = 5.
double eyeX(float windowX, double halfSize) { return (windowX / (kViewSize / 2.0) - 1.0) * halfSize; }
double eyeY(float windowY, double halfSize) { return (windowY / (kViewSize / 2.0) - 1.0) * halfSize; }

}  // namespace feedback
