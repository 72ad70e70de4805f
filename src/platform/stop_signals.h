#pragma once
// Stop requests from outside the window: Ctrl+C in the terminal (SIGINT),
// SIGTERM, and the terminal hanging up (SIGHUP, POSIX only). While caught,
// each only records its number for the frame loop to read between frames,
// so the show can close its sound and write what it recorded before it ends;
// nothing else runs in the handler. Released, each has its default effect
// again (the program ends at once): a message box, which waits for the
// viewer, is shown only then.
namespace platform {

// Installs the handlers; the recorded request is cleared.
void catchStopSignals();

// Restores the default effect of the three signals. A request that came in
// while they were caught stays readable.
void releaseStopSignals();

// The number of the last stop signal that came in while caught, or 0.
int stopSignal();

}  // namespace platform
