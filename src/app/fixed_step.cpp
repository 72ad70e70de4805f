#include "app/fixed_step.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>

#include "app/demo.h"

#ifndef GL_RASTERIZER_DISCARD
#define GL_RASTERIZER_DISCARD 0x8C89
#endif

namespace app {

namespace {

// Tolerance when turning demo seconds into frame numbers, in frames.
constexpr double kFrameTolerance = 1.0e-6;

int64_t countFrames(void* user) { return static_cast<FixedStepCounter*>(user)->frames; }
int64_t framesPerSecond(void* user) { return static_cast<FixedStepCounter*>(user)->framesPerSecond; }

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

bool rasterizerDiscardAvailable() {
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int major = 0, minor = 0;
  return version && std::sscanf(version, "%d.%d", &major, &minor) == 2 && major >= 3;
}

void setRasterizerDiscard(bool on) {
  if (on) {
    glEnable(GL_RASTERIZER_DISCARD);
  } else {
    glDisable(GL_RASTERIZER_DISCARD);
  }
}

FrameEnd stepFixedFrame(FixedStepCounter& counter, bool unseen) {
  const bool discard = unseen && rasterizerDiscardAvailable();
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
