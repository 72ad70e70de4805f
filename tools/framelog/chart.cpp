/*
 * Builds a gnuplot script from samples and section markers and runs gnuplot on it to get a PNG.
 * drawChart starts the program with its output going to a temporary file, pipes in what
 * chartScript returns, waits for the exit status and only then puts the file in place of the
 * target. Each earlier failure returns with keep unset, so the TempFile destructor clears the
 * partial picture away.
 */
#include "framelog/chart.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "show/show_end.h"
#include "scene/scene_clock.h"
#include "capture/host.h"
#include "capture/temp_file.h"

namespace framelog {

namespace {

// Six significant digits without trailing zeros: 70.0 becomes "70" and 0.1234567 becomes
// "0.123457".
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

}  // namespace

std::vector<Marker> showSections() {
  // The choreography's moments are in scene time; the clock that slows the
  // scene from 35 on places them in demo time.
  const struct {
    double sceneTime;
    const char* label;
  } scene[] = {
      {13.0, "ribbons grow"}, {30.0, "water"},      {39.9, "red flash"},  {42.0, "black"},
      {52.0, "white"},        {58.0, "picture 1"},  {62.0, "picture 2"},  {67.0, "picture 3, iris closes"},
  };
  std::vector<Marker> markers;
  for (const auto& s : scene) markers.push_back({demoTimeAtScene(s.sceneTime), s.label});
  // This one goes in without demoTimeAtScene, as it counts as demo time already.
  markers.push_back({show::kShowEnd, "fade-out"});
  return markers;
}

std::string chartScript(const std::vector<Sample>& samples, const std::vector<Marker>& markers, ChartSize size) {
  // These floors give valid axis ranges even without samples and keep the 60 Hz line inside the
  // plot. A peak of 100 raises the top to 110.
  double lastTime = 10.0, highest = 70.0;
  for (const Sample& s : samples) {
    lastTime = std::max(lastTime, s.time);
    highest = std::max(highest, s.value * 1.1);
  }
  for (const Marker& m : markers) lastTime = std::max(lastTime, m.demoTime + 1.0);
  std::string script;
  script += "set terminal pngcairo size " + std::to_string(size.width) + "," + std::to_string(size.height) +
            " font 'DejaVu Sans,10'\n";
  script +=
      "set label 'Frame rate over the show (frame-time log)' at screen 0.5, screen 0.96 center\n"
      "set xlabel 'demo time (s)'\n"
      "set ylabel 'frames per second'\n"
      "set grid ytics\n"
      "set key below\n";
  script += "set xrange [0:" + number(lastTime) + "]\n";
  script += "set yrange [0:" + number(highest) + "]\n";
  // The sections: dashed lines across the plot, named above it on the
  // second x axis, where no label can hide the curve.
  std::string tics;
  // Each marker yields an arrow and an entry in the tic list, which grows like 'ribbons grow' 13,
  // 'water' 30 with a comma before all but the first.
  for (const Marker& m : markers) {
    script += "set arrow from " + number(m.demoTime) + ", graph 0 to " + number(m.demoTime) +
              ", graph 1 nohead dashtype 2 linecolor rgb '#999999'\n";
    // Labels come from this program's own table, never from the user.
    tics += std::string(tics.empty() ? "" : ", ") + "'" + m.label + "' " + number(m.demoTime);
  }
  // Linking x2 to x gives both axes the same range, so each name stands over its dashed line.
  script += "set link x2\nset x2tics (" + tics + ") rotate by 35 left font ',8' textcolor rgb '#555555'\n";
  script += "set tmargin 8\n";
  // The samples travel inside the script as a named data block, which has to be complete before
  // the plot command refers to it.
  script += "$fps << EOD\n";
  for (const Sample& s : samples) script += number(s.time) + " " + number(s.value) + "\n";
  script += "EOD\n";
  script +=
      "plot $fps using 1:2 with lines linewidth 1.5 linecolor rgb '#1f5fa8' title 'frames per second', \\\n"
      "     60 with lines dashtype 3 linewidth 1.5 linecolor rgb '#c8102e' title '60 Hz'\n";
  return script;
}

std::string gnuplotMissingMessage() {
  return "drawing the chart needs the program gnuplot, which is not on PATH; " +
         capture::installHint("gnuplot", "gnuplot-nox");
}

bool drawChart(const std::vector<Sample>& samples, ChartSize size, const std::string& pngPath, std::string& error) {
  const std::string gnuplot = capture::findProgram("gnuplot");
  if (gnuplot.empty()) {
    error = gnuplotMissingMessage();
    return false;
  }
  capture::TempFile output;
  if (!capture::makeTempFile(pngPath, "part", capture::newFileMode(), output, error)) return false;
  capture::ChildProcess child;
  if (!capture::startChild(gnuplot, {"gnuplot"}, true, child, error, output.path)) return false;
  const std::string script = chartScript(samples, showSections(), size);
  std::string why;
  const bool sent = capture::writeToChild(child, script.data(), script.size(), why);
  // The child is finished even when sending failed, so that it is waited for in either case; the
  // message then prefers the write error to the exit status.
  const int status = capture::finishChild(child);
  if (!sent || status != 0) {
    error = "gnuplot failed to draw the chart (" + (sent ? "exit status " + std::to_string(status) : why) + ")";
    return false;
  }
  if (!capture::replaceFile(output.path, pngPath)) {
    error = pngPath + ": cannot write: " + std::strerror(errno);
    return false;
  }
  // The file now belongs to the output name, so the destructor must not remove anything.
  output.keep = true;
  return true;
}

}  // namespace framelog
