// The engine's curve code is written for speed (one evaluation per table
// entry, cached segment coefficients, a resumed arc-length search, reused
// buffers). These tests hold it to the plain step-by-step rules bit for bit:
// every coordinate and kind of every point must be identical.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "eight_ribbons.h"
#include "geometry/ribbon_pair.h"
#include "geometry/spline.h"
#include "literal_ribbons.h"
#include "scene/scene.h"

namespace {

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

::testing::AssertionResult identical(const Spline& got, const Spline& want) {
  if (got.count != want.count || got.points.size() != want.points.size() || got.closed != want.closed)
    return ::testing::AssertionFailure() << "count " << got.count << " vs " << want.count << ", closed "
                                         << got.closed << " vs " << want.closed;
  for (size_t i = 0; i < got.points.size(); ++i) {
    const Vector& a = got.points[i];
    const Vector& b = want.points[i];
    if (!sameBits(a.x, b.x) || !sameBits(a.y, b.y) || !sameBits(a.z, b.z) || a.kind != b.kind)
      return ::testing::AssertionFailure() << "point " << i << ": (" << a.x << ", " << a.y << ", " << a.z << ", "
                                           << a.kind << ") vs (" << b.x << ", " << b.y << ", " << b.z << ", "
                                           << b.kind << ")";
  }
  return ::testing::AssertionSuccess();
}

// The show's eight ribbons, rebuilt again and again into the same slots (as
// every frame does), against a fresh plain build each time.
TEST(RibbonRebuild, EightRibbonsMatchThePlainRulesBitForBit) {
  std::vector<std::pair<double, double>> shapes = {{0.0, 0.0},  {0.1, 0.1},   {-0.1, -0.1},
                                                   {0.1, -0.1}, {-0.1, 0.1},  {0.0731, -0.0412}};
  for (double time : {0.5, 7.3, 16.0, 21.7, 39.9, 55.55, 73.9}) {
    double b, c;
    eight_ribbons::frameShape(time, b, c);
    shapes.emplace_back(b, c);
  }
  auto scene = std::make_unique<Scene>();
  for (const auto& [b, c] : shapes) {
    scene->buildRibbons(Scene::kFirstRibbonSlot, b, c);
    RibbonPair plain[18];
    eight_ribbons::buildLiterally(&plain[10], b, c);
    for (int slot = 10; slot < 18; ++slot) {
      SCOPED_TRACE("b = " + std::to_string(b) + ", c = " + std::to_string(c) + ", slot " + std::to_string(slot));
      EXPECT_TRUE(identical(scene->ribbons[slot].first, plain[slot].first));
      EXPECT_TRUE(identical(scene->ribbons[slot].second, plain[slot].second));
    }
  }
}

// A small deterministic generator, so that the curves are the same everywhere.
struct Lcg {
  uint32_t state;
  double next() {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) / 16777216.0;
  }
  int below(int n) { return static_cast<int>(next() * n); }
};

// Curves chosen to stress the table and the search: repeated points, points
// a hair apart (steps under the 0.001 floor), a long chord followed by chords
// too short to change the running float total (runs of equal entries).
Spline randomCurve(Lcg& rng, int style) {
  Spline s;
  s.closed = rng.below(2) == 0;
  const int count = (s.closed ? 3 : 2) + rng.below(40);
  Vector p(rng.next(), rng.next(), rng.next());
  for (int i = 0; i < count; ++i) {
    s.addPoint(p);
    const int step = rng.below(4);
    if (step == 0) continue;  // repeat the point
    double size = (style == 1 && step == 1) ? 1e-4 : 1.0;
    if (style == 2) size = (i % 7 == 0) ? 5e6 : 0.05;
    p = Vector(p.x + size * (rng.next() - 0.5), p.y + size * (rng.next() - 0.5), p.z + size * (rng.next() - 0.5));
  }
  return s;
}

TEST(RibbonRebuild, ResampleMatchesThePlainRulesOnAssortedCurves) {
  Lcg rng{12345u};
  for (int round = 0; round < 600; ++round) {
    const Spline curve = randomCurve(rng, round % 3);
    const int n = rng.below(260);
    const int k = rng.below(7);
    Spline got = curve, want = curve;
    got.resample(n, k);
    literal::resample(want, n, k);
    ASSERT_TRUE(identical(got, want)) << "round " << round << ", n = " << n << ", k = " << k;
  }
}

TEST(RibbonRebuild, EvaluateMatchesThePlainRulesOnAssortedCurves) {
  Lcg rng{777u};
  for (int round = 0; round < 200; ++round) {
    const Spline curve = randomCurve(rng, round % 3);
    const float span = static_cast<float>(curve.count);
    for (int i = 0; i < 200; ++i) {
      // Mostly inside, some past the ends, some far back on closed curves.
      const float t = static_cast<float>((rng.next() * 1.4 - 0.2) * span) - (i % 17 == 0 ? 9000.0f * span : 0.0f);
      Vector got(1, 2, 3, 2), want(1, 2, 3, 2);
      curve.evaluate(t, got);
      literal::evaluate(curve, t, want);
      ASSERT_TRUE(sameBits(got.x, want.x) && sameBits(got.y, want.y) && sameBits(got.z, want.z) &&
                  got.kind == want.kind)
          << "round " << round << ", t = " << t;
    }
  }
}

}  // namespace
