#include "app/fixed_step.h"

#include <cmath>

#include "app/frame_driver.h"
#include "gfx/draw.h"

namespace app {

namespace {

// Tolerance when turning demo seconds into frame numbers, in frames.
constexpr double kFrameTolerance = 1.0e-6;

int64_t countFrames(void* user) { return static_cast<FixedStepCounter*>(user)->frames; }
int64_t framesPerSecond(void* user) { return static_cast<FixedStepCounter*>(user)->framesPerSecond; }

// Rasterisation switched off (GL 3.0): frames drawn in between change no
// pixel but run all of their other work.
void setRasterizerDiscard(bool on) {
  if (on) {
    gfx::enable(gfx::Capability::RasterizerDiscard);
  } else {
    gfx::disable(gfx::Capability::RasterizerDiscard);
  }
}

}  // namespace

CounterSource fixedStepSource(FixedStepCounter& counter) {
  CounterSource source;
  source.count = countFrames;
  source.frequency = framesPerSecond;
  source.user = &counter;
  return source;
}

int64_t firstFrameAtOrAfter(double seconds, int64_t fps) {
  const auto frame = static_cast<int64_t>(std::ceil(seconds * static_cast<double>(fps) - kFrameTolerance));
  return frame < 1 ? 1 : frame;
}

FrameEnd stepFixedFrame(FixedStepCounter& counter, bool unseen) {
  // Without the switch in the context, unseen frames are rasterised as usual.
  const bool discard = unseen && gfx::canDiscardRasterization();
  ++counter.frames;
  if (discard) setRasterizerDiscard(true);
  const FrameEnd end = runIdlePass();
  if (discard) setRasterizerDiscard(false);
  return end;
}

int64_t fastForward(FixedStepCounter& counter, double seconds) {
  const int64_t last = firstFrameAtOrAfter(seconds, counter.framesPerSecond) - 1;
  int64_t stepped = 0;
  while (counter.frames < last) {
    stepFixedFrame(counter, true);
    ++stepped;
  }
  return stepped;
}

}  // namespace app
