#pragma once
// Frames at a fixed step: a virtual counter that moves on exactly one step
// per frame, so frame k (k = 1, 2, ...) shows demo time k / fps. The capture
// tool, the headless runs and every seek of a show draw by this rule, so a
// show set to a demo time draws what a full run draws there.
#include <cstdint>

#include "timing/high_res_timer.h"

namespace show {

struct FixedStepCounter {
  int64_t frames = 0;            // frames stepped so far (the counter's value)
  int64_t framesPerSecond = 60;  // the counter's frequency: one step is 1 / framesPerSecond
};

// A counter source for the demo clock reading `counter`.
CounterSource fixedStepSource(FixedStepCounter& counter);

// The first frame k >= 1 whose demo time k / fps is at or after `seconds`.
// Compared in whole frames with a tolerance of a millionth of a frame, so 10 s
// at 60 fps is frame 600 whatever the rounding of 10 * 60.
int64_t firstFrameAtOrAfter(double seconds, int64_t fps);

}  // namespace show
