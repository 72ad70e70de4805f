#pragma once
#include <cstdint>

// The value type of all geometry: three doubles and a state word.
// kind: 0 = never set (an invalid operand), 1 = ordinary, 2 = normalised.
// kind 2 is set only by normalize() and stops a second normalisation.
struct Vector {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  int32_t kind = 1;

  Vector() = default;
  Vector(double x_, double y_, double z_, int32_t kind_ = 1) : x(x_), y(y_), z(z_), kind(kind_) {}

  // Binary operations never change their operands. Any operand of kind 0
  // makes the result (0, 0, 0) with kind 1.
  static Vector add(const Vector& a, const Vector& b);       // kind 1
  static Vector subtract(const Vector& a, const Vector& b);  // kind 1
  static Vector cross(const Vector& a, const Vector& b);     // right-handed a x b, kind 1
  static Vector scale(const Vector& a, const double& s);     // keeps a.kind

  // In place. Only kind 1 is normalised (then kind becomes 2); lengths below
  // 1e-8 give (0, 0, 0).
  Vector& normalize();
};
