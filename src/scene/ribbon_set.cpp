// Scene::buildRibbons: the eight ribbons grown along elliptic arcs in z = 0,
// one row of a table each, built by one loop.
#include <cmath>

#include "geometry/pi.h"
#include "geometry/spline.h"
#include "scene/scene.h"

namespace {

constexpr int kCentrePoints = 10;
constexpr double kHalfPi = kPi / 2.0;

// One ribbon. Its centre curve has ten points on an elliptic arc: point i
// lies at angle a = 0.1 * i * (b + widthOffset) * turn - phase + phaseBack,
// at innerScale * (radiusX sin a, radiusY cos a + lift, 0), then scaled
// again by outerScale. Row 0 is built around its centre with two edge
// waves; every later row swings around the part firstIndex .. lastIndex of
// the `second` edge of the ribbon pathRow built before it in the same call.
struct RibbonRow {
  double widthOffset, turn, phase, phaseBack;
  double radiusX, radiusY, lift, innerScale, outerScale;
  int pathRow;  // -1: built around its own centre
  int firstIndex, lastIndex;
  double amplitude, frequency;
  bool frequencyFollowsC;  // frequency + c
  double amplitudeB, frequencyB;  // the second edge's wave, row 0 only
};

// The phase of row 6 is 5 - 1.68, applied as "- 5 + 1.68"; it scales by
// 0.76 and then by 1.6.
constexpr RibbonRow kRows[Scene::kDrawnRibbons] = {
    {1.4, kPi, 5.0, 0.0, 5.0, 3.0, 5.0, 1.0, 1.0, -1, 0, 0, 0.8, 12.0, false, 0.8, 9.0},
    {1.4, kHalfPi, 5.0, 0.0, 7.0, 5.0, 0.0, 1.0, 1.5, 0, 10, 160, 0.8, 1.0, true, 0.0, 0.0},
    {1.4, kHalfPi, 5.0, 0.0, 9.0, 7.0, 0.0, 1.0, 1.5, 1, 10, 140, 0.8, 1.0, false, 0.0, 0.0},
    {0.444, kHalfPi, 2.7, 0.0, 9.0, 7.0, 0.0, 1.0, 1.2, 1, 140, 200, 2.8, 0.4, false, 0.0, 0.0},
    {1.4, kHalfPi, 5.0, 0.0, 12.0, 9.0, 0.0, 1.0, 1.5, 2, 10, 140, 0.8, 1.4, true, 0.0, 0.0},
    {1.28, kHalfPi, 5.0, 0.0, 14.0, 11.0, 0.0, 1.0, 1.5, 4, 20, 200, 0.8, 1.52, false, 0.0, 0.0},
    {1.98, kHalfPi, 5.0, 1.68, 14.0, 11.0, 0.0, 0.76, 1.6, 3, 30, 180, 8.16, 0.0, false, 0.0, 0.0},
    {1.36, kHalfPi, 4.12, 0.0, 14.0, 13.0, 0.0, 1.0, 1.0, 2, 150, 200, 0.0, -1.0, false, 0.0, 0.0},
};

void addCentrePoints(const RibbonRow& row, double b, Spline& centre) {
  for (int i = 0; i < kCentrePoints; ++i) {
    const double a = 0.1 * i * (b + row.widthOffset) * row.turn - row.phase + row.phaseBack;
    centre.addPoint(Vector(row.outerScale * (row.innerScale * (row.radiusX * std::sin(a))),
                           row.outerScale * (row.innerScale * (row.radiusY * std::cos(a)) + row.lift), 0.0, 1));
  }
}

}  // namespace

void Scene::buildRibbons(int32_t startSlot, double b, double c) {
  Spline centre;
  RibbonPair* slot = &ribbons[startSlot];
  // In row order: every row after the first reads the edge of an earlier one.
  for (int n = 0; n < kDrawnRibbons; ++n) {
    const RibbonRow& row = kRows[n];
    addCentrePoints(row, b, centre);
    if (row.pathRow < 0) {
      slot[n].buildAroundCentre(centre, row.amplitude, row.frequency, row.amplitudeB, row.frequencyB);
    } else {
      const double frequency = row.frequencyFollowsC ? c + row.frequency : row.frequency;
      slot[n].buildAlongPath(centre, slot[row.pathRow].second.points, row.firstIndex, row.lastIndex, row.amplitude,
                             frequency);
    }
    centre.clear();
  }
}
