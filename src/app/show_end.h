#pragma once
// When the show ends, for the frame driver, the player's options and the
// capture tool alike.

namespace app {

// Demo time at which the show ends and the fade-out begins, seconds.
constexpr double kShowEnd = 74.0;

}  // namespace app
