#include "gfx/gl_matrix.h"

#include <cmath>

#include "geometry/pi.h"

namespace gfx {

namespace {

// Element (row, column) of a column-major matrix.
float& at(Matrix4& m, int row, int column) { return m[column * 4 + row]; }
float at(const Matrix4& m, int row, int column) { return m[column * 4 + row]; }

// GLU's single-precision normalisation: the length in float, left alone
// when it is 0.
void normalise(float v[3]) {
  const float length = static_cast<float>(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]));
  if (length == 0.0f) return;
  v[0] /= length;
  v[1] /= length;
  v[2] /= length;
}

void cross(const float a[3], const float b[3], float out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

// The rotation matrix of glRotatef; false when it would change nothing.
bool rotation(float angleDegrees, float x, float y, float z, Matrix4& r) {
  // The angle in radians is formed in double and rounded to float; sine and
  // cosine are then taken in float (measured against Mesa's glRotatef: this
  // and not the double sine matches it in every element).
  const auto radians = static_cast<float>(angleDegrees * kPi / 180.0);
  const float s = std::sin(radians);
  const float c = std::cos(radians);
  r = identityMatrix();
  // Rotations about one axis are written out, free of the rounding of the
  // general formula.
  if (x == 0.0f && y == 0.0f && z != 0.0f) {
    at(r, 0, 0) = c;
    at(r, 1, 1) = c;
    at(r, 0, 1) = z < 0.0f ? s : -s;
    at(r, 1, 0) = z < 0.0f ? -s : s;
    return true;
  }
  if (x == 0.0f && z == 0.0f && y != 0.0f) {
    at(r, 0, 0) = c;
    at(r, 2, 2) = c;
    at(r, 0, 2) = y < 0.0f ? -s : s;
    at(r, 2, 0) = y < 0.0f ? s : -s;
    return true;
  }
  if (y == 0.0f && z == 0.0f && x != 0.0f) {
    at(r, 1, 1) = c;
    at(r, 2, 2) = c;
    at(r, 1, 2) = x < 0.0f ? s : -s;
    at(r, 2, 1) = x < 0.0f ? -s : s;
    return true;
  }
  const float length = std::sqrt(x * x + y * y + z * z);
  if (length <= 1.0e-4f) return false;
  x /= length;
  y /= length;
  z /= length;
  const float xx = x * x, yy = y * y, zz = z * z;
  const float xy = x * y, yz = y * z, zx = z * x;
  const float xs = x * s, ys = y * s, zs = z * s;
  const float oneMinusC = 1.0f - c;
  at(r, 0, 0) = (oneMinusC * xx) + c;
  at(r, 0, 1) = (oneMinusC * xy) - zs;
  at(r, 0, 2) = (oneMinusC * zx) + ys;
  at(r, 1, 0) = (oneMinusC * xy) + zs;
  at(r, 1, 1) = (oneMinusC * yy) + c;
  at(r, 1, 2) = (oneMinusC * yz) - xs;
  at(r, 2, 0) = (oneMinusC * zx) - ys;
  at(r, 2, 1) = (oneMinusC * yz) + xs;
  at(r, 2, 2) = (oneMinusC * zz) + c;
  return true;
}

}  // namespace

Matrix4 identityMatrix() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

Matrix4 multiplied(const Matrix4& a, const Matrix4& b) {
  Matrix4 p{};
  for (int i = 0; i < 4; ++i) {
    const float ai0 = at(a, i, 0), ai1 = at(a, i, 1), ai2 = at(a, i, 2), ai3 = at(a, i, 3);
    for (int j = 0; j < 4; ++j) {
      at(p, i, j) = ai0 * at(b, 0, j) + ai1 * at(b, 1, j) + ai2 * at(b, 2, j) + ai3 * at(b, 3, j);
    }
  }
  return p;
}

void translateMatrix(Matrix4& m, float x, float y, float z) {
  for (int row = 0; row < 4; ++row) {
    m[12 + row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row];
  }
}

void rotateMatrix(Matrix4& m, float angleDegrees, float x, float y, float z) {
  if (angleDegrees == 0.0f) return;
  Matrix4 r;
  if (rotation(angleDegrees, x, y, z, r)) m = multiplied(m, r);
}

void scaleMatrix(Matrix4& m, float x, float y, float z) {
  for (int row = 0; row < 4; ++row) {
    m[row] *= x;
    m[4 + row] *= y;
    m[8 + row] *= z;
  }
}

void perspectiveMatrix(Matrix4& m, double fovyDegrees, double aspect, double zNear, double zFar) {
  const double radians = fovyDegrees / 2 * kPi / 180;
  const double deltaZ = zFar - zNear;
  const double sine = std::sin(radians);
  if (deltaZ == 0 || sine == 0 || aspect == 0) return;
  const double cotangent = std::cos(radians) / sine;
  // Built in double, handed over as GL takes a double matrix: each element
  // rounded to float.
  Matrix4 p{};
  p[0] = static_cast<float>(cotangent / aspect);
  p[5] = static_cast<float>(cotangent);
  p[10] = static_cast<float>(-(zFar + zNear) / deltaZ);
  p[11] = -1.0f;
  p[14] = static_cast<float>(-2 * zNear * zFar / deltaZ);
  m = multiplied(m, p);
}

void lookAtMatrix(Matrix4& m, double eyeX, double eyeY, double eyeZ, double centreX, double centreY,
                  double centreZ, double upX, double upY, double upZ) {
  float forward[3] = {static_cast<float>(centreX - eyeX), static_cast<float>(centreY - eyeY),
                      static_cast<float>(centreZ - eyeZ)};
  float up[3] = {static_cast<float>(upX), static_cast<float>(upY), static_cast<float>(upZ)};
  float side[3];
  normalise(forward);
  cross(forward, up, side);
  normalise(side);
  cross(side, forward, up);

  Matrix4 view = identityMatrix();
  for (int i = 0; i < 3; ++i) {
    at(view, 0, i) = side[i];
    at(view, 1, i) = up[i];
    at(view, 2, i) = -forward[i];
  }
  m = multiplied(m, view);
  translateMatrix(m, static_cast<float>(-eyeX), static_cast<float>(-eyeY), static_cast<float>(-eyeZ));
}

void transformPoint(const Matrix4& m, float x, float y, float z, float w, float out[4]) {
  for (int row = 0; row < 4; ++row) {
    out[row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row] * w;
  }
}

}  // namespace gfx
