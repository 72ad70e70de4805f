#include "timing/demo_clock.h"

namespace {
// The share of the music offset taken up each frame; a single-precision
// constant (0.0500000007...).
constexpr float kMusicPull = 0.05f;
}  // namespace

void DemoClock::start() {
  timer.reset();
  lastReading = timer.seconds();
  demoTime = 0.0;
}

void DemoClock::resume() {
  timer.reset();
  lastReading = timer.seconds();
}

void DemoClock::goOnFrom(double reading) {
  timer.totalSeconds = reading;
  timer.lastCount = timer.source.count(timer.source.user);
  lastReading = reading;
}

void DemoClock::advance() {
  dt = timer.seconds() - lastReading;
  // A second reading: the short time between the two belongs to no frame.
  lastReading = timer.seconds();
  if (dt < 0.0) dt = 0.0;
  if (music.position) {
    const double position = static_cast<double>(music.position(music.user));
    const double rate = static_cast<double>(music.rate(music.user));
    dt = dt + (position / rate - demoTime) * kMusicPull;
  }
  demoTime = demoTime + dt;
}
