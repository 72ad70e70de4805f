#pragma once
// What a capture tells the user on stderr while it runs: a progress bar
// redrawn in place when stderr is a terminal; nothing while running
// otherwise. It has two phases: stepping through the frames before the
// first one written (fast, nothing is read back), then writing. Each phase
// has its own bar, count, rate and time left, so a capture of the show's
// last seconds does not claim to be nearly done while its real work starts.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace capture {

struct Progress {
  bool terminal = false;
  std::FILE* out = stderr;
  int64_t firstFrame = 1;  // the first frame written
  int64_t lastFrame = 1;   // the last frame written
  std::chrono::steady_clock::time_point phaseStart;  // of the phase under way
  std::chrono::steady_clock::time_point lastDrawn;
  bool drawn = false;
};

// Frames firstFrame .. lastFrame are to be written; the ones before are
// stepped.
void startProgress(Progress& progress, bool terminal, int64_t firstFrame, int64_t lastFrame);

// After frame `frame` (1-based) was drawn; redraws at most ten times a
// second, and always when `force` is set.
void updateProgress(Progress& progress, int64_t frame, bool force = false);

// Ends the bar's line, if one was drawn.
void endProgress(Progress& progress);

// The bar's text after frame `frame`, `phaseSeconds` into its phase (no
// carriage return): for tests.
std::string progressLine(int64_t frame, int64_t firstFrame, int64_t lastFrame, double phaseSeconds);

// "1:02:03" or "2:03" for whole seconds.
std::string clockText(double seconds);

}  // namespace capture
