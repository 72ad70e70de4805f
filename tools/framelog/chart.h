#pragma once
// The frame-time log as a PNG chart, drawn by Debian's gnuplot: frames per
// second over demo time, the 60 Hz line and the show's sections marked.
//
// gnuplot is started with an argument vector (never a shell) and gets its
// whole script, data included, on standard input; the PNG comes back on its
// standard output into a temporary file that replaces the output when done.
// No file name or other user text ever enters the script, which is a
// language of its own that can run commands.
#include <string>
#include <vector>

#include "framelog/frame_log_file.h"

namespace framelog {

// A moment of the show to mark: its demo time and a short label.
struct Marker {
  double demoTime;
  const char* label;
};

// The show's sections in demo time: where the pictures change.
std::vector<Marker> showSections();

struct ChartSize {
  int width = 1000;
  int height = 500;
};

// The gnuplot script for the samples (all of them are plotted).
std::string chartScript(const std::vector<Sample>& samples, const std::vector<Marker>& markers, ChartSize size);

// The message for a missing gnuplot, naming the package to install.
std::string gnuplotMissingMessage();

// Draws the chart into `pngPath`. Returns false with `error` naming the
// file or program and the reason; nothing is left at pngPath then.
bool drawChart(const std::vector<Sample>& samples, ChartSize size, const std::string& pngPath, std::string& error);

}  // namespace framelog
