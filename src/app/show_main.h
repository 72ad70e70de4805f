#pragma once
#include "app/player_options.h"

namespace app {

// The program: finds the data folder and enters it, applies the command
// line's choices, asks the fullscreen question (unless answered by an
// option), creates the window (which runs the start-up) and runs the event
// loop. Returns the exit status: 0 after the show, or 1 when the data
// folder cannot be found, the question cannot be asked or the window cannot
// be made.
int showMain(const PlayerOptions& options);

// Handles every waiting window event, then draws a frame and swaps, until the
// viewer closes the window (then destroys the window and returns 0) or the end
// of the fade-out (then closes the sound, destroys the window and returns 0;
// with --loop the show starts again instead).
int runMessageLoop();

}  // namespace app
