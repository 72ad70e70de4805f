#pragma once
#include <cstdint>

// One 0.1 s slot of the frame-time log. Fields in this order.
struct FrameSample {
  double time = 0.0;   // demo time of the last frame recorded in the slot, or the slot's start
  double value = 0.0;  // recorded value (frames per second), 0 if no frame was recorded
  int32_t tag = 0;     // tag passed with the sample (always 0 in the show)
};
