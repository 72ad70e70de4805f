#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "geometry/spline.h"
#include "literal_ribbons.h"

namespace {

Spline makeSpline(bool closed, const std::vector<Vector>& points) {
  Spline s;
  s.closed = closed;
  for (const Vector& p : points) s.addPoint(p);
  return s;
}

Spline lineOfFour() { return makeSpline(false, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}); }

void expectSame(const Vector& a, const Vector& b) {
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.z, b.z);
  EXPECT_EQ(a.kind, b.kind);
}

TEST(Spline, DefaultClearAndAddPoint) {
  Spline s;
  EXPECT_TRUE(s.closed);
  EXPECT_EQ(s.count, 0);
  s.closed = false;
  s.addPoint(Vector(1, 2, 3, 2));
  s.addPoint(Vector(4, 5, 6, 0));
  ASSERT_EQ(s.count, 2);
  ASSERT_EQ(s.points.size(), 2u);
  expectSame(s.points[1], Vector(4, 5, 6, 0));  // copied whole, kind included
  s.clear();
  EXPECT_EQ(s.count, 0);
  EXPECT_TRUE(s.points.empty());
  EXPECT_FALSE(s.closed);  // clear keeps the flag
}

TEST(Spline, OpenEvaluationInsideAtEndsAndOnTheLastUnit) {
  const Spline s = lineOfFour();
  const struct {
    float t;
    double x;
  } cases[] = {
      {0.0f, 0.0}, {1.5f, 1.5}, {2.0f, 2.0}, {3.0f, 3.0},
      {3.5f, 49.0 / 16.0},  // the last unit leaves the last point and comes back
      {4.0f, 3.0},
  };
  for (const auto& c : cases) {
    Vector out(9, 9, 9, 2);
    s.evaluate(c.t, out);
    EXPECT_DOUBLE_EQ(out.x, c.x) << "t = " << c.t;
    EXPECT_EQ(out.y, 0.0);
    EXPECT_EQ(out.z, 0.0);
    EXPECT_EQ(out.kind, 2) << "evaluation keeps the caller's kind";
  }
}

TEST(Spline, OpenEvaluationPastTheEndsCopiesTheEndPointWhole) {
  Spline s = lineOfFour();
  s.points.front() = Vector(0, 0, 0, 2);
  s.points.back() = Vector(3, 0, 0, 0);
  const struct {
    float t;
    Vector expected;
  } cases[] = {
      {7.0f, s.points.back()},
      {std::nextafter(4.0f, 5.0f), s.points.back()},
      {-1.0f, s.points.front()},
      {-1e-6f, s.points.front()},
  };
  for (const auto& c : cases) {
    Vector out(9, 9, 9, 1);
    s.evaluate(c.t, out);
    expectSame(out, c.expected);
  }
}

TEST(Spline, OpenSplineOfOnePointIsThatPoint) {
  const Spline s = makeSpline(false, {{4, 5, 6}});
  for (float t : {0.0f, 0.5f, 1.0f}) {
    Vector out;
    s.evaluate(t, out);
    expectSame(out, Vector(4, 5, 6, 1));
  }
}

TEST(Spline, ClosedSquareWrapsAround) {
  const Spline s = makeSpline(true, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  Vector out;
  s.evaluate(0.0f, out);
  expectSame(out, Vector(0, 0, 0));
  s.evaluate(4.0f, out);
  expectSame(out, Vector(0, 0, 0));
  s.evaluate(3.5f, out);  // on the segment from the last corner back to the first
  EXPECT_DOUBLE_EQ(out.x, -1.0 / 8.0);
  EXPECT_DOUBLE_EQ(out.y, 0.5);
  // One period apart is the same point, bit for bit.
  for (float t : {0.5f, 1.25f, 2.75f}) {
    Vector a, b, c;
    s.evaluate(t, a);
    s.evaluate(t + 4.0f, b);
    s.evaluate(t - 4.0f, c);
    expectSame(a, b);
    expectSame(a, c);
  }
}

// Ten closed points whose segments 9 and 0 are straight and evenly spaced
// (x = -2, -1, 0, 1, 2 around the wrap), so there x equals the local
// parameter plus the segment's start.
TEST(Spline, ClosedSlowPathRoundsTheShiftedParameterToFloat) {
  Spline s = makeSpline(true, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 5, 0}, {4, 1, 0},
                               {5, 0, 0}, {4, -3, 0}, {3, 0, 0}, {-2, 0, 0}, {-1, 0, 0}});
  Vector out;
  // 100,000.3 rounds to 100,000 + 38/128 in single precision.
  s.evaluate(0.3f, out);
  EXPECT_EQ(out.x, 0.296875);
  EXPECT_EQ(out.y, 0.0);
  // 99,999.7 rounds to 99,999 + 90/128: segment 9, from x = -1.
  s.evaluate(-0.3f, out);
  EXPECT_EQ(out.x, -1.0 + 0.703125);
  // Between 2 and count - 2 the parameter is used as it is.
  s.points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0},
              {5, 0, 0}, {6, 0, 0}, {7, 0, 0}, {8, 0, 0}, {9, 0, 0}};
  s.evaluate(4.3f, out);
  EXPECT_EQ(out.x, static_cast<double>(4.3f));
  // Far-back parameters stay on the curve down to -10,000 periods.
  s.evaluate(-99990.0f, out);
  EXPECT_EQ(out.x, 0.0);
}

// A spline holds up to 32,767 points: the neighbours of the last segments
// (g + 2 = 32,768 on a closed spline) must stay inside the point list.
TEST(Spline, LargestSplinesReadOnlyTheirOwnPoints) {
  std::vector<Vector> ring;
  for (int i = 0; i < 32767; ++i) ring.emplace_back(std::cos(i * 1e-3), std::sin(i * 1e-3), i * 1e-4);
  for (bool closed : {false, true}) {
    const Spline s = makeSpline(closed, ring);
    for (float t : {0.5f, 32764.5f, 32765.5f, 32766.0f, 32766.5f, 32767.0f, -0.5f}) {
      Vector got, want;
      s.evaluate(t, got);
      literal::evaluate(s, t, want);
      expectSame(got, want);
      EXPECT_TRUE(std::isfinite(got.x) && std::isfinite(got.y) && std::isfinite(got.z));
    }
  }
}

TEST(Spline, OutsideTheDataModelNothingIsRead) {
  Vector out(7, 7, 7, 2);
  Spline empty;
  empty.evaluate(0.0f, out);
  empty.closed = false;
  empty.evaluate(1.0f, out);
  expectSame(out, Vector(7, 7, 7, 2));

  const Spline square = makeSpline(true, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  square.evaluate(std::numeric_limits<float>::quiet_NaN(), out);
  square.evaluate(std::numeric_limits<float>::infinity(), out);
  expectSame(out, Vector(7, 7, 7, 2));
  square.evaluate(-1e30f, out);  // far below -10,000 periods: still a point of the curve's segments
  EXPECT_TRUE(std::isfinite(out.x));

  const Spline open = lineOfFour();
  open.evaluate(std::numeric_limits<float>::quiet_NaN(), out);
  expectSame(out, open.points.front());
}

TEST(SplineResample, TwoPointsOneSampleGivesStartAndMidpoint) {
  Spline s = makeSpline(false, {{0, 0, 0}, {1, 0, 0}});
  s.resample(2, 1);
  ASSERT_EQ(s.count, 2);
  ASSERT_EQ(s.points.size(), 2u);
  expectSame(s.points[0], Vector(0, 0, 0));
  expectSame(s.points[1], Vector(0.5, 0, 0));
  EXPECT_FALSE(s.closed);
}

TEST(SplineResample, NothingChangesBelowTwoPointsOrWithoutSamples) {
  const Spline one = makeSpline(false, {{1, 2, 3, 2}});
  const Spline three = makeSpline(true, {{1, 2, 3, 2}, {4, 5, 6, 0}, {7, 8, 9}});
  const struct {
    Spline before;
    int n, k;
  } cases[] = {{one, 5, 2}, {three, 5, 0}, {three, 5, -3}};
  for (const auto& c : cases) {
    Spline s = c.before;
    s.resample(c.n, c.k);
    ASSERT_EQ(s.count, c.before.count);
    ASSERT_EQ(s.points.size(), c.before.points.size());
    for (size_t i = 0; i < s.points.size(); ++i) expectSame(s.points[i], c.before.points[i]);
    EXPECT_EQ(s.closed, c.before.closed);
  }
}

TEST(SplineResample, NoNewPointsLeavesItEmpty) {
  for (int n : {0, -4}) {
    Spline s = makeSpline(true, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    s.resample(n, 4);
    EXPECT_EQ(s.count, 0);
    EXPECT_TRUE(s.points.empty());
    EXPECT_TRUE(s.closed);
  }
}

TEST(SplineResample, DuplicatePointsAreSpannedOnce) {
  // Chords 1, 0, 0, 1, 0 (the last unit returns to the end point): the
  // zero-length steps are skipped and the points land evenly on 0 .. 2.
  Spline s = makeSpline(false, {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  s.resample(4, 1);
  ASSERT_EQ(s.count, 4);
  for (int r = 0; r < 4; ++r) expectSame(s.points[r], Vector(0.5 * r, 0, 0));

  // Every step zero: the 0.001 floor keeps the division finite and every new
  // point is the one place the curve occupies.
  Spline still = makeSpline(false, {{2, 3, 4, 2}, {2, 3, 4, 2}, {2, 3, 4, 2}});
  still.resample(5, 2);
  ASSERT_EQ(still.count, 5);
  for (const Vector& p : still.points) expectSame(p, Vector(2, 3, 4, 1));
}

TEST(SplineResample, PointsAreEvenlySpacedByArcLength) {
  // A parabola, whose parameter speed grows along the curve: the new points
  // are still evenly spaced along it.
  Spline s;
  s.closed = false;
  for (int i = 0; i <= 10; ++i) s.addPoint(Vector(i, i * i / 10.0, 0));
  s.resample(20, 16);
  ASSERT_EQ(s.count, 20);
  expectSame(s.points[0], Vector(0, 0, 0));
  std::vector<double> chords;
  for (int r = 1; r < 20; ++r) {
    const double dx = s.points[r].x - s.points[r - 1].x, dy = s.points[r].y - s.points[r - 1].y;
    chords.push_back(std::sqrt(dx * dx + dy * dy));
    EXPECT_EQ(s.points[r].kind, 1);
  }
  const auto [shortest, longest] = std::minmax_element(chords.begin(), chords.end());
  EXPECT_GT(*shortest, 0.7);
  EXPECT_LT(*longest - *shortest, 3e-3);
}

// The resumed search must agree with a search from the start for every
// non-decreasing run of targets, on tables with runs of equal entries (from
// repeated points or from chords lost to float rounding).
TEST(SplineResample, ResumedArcSearchMatchesSearchFromStart) {
  std::vector<std::vector<float>> tables = {
      {0, 0}, {0, 1}, {0, 0, 0, 1, 1, 1, 2, 2}, {0, 1, 1, 1, 2}, {0, 0.0005f, 0.0005f, 1, 1.0004f, 3},
  };
  // A long chord, then chords too short to change a float of that size.
  std::vector<float> rounded = {0.0f};
  for (int j = 0; j < 60; ++j) {
    const double chord = (j % 20 == 0) ? 1e7 : 0.3;
    rounded.push_back(static_cast<float>(static_cast<double>(rounded.back()) + chord));
  }
  tables.push_back(rounded);

  for (const auto& table : tables) {
    const int64_t steps = static_cast<int64_t>(table.size()) - 1;
    const double total = table.back();
    std::vector<double> targets;
    for (float v : table) {
      targets.push_back(v);
      targets.push_back(std::nextafter(static_cast<double>(v), 0.0));
      targets.push_back(std::nextafter(static_cast<double>(v), 1e30));
    }
    for (int n = 1; n <= 9; ++n)
      for (int r = 0; r < n; ++r) targets.push_back(total * r / n);
    targets.erase(std::remove_if(targets.begin(), targets.end(), [&](double f) { return f < 0 || f > total; }),
                  targets.end());
    std::sort(targets.begin(), targets.end());

    int64_t from = 0;
    for (double f : targets) {
      const int64_t fresh = findArcSpan(table.data(), steps, f, 0);
      ASSERT_GE(fresh, 0) << "f = " << f;
      const int64_t resumed = findArcSpan(table.data(), steps, f, from);
      ASSERT_EQ(resumed, fresh) << "f = " << f;
      from = resumed;
    }
    EXPECT_EQ(findArcSpan(table.data(), steps, std::nan(""), 0), -1);
  }
}

}  // namespace
