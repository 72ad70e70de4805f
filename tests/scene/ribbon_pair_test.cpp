#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/pi.h"
#include "geometry/ribbon_pair.h"

namespace {

// Ten points of the first arc the show builds (b = 0).
Spline arcCentre() {
  Spline centre;  // closed by default: the builders must open it
  for (int i = 0; i < 10; ++i) {
    const double a = 0.1 * i * 1.4 * kPi - 5.0;
    centre.addPoint(Vector(5.0 * std::sin(a), 3.0 * std::cos(a) + 5.0, 0.0));
  }
  return centre;
}

Spline lineCentre(const Vector& step) {
  Spline centre;
  for (int i = 0; i < 10; ++i) centre.addPoint(Vector::scale(step, i));
  return centre;
}

void expectOpenEdges(const RibbonPair& pair) {
  for (const Spline* edge : {&pair.first, &pair.second}) {
    EXPECT_EQ(edge->count, 200);
    EXPECT_EQ(edge->points.size(), 200u);
    EXPECT_FALSE(edge->closed);
  }
}

void expectSame(const Vector& a, const Vector& b) {
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.z, b.z);
}

// The point of an edge nearest in x to x0.
const Vector& nearestInX(const Spline& edge, double x0) {
  return *std::min_element(edge.points.begin(), edge.points.end(), [x0](const Vector& a, const Vector& b) {
    return std::abs(a.x - x0) < std::abs(b.x - x0);
  });
}

TEST(RibbonPair, AroundCentreStartsOnTheCentreAndGivesTwoOpenEdges) {
  Spline centre = arcCentre();
  RibbonPair pair;
  pair.first.addPoint(Vector(99, 99, 99));  // whatever was there is discarded
  pair.buildAroundCentre(centre, 0.8, 12.0, 0.8, 9.0);
  EXPECT_FALSE(centre.closed);
  EXPECT_EQ(centre.count, 10);
  expectOpenEdges(pair);
  expectSame(pair.first.points[0], centre.points[0]);
  expectSame(pair.second.points[0], centre.points[0]);
}

TEST(RibbonPair, AroundCentrePutsFirstOnTheSideOfDirectionCrossZ) {
  // Along +x the side is (0, -1, 0). With zero amplitudes both widths are the
  // swell sin^2(pi u), 1 in the middle (x = 5): first at y = -1, second at +1.
  Spline centre = lineCentre(Vector(1, 0, 0));
  RibbonPair pair;
  pair.buildAroundCentre(centre, 0.0, 12.0, 0.0, 9.0);
  EXPECT_NEAR(nearestInX(pair.first, 5.0).y, -1.0, 1e-2);
  EXPECT_NEAR(nearestInX(pair.second, 5.0).y, 1.0, 1e-2);
  // Width w * ((sin(u f) + 1) a + 1), the sine in radians without a factor
  // pi: at u = 0.5 with f = pi (a peak, so the neighbours agree) it is 2a + 1.
  pair.buildAroundCentre(centre, 0.8, kPi, 0.0, 9.0);
  EXPECT_NEAR(nearestInX(pair.first, 5.0).y, -2.6, 2e-2);
  for (const Vector& p : pair.first.points) EXPECT_EQ(p.z, 0.0);
}

TEST(RibbonPair, CentreAlongZHasNoSideSoEdgesStayOnIt) {
  Spline centre = lineCentre(Vector(0, 0, 1));
  RibbonPair pair;
  pair.buildAroundCentre(centre, 0.8, 12.0, 0.8, 9.0);
  expectOpenEdges(pair);
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(pair.first.points[i].x, 0.0);
    EXPECT_EQ(pair.first.points[i].y, 0.0);
    expectSame(pair.first.points[i], pair.second.points[i]);
  }
}

// A path whose points 10 .. 159 lie on the x axis at x = index; every other
// point is far away, so an edge that used one would show it.
std::vector<Vector> markedPath() {
  std::vector<Vector> path(200, Vector(1000, 1000, 1000));
  for (int i = 10; i < 160; ++i) path[i] = Vector(i, 0, 0);
  return path;
}

TEST(RibbonPair, AlongPathWalksFromFirstIndexToLastIndexMinusOne) {
  const std::vector<Vector> path = markedPath();
  Spline centre = arcCentre();
  RibbonPair pair;
  pair.buildAlongPath(centre, path, 10, 160, 0.8, 1.0);
  EXPECT_FALSE(centre.closed);
  expectOpenEdges(pair);
  expectSame(pair.first.points[0], path[10]);
  double furthest = 0.0;
  for (const Vector& p : pair.first.points) {
    ASSERT_EQ(p.y, 0.0);
    ASSERT_EQ(p.z, 0.0);
    // Repeated path points make short back-and-forth loops on the line.
    ASSERT_GT(p.x, 9.8);
    ASSERT_LT(p.x, 159.2);
    furthest = std::max(furthest, p.x);
  }
  // Point 159 was used: a path ending at 158 would not pass 158.08.
  EXPECT_GT(furthest, 158.1);
  // The swinging edge starts on the path (pull 1 at u = 0).
  EXPECT_NEAR(pair.second.points[0].x, 10.0, 1e-12);
  EXPECT_NEAR(pair.second.points[0].y, 0.0, 1e-12);
}

TEST(RibbonPair, AlongPathSwingsOutFromThePathInTheMiddle) {
  // Centre along +x at y = 0, path along +x at y = 10. In the middle (w = 1)
  // with frequency 0 the pull is 0, so the swinging edge is the centre offset
  // by the width (sin 0 + 1) * 0.5 + 1 = 1.5 on the side (0, -1, 0).
  std::vector<Vector> path;
  for (int i = 0; i < 200; ++i) path.emplace_back(i * 0.05, 10.0, 0.0);
  Spline centre = lineCentre(Vector(1, 0, 0));
  RibbonPair pair;
  pair.buildAlongPath(centre, path, 0, 200, 0.5, 0.0);
  expectOpenEdges(pair);
  EXPECT_NEAR(nearestInX(pair.second, 5.0).y, -1.5, 2e-2);
  EXPECT_NEAR(pair.second.points[0].y, 10.0, 1e-12);  // on the path at the start
}

TEST(RibbonPair, AlongPathKeepsBadIndexRangesInsideTheList) {
  const std::vector<Vector> path = markedPath();
  Spline centre = arcCentre();
  RibbonPair pair;
  pair.buildAlongPath(centre, path, -50, 400, 0.8, 1.0);  // limited to 0 .. 199
  expectOpenEdges(pair);
  expectSame(pair.first.points[0], path[0]);

  pair.buildAlongPath(centre, std::vector<Vector>(), 10, 160, 0.8, 1.0);  // no path at all
  EXPECT_EQ(pair.first.count, 0);
  EXPECT_FALSE(pair.first.closed);
  EXPECT_EQ(pair.second.count, 200);
}

}  // namespace
