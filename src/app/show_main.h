#pragma once
#include "app/player_options.h"

namespace app {

// The program: finds the data folder and enters it, applies the command
// line's choices, asks the fullscreen question (unless answered by an
// option), creates the window (which runs the start-up) and runs the message
// loop. Returns the exit status: the quit message's code, or 1 when the data
// folder cannot be found, the question cannot be asked or the window cannot
// be made. argv0
// helps find the installed data folder where the system cannot tell the
// executable's path.
int showMain(const PlayerOptions& options, const char* argv0);

// Handles every waiting message, then draws a frame and swaps, until the
// quit message (then destroys the window and returns its code) or the end
// of the fade-out (then closes the sound, destroys the window and returns 0;
// with --loop the show starts again instead).
int runMessageLoop();

}  // namespace app
