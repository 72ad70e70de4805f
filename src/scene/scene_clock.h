#pragma once
// The scene clock's rule: the scene time follows the demo (music) time, but
// its step is slowed in two places of the show, so that the pictures calm
// down while the music goes on. The player's scene and the asset generator,
// which places the music's bars on the pictures' moments, both use this rule.

// One slowing: from scene time `start` the step shrinks linearly, over
// 1 / rate seconds, by the fraction `loss`, and stays shrunk from then on.
struct ClockSlowing {
  double start;
  double rate;
  double loss;
};

// The slowings in the order the scene reaches them; each ends before the
// next starts.
struct SceneClockRule {
  ClockSlowing slowings[2];
};

// The show's clock: 0.9 of the demo step from scene time 37 on (reached
// from 35), a further 0.78 from 67 on (reached from 65).
inline constexpr SceneClockRule kSceneClock = {{{35.0, 0.5, 0.1}, {65.0, 0.5, 0.22}}};

// The scene step for a demo step dt taken at scene time sceneTime (the time
// before the step).
double slowedStep(double dt, double sceneTime, const SceneClockRule& rule = kSceneClock);

// One step of the scene clock: `dt` becomes the slowed step (judged from
// `sceneTime`, the time before the step) and the new scene time is returned.
// The scene and the show's timeline of a fixed-step run both step by it.
inline double stepSceneTime(double sceneTime, double& dt) {
  dt = slowedStep(dt, sceneTime);
  return sceneTime + dt;
}

// The demo time at which a scene clock that starts with the demo clock at 0
// reads sceneTime: the step rule integrated and inverted, piece by piece.
double demoTimeAtScene(double sceneTime, const SceneClockRule& rule = kSceneClock);
