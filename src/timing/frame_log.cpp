#include "timing/frame_log.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <iostream>

namespace {

// Samples in the logged stretch: trunc(seconds * 10), none for a negative or
// absurd length.
int32_t frameLogCount(double seconds) {
  const double n = std::trunc(seconds * 10.0);
  return n > 0.0 && n < 2.0e9 ? static_cast<int32_t>(n) : 0;
}

}  // namespace

void openFrameLog(FrameLog& log, const char* fileName, double seconds) {
  log.file.open(fileName, std::ios::out | std::ios::trunc);
  if (!log.file.is_open())
    std::cerr << "zentrova: cannot open the frame-time log \"" << fileName
              << "\": " << std::strerror(errno) << "; it will not be written\n";
  log.seconds = seconds;
  const int32_t n = frameLogCount(seconds);
  log.samples = std::make_unique<FrameSample[]>(static_cast<size_t>(n));
  for (int32_t j = 0; j < n; ++j) log.samples[j] = FrameSample{j * 0.1, 0.0, 0};
}

void recordFrame(FrameLog& log, double value, double demoTime, int32_t tag) {
  // Truncation toward zero, as the slots are defined: a time in (-0.1, 0)
  // still lands in slot 0.
  const double slot = std::trunc(demoTime * 10.0);
  if (!log.samples || !(slot >= 0.0) || slot >= frameLogCount(log.seconds)) return;
  log.samples[static_cast<size_t>(slot)] = FrameSample{demoTime, value, tag};
}

void writeFrameLog(FrameLog& log) {
  const int32_t n = log.samples ? frameLogCount(log.seconds) : 0;
  log.file << n << std::endl;
  FrameSample* s = log.samples.get();
  // In place, in increasing order: the left neighbours are already smoothed.
  for (int32_t i = 3; i <= n - 4; ++i) {
    const double right = 10.0 * s[i].value + 6.0 * s[i + 1].value + 3.0 * s[i + 2].value + 2.0 * s[i + 3].value;
    const double left = 10.0 * s[i].value + 6.0 * s[i - 1].value + 3.0 * s[i - 2].value + 2.0 * s[i - 3].value;
    s[i].value = (right + left) * (1.0 / 21.0) * 0.5;
  }
  for (int32_t j = 0; j < n; ++j) {
    log.file << s[j].time << std::endl;
    log.file << s[j].value << std::endl;
    log.file << s[j].tag << std::endl;
  }
  log.file.close();
  log.samples.reset();
}
