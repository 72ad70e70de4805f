#pragma once
// The show's eight ribbons written out again from their rules, built with the
// plain reference builders (literal_ribbons.h): eight elliptic arcs of ten
// points in z = 0; rows 1 .. 7 take their path from the `second` edge of a
// ribbon built earlier in the same call. Tests hold Scene::buildRibbons to
// it bit for bit; the ribbon benchmark measures both.
#include <cmath>

#include "literal_ribbons.h"
#include "scene/ribbon_pair.h"
#include "scene/spline.h"
#include "scene/vector.h"

namespace eight_ribbons {

constexpr double kPi = 3.14159265358979323846;

// Fills slot[0] .. slot[7]; b and c are the two shape parameters (0 at start-up).
inline void buildLiterally(RibbonPair* slot, double b, double c) {
  using literal::buildAlongPath;
  using literal::buildAroundCentre;
  Spline centre;
  const double halfPi = kPi / 2.0;
  // Centre point i of an arc: angle 0.1 * i * w * turn - phase, then
  // (rx sin a, ry cos a + lift, 0) scaled by `scale`.
  auto arc = [&centre](double w, double turn, double phase, double rx, double ry, double lift, double scale) {
    for (int i = 0; i < 10; ++i) {
      const double a = 0.1 * i * w * turn - phase;
      centre.addPoint(Vector::scale(Vector(rx * std::sin(a), ry * std::cos(a) + lift, 0.0), scale));
    }
  };

  arc(b + 1.4, kPi, 5.0, 5.0, 3.0, 5.0, 1.0);
  buildAroundCentre(slot[0], centre, 0.8, 12.0, 0.8, 9.0);
  centre.clear();

  arc(b + 1.4, halfPi, 5.0, 7.0, 5.0, 0.0, 1.5);
  buildAlongPath(slot[1], centre, slot[0].second.points, 10, 160, 0.8, c + 1.0);
  centre.clear();

  arc(b + 1.4, halfPi, 5.0, 9.0, 7.0, 0.0, 1.5);
  buildAlongPath(slot[2], centre, slot[1].second.points, 10, 140, 0.8, 1.0);
  centre.clear();

  arc(b + 0.444, halfPi, 2.7, 9.0, 7.0, 0.0, 1.2);
  buildAlongPath(slot[3], centre, slot[1].second.points, 140, 200, 2.8, 0.4);
  centre.clear();

  arc(b + 1.4, halfPi, 5.0, 12.0, 9.0, 0.0, 1.5);
  buildAlongPath(slot[4], centre, slot[2].second.points, 10, 140, 0.8, c + 1.4);
  centre.clear();

  arc(b + 1.28, halfPi, 5.0, 14.0, 11.0, 0.0, 1.5);
  buildAlongPath(slot[5], centre, slot[4].second.points, 20, 200, 0.8, 1.52);
  centre.clear();

  // Row 6 scales by 0.76, then by 1.6; its angle is 0.1 * i * w * pi/2 - 5 + 1.68.
  for (int i = 0; i < 10; ++i) {
    const double a = 0.1 * i * (b + 1.98) * halfPi - 5.0 + 1.68;
    centre.addPoint(Vector::scale(Vector::scale(Vector(14.0 * std::sin(a), 11.0 * std::cos(a), 0.0), 0.76), 1.6));
  }
  buildAlongPath(slot[6], centre, slot[3].second.points, 30, 180, 8.16, 0.0);
  centre.clear();

  arc(b + 1.36, halfPi, 4.12, 14.0, 13.0, 0.0, 1.0);
  buildAlongPath(slot[7], centre, slot[2].second.points, 150, 200, 0.0, -1.0);
  centre.clear();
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
