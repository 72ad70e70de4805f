/*
 * Component-wise arithmetic on double vectors in which the state word decides whether an operand
 * counts. The static functions test kind first and return a new value, while normalize() works in
 * place.
 */
#include "geometry/vector.h"

#include <cmath>

Vector Vector::add(const Vector& a, const Vector& b) {
  if (a.kind == 0 || b.kind == 0) return Vector();
  return Vector(a.x + b.x, a.y + b.y, a.z + b.z, 1);
}

Vector Vector::subtract(const Vector& a, const Vector& b) {
  if (a.kind == 0 || b.kind == 0) return Vector();
  return Vector(a.x - b.x, a.y - b.y, a.z - b.z, 1);
}

Vector Vector::cross(const Vector& a, const Vector& b) {
  if (a.kind == 0 || b.kind == 0) return Vector();
  return Vector(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 1);
}

Vector Vector::scale(const Vector& a, const double& s) {
  if (a.kind == 0) return Vector();
  return Vector(a.x * s, a.y * s, a.z * s, a.kind);
}

Vector& Vector::normalize() {
  if (kind != 1) return *this;
  const double length = std::sqrt(x * x + y * y + z * z);
  kind = 2;
  // Kind is already 2 here, so a near-zero vector becomes exact zeros and later calls return at
  // once.
  if (length < 1e-8) {
    x = y = z = 0.0;
  } else {
    const double r = 1.0 / length;
    x *= r;
    y *= r;
    z *= r;
  }
  return *this;
}
