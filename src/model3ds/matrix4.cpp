/*
 * Inverts the 3x3 part of a matrix and applies such a part to vectors, in double precision.
 * Translation takes no part in either step, so a caller has to subtract the origin before calling
 * transform. The inverse is built as an adjugate and then divided by the determinant through
 * scaled.
 */
#include "model3ds/matrix4.h"

#include <cmath>

Matrix4::Matrix4()
    : Matrix4(1, 0, 0, 0,  //
              0, 1, 0, 0,  //
              0, 0, 1, 0,  //
              0, 0, 0, 1) {}

Matrix4::Matrix4(double m00, double m01, double m02, double m03,  //
                 double m10, double m11, double m12, double m13,  //
                 double m20, double m21, double m22, double m23,  //
                 double m30, double m31, double m32, double m33)
    : m{{m00, m01, m02, m03}, {m10, m11, m12, m13}, {m20, m21, m22, m23}, {m30, m31, m32, m33}} {}

void Matrix4::scaled(double s, Matrix4& destination) const {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) destination.m[r][c] = m[r][c] * s;
}

void Matrix4::inverse3x3(Matrix4& destination) const {
  // Copying the nine entries first lets destination be this same matrix.
  const double a00 = m[0][0], a01 = m[0][1], a02 = m[0][2];
  const double a10 = m[1][0], a11 = m[1][1], a12 = m[1][2];
  const double a20 = m[2][0], a21 = m[2][1], a22 = m[2][2];
  const double det = a00 * (a11 * a22 - a21 * a12) - a01 * (a22 * a10 - a12 * a20) +
                     a02 * (a21 * a10 - a11 * a20);
  // The determinant grows with the cube of a uniform scale: three perpendicular axes of length
  // 0.002 give 8e-9 and so the identity.
  if (std::fabs(det) < 1e-8) {
    destination = Matrix4();
    return;
  }
  Matrix4& d = destination;
  // Cofactors, already transposed. For a diagonal of 2, 4, 5 this entry is 20 and the determinant
  // 40, giving 0.5.
  d.m[0][0] = a11 * a22 - a21 * a12;
  d.m[0][1] = a21 * a02 - a01 * a22;
  d.m[0][2] = a01 * a12 - a02 * a11;
  d.m[1][0] = a20 * a12 - a10 * a22;
  d.m[1][1] = a00 * a22 - a20 * a02;
  d.m[1][2] = a10 * a02 - a00 * a12;
  d.m[2][0] = a21 * a10 - a20 * a11;
  d.m[2][1] = a20 * a01 - a21 * a00;
  d.m[2][2] = a11 * a00 - a10 * a01;
  d.scaled(1.0 / det, d);
}

Vector Matrix4::transform(const Vector& v) const {
  return Vector(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z, 1);
}
