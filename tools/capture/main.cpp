// zentrova-capture: the show, frame-exact, to PNG files and/or a video.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "capture/capture.h"
#include "capture/child_process.h"
#include "cli/command_line.h"
#include "cli/version.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  capture::CaptureSettings settings;
  std::string error;
  if (!capture::parseCaptureOptions(args, settings.options, error)) {
    std::cerr << cli::usageErrorText("zentrova-capture", error);
    return 2;
  }
  if (settings.options.help) {
    std::cout << capture::captureUsage();
    return 0;
  }
  if (settings.options.version) {
    std::cout << cli::versionText("zentrova-capture", ZENTROVA_VERSION);
    return 0;
  }
  capture::installSignalHandling();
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
