#pragma once
// The fixed-step run's clocks, frame by frame: what the demo clock and the
// scene clock read after each frame of a run at a fixed rate, up to the
// frame on which the fade-out finishes. The clocks are running sums of
// doubles, so a frame's times are exactly reproducible only from the same
// sums; the table holds them, and a seek takes a frame's state from it
// instead of stepping the show there. Built with the show's own clock code
// (DemoClock, the scene clock's rule, the end rule and the fade), about
// 5,000 rows at 60 frames a second.
#include <cstdint>
#include <vector>

namespace show {

struct TimelineFrame {
  double timerSeconds = 0.0;  // the clock's timer total after the frame (its last reading)
  double demoTime = 0.0;      // seconds
  double dt = 0.0;            // the frame's demo step
  double sceneTime = 0.0;     // the scene clock after the frame
};

struct Timeline {
  int64_t framesPerSecond = 0;  // 0: not built
  // frames[k]: after frame k (frames[0]: the start, all zero); up to lastFrame.
  std::vector<TimelineFrame> frames;
  int64_t lastFrame = 0;       // the frame on which the fade-out finishes (the show's end)
  int64_t firstFadeFrame = 0;  // the first frame after the show's end time (the fade's first)
};

// Fills `timeline` for a run at `fps` frames a second (> 0); does nothing
// when it already holds that rate.
void buildTimeline(Timeline& timeline, int64_t fps);

// The frame on which the show ends at `fps` (the fade-out's last): the
// capture tool's last frame.
int64_t showLastFrame(int64_t fps);

// The demo time of that frame at `fps`: the show's length, seconds.
double showLengthAt(int64_t fps);

}  // namespace show
