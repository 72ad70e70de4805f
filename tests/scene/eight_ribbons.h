#pragma once
// The show's eight ribbons written out again from their rules, kept apart
// from the scene's own table: each row states its centre arc as a formula
// of the point index i and the row's width w, the ribbon it follows and its
// edge waves, and is built with the plain reference builders
// (literal_ribbons.h). Tests hold Scene::buildRibbons to it bit for bit; the
// ribbon benchmark measures both.
#include <cmath>

#include "geometry/pi.h"
#include "geometry/ribbon_pair.h"
#include "geometry/spline.h"
#include "geometry/vector.h"
#include "literal_ribbons.h"

namespace eight_ribbons {

inline Vector scaled(double s, const Vector& v) { return Vector::scale(v, s); }

// Ribbon n's centre has ten points, i = 0 .. 9, on the arc given by
// point(i, w) with w = b + widthOffset. Ribbon 0 is built around its centre
// (edge waves a0 / f0 and a1 / f1); ribbon n > 0 along the `second` edge of
// ribbon `follows`, indices first .. last, with amplitude a0 and frequency
// f0 (plus c where addC is set).
struct Row {
  double widthOffset;
  Vector (*point)(int i, double w);
  int follows;
  int first, last;
  double a0, f0;
  bool addC;
  double a1, f1;
};

constexpr double kHalfPi = kPi / 2.0;

inline const Row kRows[8] = {
    {1.4,
     [](int i, double w) {
       const double a = 0.1 * i * w * kPi - 5.0;
       return Vector(5.0 * std::sin(a), 3.0 * std::cos(a) + 5.0, 0.0);
     },
     -1, 0, 0, 0.8, 12.0, false, 0.8, 9.0},
    {1.4,
     [](int i, double w) {
       const double a = 0.1 * i * w * kHalfPi - 5.0;
       return scaled(1.5, Vector(7.0 * std::sin(a), 5.0 * std::cos(a), 0.0));
     },
     0, 10, 160, 0.8, 1.0, true, 0, 0},
    {1.4,
     [](int i, double w) {
       const double a = 0.1 * i * w * kHalfPi - 5.0;
       return scaled(1.5, Vector(9.0 * std::sin(a), 7.0 * std::cos(a), 0.0));
     },
     1, 10, 140, 0.8, 1.0, false, 0, 0},
    {0.444,
     [](int i, double w) {
       const double a = 0.1 * i * w * kHalfPi - 2.7;
       return scaled(1.2, Vector(9.0 * std::sin(a), 7.0 * std::cos(a), 0.0));
     },
     1, 140, 200, 2.8, 0.4, false, 0, 0},
    {1.4,
     [](int i, double w) {
       const double a = 0.1 * i * w * kHalfPi - 5.0;
       return scaled(1.5, Vector(12.0 * std::sin(a), 9.0 * std::cos(a), 0.0));
     },
     2, 10, 140, 0.8, 1.4, true, 0, 0},
    {1.28,
     [](int i, double w) {
       const double a = 0.1 * i * w * kHalfPi - 5.0;
       return scaled(1.5, Vector(14.0 * std::sin(a), 11.0 * std::cos(a), 0.0));
     },
     4, 20, 200, 0.8, 1.52, false, 0, 0},
    {1.98,
     [](int i, double w) {
       // Phase 5 - 1.68, applied as "- 5 + 1.68"; scaled by 0.76, then by 1.6.
       const double a = 0.1 * i * w * kHalfPi - 5.0 + 1.68;
       return scaled(1.6, scaled(0.76, Vector(14.0 * std::sin(a), 11.0 * std::cos(a), 0.0)));
     },
     3, 30, 180, 8.16, 0.0, false, 0, 0},
    {1.36,
     [](int i, double w) {
       const double a = 0.1 * i * w * kHalfPi - 4.12;
       return Vector(14.0 * std::sin(a), 13.0 * std::cos(a), 0.0);
     },
     2, 150, 200, 0.0, -1.0, false, 0, 0},
};

// Fills slot[0] .. slot[7]; b and c are the two shape parameters (0 at start-up).
inline void buildLiterally(RibbonPair* slot, double b, double c) {
  Spline centre;
  for (int n = 0; n < 8; ++n) {
    const Row& row = kRows[n];
    for (int i = 0; i < 10; ++i) centre.addPoint(row.point(i, b + row.widthOffset));
    if (row.follows < 0) {
      literal::buildAroundCentre(slot[n], centre, row.a0, row.f0, row.a1, row.f1);
    } else {
      literal::buildAlongPath(slot[n], centre, slot[row.follows].second.points, row.first, row.last, row.a0,
                              row.addC ? c + row.f0 : row.f0);
    }
    centre.clear();
  }
}

// The per-frame shape parameters at scene time `time`: R = 4 sin(0.3 time)
// limited to -1 .. 1, beta = time + 2 R^2, b = 0.1 sin(beta), c = 0.1 sin(0.43 beta).
inline void frameShape(double time, double& b, double& c) {
  double r = 4.0 * std::sin(0.3 * time);
  r = r < -1.0 ? -1.0 : (r > 1.0 ? 1.0 : r);
  const double beta = time + 2.0 * r * r;
  b = 0.1 * std::sin(beta);
  c = 0.1 * std::sin(0.43 * beta);
}

}  // namespace eight_ribbons
