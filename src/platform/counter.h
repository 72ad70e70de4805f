#pragma once
// The high-resolution counter: a monotonic count and its rate.
#include <cstdint>

namespace platform {

// Current value of the monotonic counter. Needs no initialisation.
int64_t performanceCounter();

// Counts per second of performanceCounter(); constant while the program runs.
int64_t performanceFrequency();

}  // namespace platform
