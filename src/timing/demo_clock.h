#pragma once
// The demo clock: a per-frame step and a running demo time in seconds, taken
// from the high-resolution timer and pulled gently towards the music.
#include <cstdint>

#include "timing/high_res_timer.h"

// Where the music's play position comes from. Without a position function
// the clock runs free (no music lock). Both functions get `user`.
struct MusicSource {
  uint32_t (*position)(void* user) = nullptr;  // play position in sample frames
  int32_t (*rate)(void* user) = nullptr;       // sample frames per second
  void* user = nullptr;
};

struct DemoClock {
  double dt = 0.0;           // this frame's step after the music correction, seconds
  double demoTime = 0.0;     // seconds
  double lastReading = 0.0;  // timer reading at the end of the previous step
  HighResTimer timer;
  MusicSource music;

  // Once, after the music has started: resets the timer, takes its first
  // reading and sets the demo time to 0.
  void start();

  // Goes on from the current demo time on the timer's (new) counter: resets
  // the timer and takes its first reading; the demo time stays.
  void resume();

  // Goes on from timer reading `reading` (seconds) at the counter's present
  // value: the time since the counter was last read is no step. A fixed-step
  // counter that went on from the same reading gives the same sums.
  void goOnFrom(double reading);

  // Once at the start of every frame:
  //   dt = reading - lastReading, from a first reading; lastReading = a second,
  //   fresh reading; a negative dt becomes 0; then, with a music source,
  //   dt += (position / rate - demoTime) * 0.05f (no clamp: dt may be
  //   negative when the demo time runs ahead); demoTime += dt.
  void advance();
};
