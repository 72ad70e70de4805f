#pragma once
// When the show ends, for the frame driver, the player's options and the
// capture tool alike.

namespace show {

// Demo time at which the show ends and the fade-out begins, seconds.
constexpr double kShowEnd = 74.0;

// The end rule for the frame at `demoTime`: the fade-out runs from the first
// frame after kShowEnd, or from when `ending` was set (Escape), and never
// stops. Sets `ending` and returns it.
inline bool fadeOutRuns(double demoTime, bool& ending) {
  if (demoTime > kShowEnd) ending = true;
  return ending;
}

}  // namespace show
