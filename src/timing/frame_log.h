#pragma once
// The frame-time log: frame rates kept in 0.1 s slots of demo time and
// written as plain text, one number per line. The file is kept up to date as
// the show goes (saveFrameLogIfDue, at most a second behind) and written a
// last time when the show stops, so whatever way the show ends, what it
// recorded is in the file.
#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

// One 0.1 s slot of the frame-time log. Fields in this order.
struct FrameSample {
  double time = 0.0;   // demo time of the last frame recorded in the slot, or the slot's start
  double value = 0.0;  // recorded value (frames per second), 0 if no frame was recorded
  int32_t tag = 0;     // tag passed with the sample (always 0 in the show)
};

// The log's file and its slots. The slot count is trunc(seconds * 10),
// computed from `seconds` wherever it is needed; no slots before opening.
struct FrameLog {
  std::string path;
  // Open only for a file that is not a regular one (a pipe, a terminal,
  // /dev/null): that gets the log once, at the end. A regular file is
  // written whole each time instead, from `path`.
  std::ofstream file;
  bool regularFile = false;
  bool unwritable = false;     // the open failed: nothing is written
  bool writeFailureTold = false;
  bool changed = false;        // a frame was recorded since the file was last written
  std::chrono::steady_clock::time_point lastSaved;
  std::unique_ptr<FrameSample[]> samples;
  double seconds = 0.0;
};

// Opens (creates or truncates) `fileName` for writing and makes one slot per
// 0.1 s of `seconds`, slot j starting at j * 0.1 with value 0 and tag 0. A
// file that cannot be opened is reported once on stderr; the slots are still
// kept and nothing is ever written.
void openFrameLog(FrameLog& log, const char* fileName, double seconds);

// Stores the frame in slot trunc(demoTime * 10), replacing what the slot held,
// so each slot ends up with the last frame of its tenth of a second. A time
// outside the logged stretch (or NaN) is ignored. No allocation.
void recordFrame(FrameLog& log, double value, double demoTime, int32_t tag);

// Once a second at most, and only when a frame was recorded since: writes
// the log as it stands to a regular file, whole, through a file beside it
// renamed over it, so the file always holds a whole log (what
// writeFrameLog would write now, the slots themselves left unsmoothed). A
// failed write is reported once on stderr and tried again a second later.
void saveFrameLogIfDue(FrameLog& log);

// The file's text for the slots as they stand: the slot count, then time,
// value and tag of every slot one per line, the values smoothed (each value
// from slot 3 to n - 4 with weights 10, 6, 3, 2 on both sides, its left
// neighbours already smoothed). Numbers as a default-formatted stream writes
// them (6 significant digits).
std::string frameLogText(const FrameLog& log);

// Writes frameLogText a last time, then closes the file and frees the
// slots. Before any open it writes nothing.
void writeFrameLog(FrameLog& log);
