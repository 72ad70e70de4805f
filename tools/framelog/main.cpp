// zentrova-framelog: the player's frame-time log as a PNG chart.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/program.h"
#include "framelog/chart.h"
#include "framelog/frame_log_file.h"

namespace {

// Chart sides in pixels: enough room for the labels, small enough for gnuplot.
constexpr int kMinSide = 200;
constexpr int kMaxSide = 8000;

// The side limits, the default size and the exit statuses are spelled out here as text, so they
// have to change together with kMinSide, kMaxSide, ChartSize and the returns in main.
const char* const kUsage =
    "Usage: zentrova-framelog [OPTIONS] LOG\n"
    "\n"
    "Draws the player's frame-time log (the file it writes at exit when the\n"
    "frame log is on) as a PNG chart: frames per second over demo time, the\n"
    "60 Hz line and the show's sections marked; the slots of 0.1 s in which no\n"
    "frame landed are left out. Prints one line that sums the run up. Needs\n"
    "gnuplot (Debian package gnuplot-nox).\n"
    "\n"
    "Options:\n"
    "  -o, --output FILE  the chart (default: LOG with .png in place of .log)\n"
    "  --size WxH         the chart's size in pixels, 200 to 8000 each (default\n"
    "                     1000x500)\n"
    "  -h, --help         show this text\n"
    "  -V, --version      show the version\n"
    "\n"
    "Exit status: 0 when the chart is written, 1 when the log cannot be read\n"
    "or the chart not drawn, 2 for a usage error.\n";

// Only the part after the last slash is tested, and it must be longer than the suffix:
// "runs/a.log" gives "runs/a.png", but "runs/.log" gives "runs/.log.png".
std::string defaultOutput(const std::string& log) {
  const size_t slash = log.rfind('/');
  const std::string base = slash == std::string::npos ? log : log.substr(slash + 1);
  if (base.size() > 4 && base.compare(base.size() - 4, 4, ".log") == 0) return log.substr(0, log.size() - 4) + ".png";
  return log + ".png";
}

// "769 slots with a frame, up to demo time 76.9 s: 59.8 frames per second on
// average, lowest 41.2 at 40.3 s"
std::string summary(const std::vector<framelog::Sample>& recorded) {
  // This return also protects the division and the back() call below, which need at least one
  // sample.
  if (recorded.empty()) return "no frame recorded";
  double sum = 0.0;
  size_t lowest = 0;
  for (size_t j = 0; j < recorded.size(); ++j) {
    sum += recorded[j].value;
    // The strict comparison keeps the earliest of several equally low slots.
    if (recorded[j].value < recorded[lowest].value) lowest = j;
  }
  // The average is taken over slots, not weighted by frames: slots of 60 and 30 give 45.0.
  char text[200];
  std::snprintf(text, sizeof text,
                "%zu slots with a frame, up to demo time %.1f s: %.1f frames per second on average, lowest %.1f "
                "at %.1f s",
                recorded.size(), recorded.back().time, sum / static_cast<double>(recorded.size()),
                recorded[lowest].value, recorded[lowest].time);
  return text;
}

int usageError(const std::string& message) { return cli::usageError("zentrova-framelog", message); }

}  // namespace

int main(int argc, char** argv) {
  cli::ParsedArgs args;
  int status = 0;
  if (!cli::beginProgram({"zentrova-framelog", kUsage}, argc, argv,
                         {{"output", cli::Value::Required, 'o'}, {"size", cli::Value::Required}}, args,
                         status))
    return status;
  framelog::ChartSize size;
  // Without the option, `size` keeps the defaults of ChartSize.
  if (const std::string* text = args.value("size")) {
    if (!cli::parseSize(*text, kMinSide, kMinSide, kMaxSide, size.width, size.height))
      return usageError("--size: expected WIDTHxHEIGHT with sides from 200 to 8000, got '" + *text + "'");
  }
  std::string output;
  if (const std::string* name = args.value("output")) {
    // An empty `output` later stands for "not given", so an explicitly empty name must be refused
    // here or the default would silently replace it.
    if (name->empty()) return usageError("--output: the file name is empty");
    output = *name;
  }
  if (args.operands.size() > 1) return usageError("more than one log given");
  // A missing operand and an empty one both end up as an empty string, so one check covers them.
  const std::string log = args.operands.empty() ? std::string() : args.operands.front();
  if (log.empty()) return usageError("no log given");
  // This has to wait until the log's name is known to be present.
  if (output.empty()) output = defaultOutput(log);

  // A gnuplot that goes away early is reported through the failed write.
  std::signal(SIGPIPE, SIG_IGN);
  std::vector<framelog::Sample> samples;
  std::string error;
  if (!framelog::readFrameLog(log, samples, error)) {
    std::cerr << "zentrova-framelog: " << error << "\n";
    return 1;
  }
  // The chart and the summary share this filtered list, so empty slots neither pull the curve down
  // nor lower the average. If no slot has a frame, the chart is still drawn with its axes and
  // markers, and the summary says so.
  const std::vector<framelog::Sample> recorded = framelog::recordedSamples(samples);
  if (!framelog::drawChart(recorded, size, output, error)) {
    std::cerr << "zentrova-framelog: " << error << "\n";
    return 1;
  }
  // Reached only once the chart is in place, so this line on standard output goes with exit status
  // 0.
  std::cout << log << ": " << summary(recorded) << "; chart in " << output << "\n";
  return 0;
}
