#pragma once
// Frames at a fixed step: a virtual counter that moves on exactly one step
// per frame, so frame k (k = 1, 2, ...) shows demo time k / fps, and the
// fast-forward that steps the show to a demo time without drawing it. The
// capture tool's --from and the player's --start both use it, so a show
// started late is the show a full run draws there.
#include <cstdint>

#include "app/frame_driver.h"
#include "timing/high_res_timer.h"

namespace app {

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

// One pass of the player's loop on the fixed-step counter: the counter moves
// on one step, then runIdlePass (clock step, scene, end check, fade-out).
// With `unseen`, rasterisation is off for the frame where GL allows it.
FrameEnd stepFixedFrame(FixedStepCounter& counter, bool unseen);

// Steps unseen frames until the next frame is the first at or after demo
// time `seconds` (frames 1 .. firstFrameAtOrAfter(seconds) - 1); the scene's
// state (its clock, the ribbons rebuilt every frame) is then exactly that of
// a full run. The demo clock must read `counter` (fixedStepSource) and the
// show must not end on the way (seconds before the show's end). Returns the
// frames stepped.
int64_t fastForward(FixedStepCounter& counter, double seconds);

}  // namespace app
