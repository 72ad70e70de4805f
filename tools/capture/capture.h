#pragma once
// One capture: the show stepped frame by frame on a headless context through
// the player's own start-up and frame driver (app/headless_driver.h), the
// selected frames read back and written as PNG files and/or a video with
// the music as heard.
#include <cstdint>
#include <string>

#include "capture/capture_options.h"
#include "capture/progress.h"

namespace capture {

struct CaptureSettings {
  CaptureOptions options;   // outputs, size, fit, supersampling, fps, span, data folder
  bool progressBar = false; // draw the bar (stderr is a terminal)
  // Benchmarks only: with no output, frames are still finished (glFinish)
  // one by one, as the player's buffer swap waits for each; with
  // `discardAll` no frame is rasterised at all.
  bool discardAll = false;
  // Leave the GL context open when done, for a program that ends right
  // after: tearing it down unloads Mesa's driver, and a leak checker at exit
  // could then no longer tell the driver's memory by its library.
  bool keepContext = false;
};

struct CaptureReport {
  int64_t firstFrame = 0;      // first frame written (or finished)
  int64_t lastFrame = 0;       // last frame written (or finished)
  int64_t framesStepped = 0;   // every frame drawn since demo time 0
  bool showEnded = false;      // lastFrame is the fade-out's last: the player exits after it
  double lastDemoTime = 0.0;   // demo time of lastFrame
  bool withMusic = false;      // the video has the music track
  const char* renderer = "";   // the renderer that drew the frames
  // Where the time went, in seconds.
  double wallSeconds = 0.0;       // the whole run, start-up and finishing included
  double startSeconds = 0.0;      // context, textures, scene, music decoding, ffmpeg start
  double skipSeconds = 0.0;       // stepping the frames before the first written one
  double frameSeconds = 0.0;      // stepping the written frames, readback included
  double readbackSeconds = 0.0;   // of frameSeconds: starting and taking the readbacks (with
                                  // Mesa's software rasteriser, starting one waits for the frame)
  double copySeconds = 0.0;       // of readbackSeconds: copying finished frames out of GL
  double waitSeconds = 0.0;       // of frameSeconds: waiting for a free picture buffer
  double downscaleSeconds = 0.0;  // of frameSeconds: averaging supersampled frames down
  double finishSeconds = 0.0;     // after the last frame: writer, encoder, music, muxing
  double frameCpuSeconds = 0.0;   // CPU time of this process (all threads) over the written frames
  double writerCpuSeconds = 0.0;  // the writer thread (PNG encoding, pipe writes)
  double ffmpegCpuSeconds = 0.0;  // the ffmpeg processes
  int64_t framesWritten() const { return lastFrame >= firstFrame && firstFrame > 0 ? lastFrame - firstFrame + 1 : 0; }
};

// The file name of frame k in the frames folder: "frame-000001.png".
std::string frameFileName(int64_t frame);

// Runs a capture. Relative output paths are taken from the current folder;
// the data folder is entered for the show's own files. Every input is
// checked before any output is made. Returns false with `error` (naming the
// file or program and the reason); unfinished output files and the folders
// the run made (when empty) are removed then.
bool runCapture(const CaptureSettings& settings, CaptureReport& report, std::string& error);

// The one line that sums a capture up.
std::string summaryLine(const CaptureSettings& settings, const CaptureReport& report);

}  // namespace capture
