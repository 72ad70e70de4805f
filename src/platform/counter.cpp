/*
 * Hands out SDL's unsigned performance counter and frequency as signed values for timing.
 */
#include "platform/counter.h"

#include <SDL.h>

namespace platform {

int64_t performanceCounter() { return static_cast<int64_t>(SDL_GetPerformanceCounter()); }

int64_t performanceFrequency() { return static_cast<int64_t>(SDL_GetPerformanceFrequency()); }

}  // namespace platform
