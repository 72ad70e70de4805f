/*
 * Builds a ring as one strip of vertex pairs, the inner edge transparent and the outer edge opaque
 * only inside the petals. Two time envelopes shape it: the first widens the petals, the second
 * moves the inner edge.
 */
#include <cmath>

#include "geometry/clamp.h"
#include "geometry/pi.h"
#include "scene/layer_setup.h"
#include "scene/layers.h"

namespace {
constexpr int kSteps = 600;  // 601 vertex pairs
// Threshold compared in double arithmetic with the single-precision value of 0.001.
constexpr double kOpenThreshold = static_cast<double>(0.001f);
}  // namespace

void drawGlowRing(double time) {
  beginLayerView(6.0);
  const double open = clamp01((time - 43.0) * 0.8);
  const double swing = clamp01((time - 49.0) * 0.3);  // the inner edge swings out after 49

  gfx::begin(gfx::Primitive::QuadStrip);
  if (open > kOpenThreshold) {
    const double closedPart = 1.0 - open;
    for (int step = 0; step <= kSteps; ++step) {
      const double a = static_cast<double>(step) / kSteps;
      const double petal = std::sin(20.0 * kPi * a);
      // With open and swing both 1 this runs from 1 to 13, beyond the outer radius of 7 wherever
      // petal is above 0.
      const double inner = (petal + 1.0 - closedPart) * swing * 6.0 + 1.0;
      const double theta = 0.2 * time + 2.0 * kPi * a;
      const Vector e(std::sin(theta), std::cos(theta), 0.0, 1);
      const Vector innerPoint = Vector::scale(e, inner);
      const Vector outerPoint = Vector::scale(e, 7.0);
      gfx::colour(1.0f, static_cast<float>(1.0 + 0.5 * std::sin(8.0 * kPi * a + time)), 0.0f, 0.0f);
      vertexOf(innerPoint.x, innerPoint.y);
      // At open = 0.5 only the part with petal above 0.5 is opaque, a third of each period; fully
      // open, it is half.
      gfx::colour(1.0f, 1.0f, 0.0f, petal - closedPart > 0.0 ? 1.0f : 0.0f);
      vertexOf(outerPoint.x, outerPoint.y);
    }
  }
  gfx::end();
  gfx::popMatrix();
}
