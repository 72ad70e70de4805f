// Scene::buildRibbons: the eight ribbons grown along elliptic arcs in z = 0.
#include <cmath>

#include "scene/scene.h"
#include "scene/spline.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kCentrePoints = 10;

// Angle of centre point i: 0.1 * i * w * F - phase, evaluated left to right.
double centreAngle(int i, double w, double f, double phase) { return 0.1 * i * w * f - phase; }

}  // namespace

void Scene::buildRibbons(int32_t startSlot, double b, double c) {
  Spline centre;
  RibbonPair* slot = &ribbons[startSlot];
  const double halfPi = kPi / 2.0;

  // Row 0: around the centre of a small arc.
  for (int i = 0; i < kCentrePoints; ++i) {
    const double a = centreAngle(i, b + 1.4, kPi, 5.0);
    centre.addPoint(Vector(5.0 * std::sin(a), 3.0 * std::cos(a) + 5.0, 0.0, 1));
  }
  slot[0].buildAroundCentre(centre, 0.8, 12.0, 0.8, 9.0);
  centre.clear();

  // Rows 1 .. 7: each swings around a part of an earlier ribbon's second edge.
  for (int i = 0; i < kCentrePoints; ++i) {
    const double a = centreAngle(i, b + 1.4, halfPi, 5.0);
    centre.addPoint(Vector(1.5 * (7.0 * std::sin(a)), 1.5 * (5.0 * std::cos(a)), 0.0, 1));
  }
  slot[1].buildAlongPath(centre, slot[0].second.points, 10, 160, 0.8, c + 1.0);
  centre.clear();

  for (int i = 0; i < kCentrePoints; ++i) {
    const double a = centreAngle(i, b + 1.4, halfPi, 5.0);
    centre.addPoint(Vector(1.5 * (9.0 * std::sin(a)), 1.5 * (7.0 * std::cos(a)), 0.0, 1));
  }
  slot[2].buildAlongPath(centre, slot[1].second.points, 10, 140, 0.8, 1.0);
  centre.clear();

  for (int i = 0; i < kCentrePoints; ++i) {
    const double a = centreAngle(i, b + 0.444, halfPi, 2.7);
    centre.addPoint(Vector(1.2 * (9.0 * std::sin(a)), 1.2 * (7.0 * std::cos(a)), 0.0, 1));
  }
  slot[3].buildAlongPath(centre, slot[1].second.points, 140, 200, 2.8, 0.4);
  centre.clear();

  for (int i = 0; i < kCentrePoints; ++i) {
    const double a = centreAngle(i, b + 1.4, halfPi, 5.0);
    centre.addPoint(Vector(1.5 * (12.0 * std::sin(a)), 1.5 * (9.0 * std::cos(a)), 0.0, 1));
  }
  slot[4].buildAlongPath(centre, slot[2].second.points, 10, 140, 0.8, c + 1.4);
  centre.clear();

  for (int i = 0; i < kCentrePoints; ++i) {
    const double a = centreAngle(i, b + 1.28, halfPi, 5.0);
    centre.addPoint(Vector(1.5 * (14.0 * std::sin(a)), 1.5 * (11.0 * std::cos(a)), 0.0, 1));
  }
  slot[5].buildAlongPath(centre, slot[4].second.points, 20, 200, 0.8, 1.52);
  centre.clear();

  // Row 6 scales by 0.76 and then by 1.6; its phase is 5 - 1.68, applied as
  // "- 5 + 1.68".
  for (int i = 0; i < kCentrePoints; ++i) {
    const double a = 0.1 * i * (b + 1.98) * halfPi - 5.0 + 1.68;
    centre.addPoint(Vector(1.6 * (0.76 * (14.0 * std::sin(a))), 1.6 * (0.76 * (11.0 * std::cos(a))), 0.0, 1));
  }
  slot[6].buildAlongPath(centre, slot[3].second.points, 30, 180, 8.16, 0.0);
  centre.clear();

  for (int i = 0; i < kCentrePoints; ++i) {
    const double a = centreAngle(i, b + 1.36, halfPi, 4.12);
    centre.addPoint(Vector(14.0 * std::sin(a), 13.0 * std::cos(a), 0.0, 1));
  }
  slot[7].buildAlongPath(centre, slot[2].second.points, 150, 200, 0.0, -1.0);
  centre.clear();
}
