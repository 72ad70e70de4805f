/*
 * Presents a plain frame count as a clock's counter, and turns demo seconds into frame numbers.
 */
#include "show/fixed_step.h"

#include <cmath>

namespace show {

namespace {

// Tolerance when turning demo seconds into frame numbers, in frames.
constexpr double kFrameTolerance = 1.0e-6;

int64_t countFrames(void* user) { return static_cast<FixedStepCounter*>(user)->frames; }
int64_t framesPerSecond(void* user) { return static_cast<FixedStepCounter*>(user)->framesPerSecond; }

}  // namespace

// The source keeps the counter's address, so the counter must outlive it.
CounterSource fixedStepSource(FixedStepCounter& counter) {
  CounterSource source;
  source.count = countFrames;
  source.frequency = framesPerSecond;
  source.user = &counter;
  return source;
}

// A product of 600.0000001 still gives 600, not 601; zero or negative seconds give 1.
int64_t firstFrameAtOrAfter(double seconds, int64_t fps) {
  const auto frame = static_cast<int64_t>(std::ceil(seconds * static_cast<double>(fps) - kFrameTolerance));
  return frame < 1 ? 1 : frame;
}

}  // namespace show
