#pragma once
// A small 4x4 double matrix, row-major (m[row][column]), used to move mesh
// vertices into their object's local frame.
#include "geometry/vector.h"

struct Matrix4 {
  double m[4][4];

  // The identity.
  Matrix4();
  // Sixteen values given row by row.
  Matrix4(double m00, double m01, double m02, double m03,  //
          double m10, double m11, double m12, double m13,  //
          double m20, double m21, double m22, double m23,  //
          double m30, double m31, double m32, double m33);

  // Every entry times s, into destination (which may be this matrix).
  void scaled(double s, Matrix4& destination) const;

  // Inverse of the upper-left 3x3 block into destination's 3x3 block (adjugate
  // over the determinant). When |det| < 1e-8 the destination becomes the
  // identity. The fourth row and column of the destination are not meaningful.
  void inverse3x3(Matrix4& destination) const;

  // The upper-left 3x3 block times v; kind 1. The fourth row and column are ignored.
  Vector transform(const Vector& v) const;
};
