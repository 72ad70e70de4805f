/*
 * Checks the kind value that travels with a Vector's components through its arithmetic and
 * normalize(). Kind 0 operands make results collapse to zero, sums and cross products come out as
 * kind 1, and normalize() leaves kind 2.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/vector.h"

namespace {

void expectVector(const Vector& v, double x, double y, double z, int kind) {
  EXPECT_DOUBLE_EQ(v.x, x);
  EXPECT_DOUBLE_EQ(v.y, y);
  EXPECT_DOUBLE_EQ(v.z, z);
  EXPECT_EQ(v.kind, kind);
}

TEST(Vector, DefaultIsOrdinaryZero) { expectVector(Vector(), 0, 0, 0, 1); }

TEST(Vector, BinaryOperationsOnValidOperands) {
  // b has kind 2, yet the results below are kind 1, so a binary operation doesn't pass on an
  // operand's kind.
  const Vector a(1, 2, 3), b(4, -5, 6, 2);
  expectVector(Vector::add(a, b), 5, -3, 9, 1);
  expectVector(Vector::subtract(a, b), -3, 7, -3, 1);
  expectVector(Vector::cross(Vector(1, 0, 0), Vector(0, 1, 0)), 0, 0, 1, 1);
  expectVector(Vector::cross(a, b), 2 * 6 - 3 * -5, 3 * 4 - 1 * 6, 1 * -5 - 2 * 4, 1);
}

TEST(Vector, AnyUnsetOperandGivesOrdinaryZero) {
  // The components are non-zero so that a zero result can only come from the kind.
  const Vector unset(7, 8, 9, 0), ok(1, 2, 3);
  for (const auto& [a, b] : {std::pair{unset, ok}, std::pair{ok, unset}}) {
    expectVector(Vector::add(a, b), 0, 0, 0, 1);
    expectVector(Vector::subtract(a, b), 0, 0, 0, 1);
    expectVector(Vector::cross(a, b), 0, 0, 0, 1);
  }
  expectVector(Vector::scale(unset, 3.0), 0, 0, 0, 1);
}

TEST(Vector, ScaleKeepsKind) {
  // Length 5, so normalizing gives (0.6, 0, 0.8) and scaling by 23 gives (13.8, 0, 18.4), of
  // length 23.
  Vector n(3, 0, 4);
  n.normalize();
  const Vector s = Vector::scale(n, 23.0);
  EXPECT_EQ(s.kind, 2);
  EXPECT_NEAR(std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z), 23.0, 1e-12);
  expectVector(Vector::scale(Vector(1, 2, 3), 2.0), 2, 4, 6, 1);
}

TEST(Vector, NormalizeRules) {
  Vector v(3, 0, 4);
  v.normalize();
  expectVector(v, 0.6, 0, 0.8, 2);
  v.normalize();  // a second call changes nothing
  expectVector(v, 0.6, 0, 0.8, 2);

  Vector changed = v;  // kind 2 but no longer unit: stays as it is
  changed.x = 5;
  changed.normalize();
  expectVector(changed, 5, 0, 0.8, 2);

  // Kind 2 doesn't promise unit length: a length of 1e-9 collapses to zero and is still marked.
  Vector tiny(1e-9, 0, 0), zero(0, 0, 0), unset(1, 2, 3, 0);
  tiny.normalize();
  zero.normalize();
  unset.normalize();
  expectVector(tiny, 0, 0, 0, 2);
  expectVector(zero, 0, 0, 0, 2);
  expectVector(unset, 1, 2, 3, 0);
  EXPECT_EQ(&v.normalize(), &v);
}

}  // namespace
