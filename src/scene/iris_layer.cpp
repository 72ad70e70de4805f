#include <cmath>

#include "geometry/clamp.h"
#include "geometry/pi.h"
#include "scene/layer_setup.h"
#include "scene/layers.h"

namespace {
constexpr int kSteps = 200;  // 201 vertex pairs
// Threshold compared in double arithmetic with the single-precision value of 0.999.
constexpr double kClearThreshold = static_cast<double>(0.999f);
}  // namespace

void drawIris(double time) {
  beginLayerView(6.0);
  // opening: grows over the first ten seconds, shrinks from 64 (closed at 74).
  const double opening = clamp01(0.1 * time) - clamp01((time - 64.0) * 0.1);
  // clearing: the black fades between 4 and 12.3 and returns between 67 and 71.
  const double clearing = clamp01((time - 4.0) * 0.12) - clamp01((time - 67.0) * 0.25);

  gfx::begin(gfx::Primitive::QuadStrip);
  if (clearing < kClearThreshold) {
    const double lag = 30.0 * (clearing * clearing);
    const float alpha = static_cast<float>(1.0 - clearing);
    for (int step = 0; step <= kSteps; ++step) {
      const double a = 0.005 * step;
      const double s = 20.0 * kPi * a;
      const double wave = time > 30.0 ? std::sin(s + 3.0 * time) : std::sin(s + 2.0 * time + lag);
      const double radius = (wave * opening * opening * 15.6 + 10.0) * opening - 1.0;
      const Vector e(std::sin(2.0 * kPi * a), std::cos(2.0 * kPi * a), 0.0, 1);
      const Vector inner = Vector::scale(e, radius);
      const Vector outer = Vector::scale(e, 10.0);
      gfx::colour(0.0f, 0.0f, 0.0f, alpha);
      vertexOf(inner.x, inner.y);
      vertexOf(outer.x, outer.y);
    }
  }
  gfx::end();
  gfx::popMatrix();
}
