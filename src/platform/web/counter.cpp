#include "platform/counter.h"

#include <emscripten.h>

namespace platform {

namespace {
constexpr double kCountsPerMillisecond = 1.0e6;  // nanoseconds
}  // namespace

// The page's monotonic clock (performance.now(), milliseconds since the page
// opened; browsers round it to a few microseconds), counted in nanoseconds.
int64_t performanceCounter() { return static_cast<int64_t>(emscripten_get_now() * kCountsPerMillisecond); }

int64_t performanceFrequency() { return 1000000000; }

}  // namespace platform
