/*
 * Reads a whole log into memory, parses it strictly line by line and picks out the slots that hold
 * a frame. readFrameLog checks the size while reading, then the count, then each sample's three
 * lines, and stops at the first mismatch; `samples` may then hold those parsed so far.
 * recordedSamples compares each sample with its index, so it needs the full list from
 * readFrameLog, not one already filtered.
 */
#include "framelog/frame_log_file.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace framelog {

namespace {

// Walks the text a line at a time, counting lines for the messages.
struct Lines {
  // Only a reference, so the text must outlive the walker and stay unchanged.
  const std::string& text;
  size_t at = 0;
  int64_t number = 0;
  bool next(std::string& line) {
    if (at >= text.size()) return false;
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    line.assign(text, at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Stepping past the newline means "a\n" yields one line, not a second empty one. Without a
    // final newline `at` ends beyond the size, which the first check of the next call also
    // accepts.
    at = end + 1;
    ++number;
    return true;
  }
};

bool parseNumber(const std::string& text, double& value) {
  // strtod would skip leading white space, so it is refused here; trailing characters are caught
  // by the test on *end.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  errno = 0;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  // The log's smoothing leaves tiny values (1.7e-308) beside empty slots:
  // strtod reports their underflow, but they are numbers all the same.
  const bool underflow = errno == ERANGE && std::fabs(value) < 1.0;
  // An overflow also sets ERANGE but returns a huge value, so it fails the underflow test.
  // isfinite turns away "nan" and "inf", which strtod accepts.
  return (errno == 0 || underflow) && *end == '\0' && std::isfinite(value);
}

bool parseWhole(const std::string& text, int64_t& value) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  errno = 0;
  char* end = nullptr;
  const long long parsed = std::strtoll(text.c_str(), &end, 10);
  value = parsed;
  return errno == 0 && *end == '\0';
}

}  // namespace

bool readFrameLog(const std::string& path, std::vector<Sample>& samples, std::string& error) {
  samples.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot open: " + std::strerror(errno);
    return false;
  }
  std::string text;
  char buffer[65536];
  // The last, shorter block makes read fail, yet gcount still reports its bytes; without that
  // second test the file's tail would be lost.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes) {
      error = path + ": larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB, not a frame-time log";
      return false;
    }
  }
  if (in.bad()) {
    error = path + ": cannot read: " + std::strerror(errno);
    return false;
  }
  Lines lines{text};
  std::string line;
  auto where = [&] { return path + ":" + std::to_string(lines.number) + ": "; };
  int64_t count = 0;
  if (!lines.next(line)) {
    error = path + ": empty, not a frame-time log";
    return false;
  }
  // The count is bounded before reserve, so a damaged first line cannot ask for a huge allocation.
  if (!parseWhole(line, count) || count < 0 || count > kMaxSamples) {
    error = where() + "expected the sample count (0 to " + std::to_string(kMaxSamples) + "), got '" + line + "'";
    return false;
  }
  samples.reserve(static_cast<size_t>(count));
  for (int64_t j = 0; j < count; ++j) {
    Sample sample;
    const char* parts[] = {"time", "frames per second", "tag"};
    for (int part = 0; part < 3; ++part) {
      if (!lines.next(line)) {
        error = path + ": ends after " + std::to_string(j) + " of " + std::to_string(count) + " samples";
        return false;
      }
      const bool ok = part == 2 ? parseWhole(line, sample.tag)
                                : parseNumber(line, part == 0 ? sample.time : sample.value);
      if (!ok) {
        error = where() + "expected the " + parts[part] + " of sample " + std::to_string(j) + ", got '" +
                line.substr(0, 40) + "'";
        return false;
      }
    }
    samples.push_back(sample);
  }
  // Blank lines after the last sample are allowed; anything else means the count and the content
  // disagree.
  while (lines.next(line)) {
    if (!line.empty()) {
      error = where() + "more lines than the " + std::to_string(count) + " samples announced";
      return false;
    }
  }
  return true;
}

bool slotHasFrame(const Sample& sample, size_t j) {
  const double start = static_cast<double>(j) * 0.1;
  // The tolerance grows with the time. Slot 403 starts at 40.3 and allows about 0.00004, so a time
  // of 40.3 means empty and 40.3012 means a frame.
  return std::fabs(sample.time - start) > 1e-6 * std::max(1.0, start);
}

std::vector<Sample> recordedSamples(const std::vector<Sample>& samples) {
  std::vector<Sample> recorded;
  for (size_t j = 0; j < samples.size(); ++j)
    if (slotHasFrame(samples[j], j)) recorded.push_back(samples[j]);
  return recorded;
}

}  // namespace framelog
