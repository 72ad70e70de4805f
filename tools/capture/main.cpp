// zentrova-capture: the show, frame-exact, to PNG files and/or a video.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "capture/capture.h"
#include "capture/host.h"
#include "cli/program.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  capture::CaptureSettings settings;
  std::string error;
  if (!capture::parseCaptureOptions(args, settings.options, error)) {
    return cli::usageError("zentrova-capture", error);
  }
  // Help and version return before signal handling or the console mode is touched.
  if (settings.options.help) {
    std::cout << capture::captureUsage();
    return 0;
  }
  if (settings.options.version) return cli::printVersion("zentrova-capture");
  // Installed before the capture begins, so an early interrupt already sets the flag instead of
  // ending the process.
  capture::installSignalHandling();
  // On Windows this call also switches the console to control sequences, so it has to precede any
  // progress output.
  settings.progressBar = capture::stderrIsTerminal();
  settings.keepContext = true;  // the process ends right after
  capture::CaptureReport report;
  if (!capture::runCapture(settings, report, error)) {
    std::cerr << "zentrova-capture: " << error << "\n";
    return 1;
  }
  std::cerr << capture::summaryLine(settings, report) << "\n";
  return 0;
}
