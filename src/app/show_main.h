#pragma once

namespace app {

// The program: asks the fullscreen question, creates the window (which runs
// the start-up) and runs the message loop. Returns the exit status: the quit
// message's code, or 1 when the question cannot be asked or the window
// cannot be made. The fade-out's end exits from inside the loop (endShow).
int showMain();

// Handles every waiting message, then draws a frame and swaps, until the
// quit message; then destroys the window and returns its code.
int runMessageLoop();

}  // namespace app
