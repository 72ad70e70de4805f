#include "timing/frame_log.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <vector>

namespace {

// Samples in the logged stretch: trunc(seconds * 10), none for a negative or
// absurd length.
int32_t frameLogCount(double seconds) {
  const double n = std::trunc(seconds * 10.0);
  return n > 0.0 && n < 2.0e9 ? static_cast<int32_t>(n) : 0;
}

// Appends a number as a default-formatted stream writes it (%g: six
// significant digits) and a line end.
void appendLine(std::string& text, double number) {
  char line[40];
  const int length = std::snprintf(line, sizeof line, "%g\n", number);
  if (length > 0) text.append(line, static_cast<size_t>(length));
}

void appendLine(std::string& text, int32_t number) { text += std::to_string(number) + "\n"; }

// Writes `text` as the whole of an open stream; false with errno's reason.
bool writeWhole(std::ofstream& out, const std::string& text, std::string& why) {
  errno = 0;
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  if (!out.fail()) return true;
  why = errno != 0 ? std::strerror(errno) : "the write failed";
  return false;
}

// Replaces the regular file's contents with `text`. The text goes to
// "<path>.part" first and is renamed over the log, so a process killed in
// the middle, or a full disk, leaves the last whole copy, never a short one.
// Only where the folder takes no new file is the log rewritten in place.
// False with the reason.
bool replaceContents(const std::string& path, const std::string& text, std::string& why) {
  const std::filesystem::path target = std::filesystem::u8path(path);
  std::filesystem::path part = target;
  part += ".part";
  std::ofstream partFile(part, std::ios::out | std::ios::trunc);
  if (partFile.is_open()) {
    std::error_code failed;
    if (writeWhole(partFile, text, why)) {
      std::filesystem::rename(part, target, failed);
      if (!failed) return true;
      why = failed.message();
    }
    std::filesystem::remove(part, failed);
    return false;
  }
  std::ofstream inPlace(target, std::ios::out | std::ios::trunc);
  if (inPlace.is_open()) return writeWhole(inPlace, text, why);
  why = std::strerror(errno);
  return false;
}

void saveNow(FrameLog& log) {
  log.lastSaved = std::chrono::steady_clock::now();
  log.changed = false;
  std::string why;
  if (replaceContents(log.path, frameLogText(log), why)) return;
  if (log.writeFailureTold) return;
  log.writeFailureTold = true;
  std::cerr << "zentrova: cannot write the frame-time log \"" << log.path << "\": " << why
            << "; it is tried again as the show goes on\n";
}

}  // namespace

void openFrameLog(FrameLog& log, const char* fileName, double seconds) {
  log.path = fileName;
  log.file.open(std::filesystem::u8path(log.path), std::ios::out | std::ios::trunc);
  log.unwritable = !log.file.is_open();
  if (log.unwritable) {
    std::cerr << "zentrova: cannot open the frame-time log \"" << fileName
              << "\": " << std::strerror(errno) << "; it will not be written\n";
  } else {
    std::error_code ignored;
    log.regularFile = std::filesystem::is_regular_file(std::filesystem::u8path(log.path), ignored);
    if (log.regularFile) log.file.close();
  }
  log.lastSaved = std::chrono::steady_clock::now();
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
  log.changed = true;
}

void saveFrameLogIfDue(FrameLog& log) {
  if (!log.samples || !log.regularFile || log.unwritable || !log.changed) return;
  if (std::chrono::steady_clock::now() - log.lastSaved < std::chrono::seconds(1)) return;
  saveNow(log);
}

std::string frameLogText(const FrameLog& log) {
  const int32_t n = log.samples ? frameLogCount(log.seconds) : 0;
  std::vector<double> v(static_cast<size_t>(n));
  for (int32_t j = 0; j < n; ++j) v[j] = log.samples[j].value;
  // In increasing order: the left neighbours are already smoothed.
  for (int32_t i = 3; i <= n - 4; ++i) {
    const double right = 10.0 * v[i] + 6.0 * v[i + 1] + 3.0 * v[i + 2] + 2.0 * v[i + 3];
    const double left = 10.0 * v[i] + 6.0 * v[i - 1] + 3.0 * v[i - 2] + 2.0 * v[i - 3];
    v[i] = (right + left) * (1.0 / 21.0) * 0.5;
  }
  std::string text;
  text.reserve(static_cast<size_t>(n) * 24 + 16);
  appendLine(text, n);
  for (int32_t j = 0; j < n; ++j) {
    appendLine(text, log.samples[j].time);
    appendLine(text, v[j]);
    appendLine(text, log.samples[j].tag);
  }
  return text;
}

void writeFrameLog(FrameLog& log) {
  if (!log.samples) return;
  if (!log.unwritable) {
    if (log.regularFile) {
      saveNow(log);
    } else {
      log.file << frameLogText(log);
      log.file.close();
    }
  }
  log.samples.reset();
}
