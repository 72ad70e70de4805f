#pragma once
// The frame-time log: frame rates kept in 0.1 s slots of demo time and
// written as plain text, one number per line, when the window is torn down.
#include <cstdint>
#include <fstream>
#include <memory>

// One 0.1 s slot of the frame-time log. Fields in this order.
struct FrameSample {
  double time = 0.0;   // demo time of the last frame recorded in the slot, or the slot's start
  double value = 0.0;  // recorded value (frames per second), 0 if no frame was recorded
  int32_t tag = 0;     // tag passed with the sample (always 0 in the show)
};

// The log's file and its slots. The slot count is trunc(seconds * 10),
// computed from `seconds` wherever it is needed; no slots before opening.
struct FrameLog {
  std::ofstream file;
  std::unique_ptr<FrameSample[]> samples;
  double seconds = 0.0;
};

// Opens (creates or truncates) `fileName` for writing and makes one slot per
// 0.1 s of `seconds`, slot j starting at j * 0.1 with value 0 and tag 0. A
// file that cannot be opened is reported once on stderr; the slots are still
// kept and every later write to the file is dropped.
void openFrameLog(FrameLog& log, const char* fileName, double seconds);

// Stores the frame in slot trunc(demoTime * 10), replacing what the slot held,
// so each slot ends up with the last frame of its tenth of a second. A time
// outside the logged stretch (or NaN) is ignored. No allocation.
void recordFrame(FrameLog& log, double value, double demoTime, int32_t tag);

// Writes the slot count, smooths the values in place (each value from slot 3
// to n - 4 with weights 10, 6, 3, 2 on both sides, its left neighbours
// already smoothed), writes time, value and tag of every slot one per line,
// then closes the file and frees the slots. Before any open it writes "0" to
// the unopened file, which drops it.
void writeFrameLog(FrameLog& log);
