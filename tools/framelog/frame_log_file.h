#pragma once
// Reading the player's frame-time log: the sample count n on the first
// line, then three lines per sample (demo time, frames per second, tag), one
// number a line, with LF or CR LF line ends.
#include <cstdint>
#include <string>
#include <vector>

namespace framelog {

struct Sample {
  double time = 0.0;   // demo time of the slot's last frame, or the slot's start
  double value = 0.0;  // frames per second (smoothed), 0 when no frame landed
  int64_t tag = 0;
};

// Limits that keep a damaged or foreign file from costing unbounded memory:
// a log of a whole day has under a million 0.1-second slots.
constexpr int64_t kMaxSamples = 1000000;
constexpr uint64_t kMaxFileBytes = 64u << 20;

// Reads `path`. Returns false with `error` naming the file, the line and
// what is wrong there.
bool readFrameLog(const std::string& path, std::vector<Sample>& samples, std::string& error);

// Whether a frame was recorded in slot j: such a slot holds the frame's
// demo time, an empty one its own start j x 0.1 (equal within the log's six
// significant digits). Values alone cannot tell: the log's smoothing spreads
// every value into the empty slots around it, down to 1e-308.
bool slotHasFrame(const Sample& sample, size_t j);

// The slots in which a frame was recorded, in order: what the run showed.
std::vector<Sample> recordedSamples(const std::vector<Sample>& samples);

}  // namespace framelog
