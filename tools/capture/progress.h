#pragma once
// What a capture tells the user on stderr while it runs: a progress bar
// (frame, percent, frames per second, time left) redrawn in place when stderr
// is a terminal; nothing while running otherwise.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

namespace capture {

struct Progress {
  bool terminal = false;
  std::FILE* out = stderr;
  int64_t totalFrames = 0;  // frames to step, an estimate when the end is the show's
  std::chrono::steady_clock::time_point start;
  std::chrono::steady_clock::time_point lastDrawn;
  bool drawn = false;
};

void startProgress(Progress& progress, bool terminal, int64_t totalFrames);

// After frame `frame` (1-based) of totalFrames; redraws at most ten times a
// second, and always when `force` is set.
void updateProgress(Progress& progress, int64_t frame, bool force = false);

// Ends the bar's line, if one was drawn.
void endProgress(Progress& progress);

// The bar's text for the given state (no carriage return): for tests.
std::string progressLine(int64_t frame, int64_t totalFrames, double elapsedSeconds);

// "1:02:03" or "2:03" for whole seconds.
std::string clockText(double seconds);

}  // namespace capture
