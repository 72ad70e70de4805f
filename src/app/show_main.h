#pragma once
#include "app/player_options.h"
#include "app/show_failure.h"

namespace app {

// The program, in order: the command line's choices, the data folder and
// its files, the fullscreen question (unless an option answers it), the
// window, the show's start-up, the frame loop until the viewer closes the
// window or the fade-out ends (with --loop the show starts again instead),
// the tear-down. True when the show ran; false with `failure` (the window
// already gone) for main to report.
bool showMain(const PlayerOptions& options, ShowFailure& failure);

}  // namespace app
