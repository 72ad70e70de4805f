#pragma once
// Seconds from the high-resolution counter, built up from the differences
// between successive readings.
#include <cstdint>

// Where the counter comes from. The player reads the platform's counter;
// tests and offline drivers pass their own. Both functions get `user`.
struct CounterSource {
  int64_t (*count)(void* user) = nullptr;      // current counter value
  int64_t (*frequency)(void* user) = nullptr;  // counts per second, > 0
  void* user = nullptr;
};

// The platform's high-resolution counter.
CounterSource platformCounter();

struct HighResTimer {
  int64_t lastCount = 0;      // counter value at the previous reading or reset
  double totalSeconds = 0.0;  // seconds accumulated since the last reset
  CounterSource source = platformCounter();

  // totalSeconds = 0; lastCount = the counter now.
  void reset();

  // Adds (counter - lastCount) / frequency to totalSeconds (the frequency is
  // read on every call), moves lastCount on, and returns totalSeconds.
  double seconds();
};
