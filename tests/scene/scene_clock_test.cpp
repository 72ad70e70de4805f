#include <gtest/gtest.h>

#include "scene/scene.h"

namespace {

// The slowing factor as the show describes it: 0.9 of the demo step from 37
// on, a further 0.78 from 67 on, each reached linearly over two seconds.
double expectedStep(double dt, double sceneTime) {
  auto ramp = [](double x) { return x < 0 ? 0.0 : (x > 1 ? 1.0 : x); };
  return dt * (1.0 - 0.1 * ramp((sceneTime - 35.0) * 0.5)) * (1.0 - 0.22 * ramp((sceneTime - 65.0) * 0.5));
}

TEST(SceneClock, RunsAtTheDemoRateUntil35ThenSlows) {
  Scene scene;
  for (int i = 0; i < 3500; ++i) {
    double dt = 0.01;
    scene.advanceTime(dt);
    ASSERT_EQ(dt, 0.01) << "frame " << i;  // unslowed before 35
  }
  EXPECT_NEAR(scene.time, 35.0, 1e-9);
  EXPECT_EQ(scene.time, scene.elapsed);

  // From here every step is slowed by the scene time before the advance.
  for (int i = 0; i < 400; ++i) {
    const double before = scene.time;
    double dt = 0.01;
    scene.advanceTime(dt);
    ASSERT_DOUBLE_EQ(dt, expectedStep(0.01, before)) << "at " << before;
    ASSERT_EQ(scene.time, before + dt);
  }
  EXPECT_GT(scene.time, 37.0);
}

TEST(SceneClock, StepFactorsAcrossTheShow) {
  const struct {
    double time, factor;
  } cases[] = {
      {0.0, 1.0},  {35.0, 1.0},           {36.0, 0.95},         {37.0, 0.9},
      {50.0, 0.9}, {66.0, 0.9 * 0.89},    {67.0, 0.9 * 0.78},   {69.3, 0.9 * 0.78},
  };
  for (const auto& c : cases) {
    Scene scene;
    scene.time = scene.elapsed = c.time;
    double dt = 0.02;
    scene.advanceTime(dt);
    EXPECT_NEAR(dt, 0.02 * c.factor, 1e-15) << "at " << c.time;
    EXPECT_EQ(scene.elapsed, c.time + dt);
    EXPECT_EQ(scene.time, scene.elapsed);
  }
}

}  // namespace
