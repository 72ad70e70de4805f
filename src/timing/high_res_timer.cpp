/*
 * Sums counter differences into seconds; lastCount starts at 0, so reading before a reset would
 * add the counter's whole value.
 */
#include "timing/high_res_timer.h"

#include "platform/counter.h"

CounterSource platformCounter() {
  CounterSource source;
  source.count = [](void*) { return platform::performanceCounter(); };
  source.frequency = [](void*) { return platform::performanceFrequency(); };
  return source;
}

void HighResTimer::reset() {
  totalSeconds = 0.0;
  lastCount = source.count(source.user);
}

double HighResTimer::seconds() {
  const int64_t count = source.count(source.user);
  const int64_t frequency = source.frequency(source.user);
  // Subtracting as integers first keeps a small step exact even when the counter itself is huge.
  totalSeconds += static_cast<double>(count - lastCount) / static_cast<double>(frequency);
  lastCount = count;
  return totalSeconds;
}
