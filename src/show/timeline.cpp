/*
 * Runs the demo clock on a counted timer instead of a real one and records its readings and the
 * scene time after each frame, until the fade-out finishes. Seeks read the rows; the two functions
 * at the end build a table of their own for one number.
 */
#include "show/timeline.h"

#include <cstddef>

#include "scene/scene_clock.h"
#include "show/fade.h"
#include "show/fixed_step.h"
#include "show/show_end.h"
#include "timing/demo_clock.h"

namespace show {

namespace {
// The show lasts under 80 demo seconds; the bound only guards the loop.
constexpr int64_t kMaxSeconds = 1000;
}  // namespace

void buildTimeline(Timeline& timeline, int64_t fps) {
  if (timeline.framesPerSecond == fps && !timeline.frames.empty()) return;
  timeline = Timeline{};
  timeline.framesPerSecond = fps;
  FixedStepCounter counter;
  counter.framesPerSecond = fps;
  DemoClock clock;
  clock.timer.source = fixedStepSource(counter);
  clock.start();
  TimelineFrame row;
  row.timerSeconds = clock.lastReading;
  timeline.frames.push_back(row);
  double fadeStart = -1.0;
  bool ending = false;
  // The loop variable is also the clock's time source, so it must move on before each advance. At
  // 60 frames a second the bound is 60,000 frames.
  for (counter.frames = 1; counter.frames <= fps * kMaxSeconds; ++counter.frames) {
    clock.advance();
    row.timerSeconds = clock.lastReading;
    row.demoTime = clock.demoTime;
    row.dt = clock.dt;
    double sceneStep = clock.dt;
    // `row` outlives the iteration, so the scene time adds up from the previous frame's.
    row.sceneTime = stepSceneTime(row.sceneTime, sceneStep);
    timeline.frames.push_back(row);
    // The frame's own end rule and fade (show::frame).
    if (fadeOutRuns(clock.demoTime, ending)) {
      // Frames count from 1 here, so 0 can mean that no fade has begun.
      if (timeline.firstFadeFrame == 0) timeline.firstFadeFrame = counter.frames;
      if (fadeLevel(clock.demoTime, fadeStart).finished) break;
    }
  }
  // The break skips the increment, so this is the index of the row pushed last.
  timeline.lastFrame = counter.frames;
}

int64_t showLastFrame(int64_t fps) {
  Timeline timeline;
  buildTimeline(timeline, fps);
  return timeline.lastFrame;
}

double showLengthAt(int64_t fps) {
  Timeline timeline;
  buildTimeline(timeline, fps);
  return timeline.frames[static_cast<size_t>(timeline.lastFrame)].demoTime;
}

}  // namespace show
