// The frame-time log: frame rates kept in 0.1 s slots of demo time and
// written as plain text, one number per line, when the window is torn down.
#include <cerrno>
#include <cmath>
#include <cstring>
#include <iostream>

#include "scene/engine.h"

namespace {

// Samples in the logged stretch: trunc(seconds * 10), none for a negative or
// absurd length.
int32_t frameLogCount(double seconds) {
  const double n = std::trunc(seconds * 10.0);
  return n > 0.0 && n < 2.0e9 ? static_cast<int32_t>(n) : 0;
}

}  // namespace

void Engine::openFrameLog(const char* fileName, double seconds) {
  frameLog.open(fileName, std::ios::out | std::ios::trunc);
  if (!frameLog.is_open())
    std::cerr << "zentrova: cannot open the frame-time log \"" << fileName
              << "\": " << std::strerror(errno) << "; it will not be written\n";
  frameLogSeconds = seconds;
  const int32_t n = frameLogCount(seconds);
  frameSamples = std::make_unique<FrameSample[]>(static_cast<size_t>(n));
  for (int32_t j = 0; j < n; ++j) frameSamples[j] = FrameSample{j * 0.1, 0.0, 0};
}

void Engine::recordFrame(double value, double demoTime, int32_t tag) {
  // Truncation toward zero, as the slots are defined: a time in (-0.1, 0)
  // still lands in slot 0.
  const double slot = std::trunc(demoTime * 10.0);
  if (!frameSamples || !(slot >= 0.0) || slot >= frameLogCount(frameLogSeconds)) return;
  frameSamples[static_cast<size_t>(slot)] = FrameSample{demoTime, value, tag};
}

void Engine::writeFrameLog() {
  const int32_t n = frameSamples ? frameLogCount(frameLogSeconds) : 0;
  frameLog << n << std::endl;
  FrameSample* s = frameSamples.get();
  // In place, in increasing order: the left neighbours are already smoothed.
  for (int32_t i = 3; i <= n - 4; ++i) {
    const double right = 10.0 * s[i].value + 6.0 * s[i + 1].value + 3.0 * s[i + 2].value + 2.0 * s[i + 3].value;
    const double left = 10.0 * s[i].value + 6.0 * s[i - 1].value + 3.0 * s[i - 2].value + 2.0 * s[i - 3].value;
    s[i].value = (right + left) * (1.0 / 21.0) * 0.5;
  }
  for (int32_t j = 0; j < n; ++j) {
    frameLog << s[j].time << std::endl;
    frameLog << s[j].value << std::endl;
    frameLog << s[j].tag << std::endl;
  }
  frameLog.close();
  frameSamples.reset();
}
