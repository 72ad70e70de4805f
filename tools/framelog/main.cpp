// zentrova-framelog: the player's frame-time log as a PNG chart.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "framelog/chart.h"
#include "framelog/frame_log_file.h"

namespace {

const char* const kUsage =
    "Usage: zentrova-framelog [OPTIONS] LOG\n"
    "\n"
    "Draws the player's frame-time log (the file it writes at exit when the\n"
    "frame log is on) as a PNG chart: frames per second over demo time, the\n"
    "60 Hz line and the show's sections marked. Prints one line that sums the\n"
    "run up. Needs gnuplot (Debian package gnuplot-nox).\n"
    "\n"
    "Options:\n"
    "  -o, --output FILE  the chart (default: LOG with .png in place of .log)\n"
    "  --size WxH         the chart's size in pixels (default 1000x500)\n"
    "  -h, --help         show this text\n"
    "  --version          show the version\n"
    "\n"
    "Exit status: 0 when the chart is written, 1 when the log cannot be read\n"
    "or the chart not drawn, 2 for a usage error.\n";

std::string defaultOutput(const std::string& log) {
  const size_t slash = log.rfind('/');
  const std::string base = slash == std::string::npos ? log : log.substr(slash + 1);
  if (base.size() > 4 && base.compare(base.size() - 4, 4, ".log") == 0) return log.substr(0, log.size() - 4) + ".png";
  return log + ".png";
}

// "run of 76.9 s: 769 slots, 59.8 frames per second on average, lowest 41.2 at 40.3 s"
std::string summary(const std::vector<framelog::Sample>& samples) {
  const size_t count = framelog::recordedCount(samples);
  if (count == 0) return "no frame recorded";
  double sum = 0.0;
  size_t lowest = 0;
  for (size_t j = 0; j < count; ++j) {
    sum += samples[j].value;
    if (samples[j].value < samples[lowest].value) lowest = j;
  }
  char text[200];
  std::snprintf(text, sizeof text,
                "%zu slots of 0.1 s up to demo time %.1f s: %.1f frames per second on average, lowest %.1f at "
                "%.1f s",
                count, samples[count - 1].time, sum / static_cast<double>(count), samples[lowest].value,
                samples[lowest].time);
  return text;
}

int usageError(const std::string& message) {
  std::cerr << "zentrova-framelog: " << message << "\nTry 'zentrova-framelog --help'.\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string log, output;
  framelog::ChartSize size;
  (void)size;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (arg == "-o" || arg == "--output") {
      if (i + 1 >= argc) return usageError(arg + " needs a file name");
      output = argv[++i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      return usageError("unknown option '" + arg + "'");
    } else if (!log.empty()) {
      return usageError("more than one log given");
    } else {
      log = arg;
    }
  }
  if (log.empty()) return usageError("no log given");
  if (output.empty()) output = defaultOutput(log);

  // A gnuplot that goes away early is reported through the failed write.
  std::signal(SIGPIPE, SIG_IGN);
  std::vector<framelog::Sample> samples;
  std::string error;
  if (!framelog::readFrameLog(log, samples, error)) {
    std::cerr << "zentrova-framelog: " << error << "\n";
    return 1;
  }
  const std::vector<framelog::Sample> shown(samples.begin(),
                                            samples.begin() + static_cast<long>(framelog::recordedCount(samples)));
  if (!framelog::drawChart(shown, size, output, error)) {
    std::cerr << "zentrova-framelog: " << error << "\n";
    return 1;
  }
  std::cout << log << ": " << summary(samples) << "; chart in " << output << "\n";
  return 0;
}
