#include "scene/scene_clock.h"

#include <cmath>

#include "geometry/clamp.h"

double slowedStep(double dt, double sceneTime, const SceneClockRule& rule) {
  for (const ClockSlowing& s : rule.slowings) dt = dt * (1.0 - s.loss * clamp01((sceneTime - s.start) * s.rate));
  return dt;
}

double demoTimeAtScene(double sceneTime, const SceneClockRule& rule) {
  // Between slowings the scene runs at a constant fraction `pace` of the
  // demo clock. During one, pace falls linearly by loss * rate per scene
  // second, and the demo time is the integral of 1 / pace: a logarithm.
  double demo = 0.0;
  double scene = 0.0;
  double pace = 1.0;
  for (const ClockSlowing& s : rule.slowings) {
    if (sceneTime <= s.start) return demo + (sceneTime - scene) / pace;
    demo = demo + (s.start - scene) / pace;
    const double k = 1.0 / (pace * s.loss * s.rate);
    const double end = s.start + 1.0 / s.rate;
    if (sceneTime <= end) return demo - k * std::log(1.0 - s.loss * s.rate * (sceneTime - s.start));
    demo = demo - k * std::log(1.0 - s.loss);
    pace = pace * (1.0 - s.loss);
    scene = end;
  }
  return demo + (sceneTime - scene) / pace;
}
