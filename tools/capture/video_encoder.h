#pragma once
// The video side of a capture, done by ffmpeg (Debian's on Linux): raw frames piped
// into an H.264 encoder (libx264, yuv420p) writing a temporary file, then a
// second short run that puts that picture stream and the mixed music (AAC)
// into the file asked for (MP4, Matroska or QuickTime). Every ffmpeg run gets an argument vector; no shell.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "capture/host.h"

namespace capture {

// The message for a missing ffmpeg, naming the package to install.
std::string ffmpegMissingMessage();

struct VideoEncoder {
  std::string ffmpeg;     // full path of the program
  std::string videoFile;  // the temporary H.264 file being written
  ChildProcess child;
  size_t frameBytes = 0;
};

// What the encoder is asked for: x264's constant rate factor and preset.
struct VideoQuality {
  int crf = 18;
  std::string preset = "ultrafast";
};

// The arguments of the encoding run (argv[0] = "ffmpeg"): B, G, R, X frames
// of width x height at fps from standard input to `videoFile` (MP4).
std::vector<std::string> encoderArguments(int width, int height, int fps, const VideoQuality& quality,
                                          const std::string& videoFile);

// The arguments of the final run: the picture stream of `videoFile` copied
// as it is, and, unless `audioFile` is empty, the interleaved 32-bit float
// stereo samples at `rate` in `audioFile` encoded as AAC; written to
// `outputFile` in the container ffmpeg calls `format` ("mp4", "matroska",
// "mov"; the index first in MP4 and QuickTime files) with no time stamps or
// version strings.
std::vector<std::string> muxArguments(const std::string& videoFile, const std::string& audioFile, int rate,
                                      const std::string& format, const std::string& outputFile);

// Starts the encoder writing to `videoFile`. Returns false with `error`.
bool startVideoEncoder(VideoEncoder& encoder, const std::string& ffmpeg, const std::string& videoFile,
                       int width, int height, int fps, const VideoQuality& quality, std::string& error);

// Sends one frame (frameBytes bytes). Returns false with `error` when the
// encoder has gone.
bool sendVideoFrame(VideoEncoder& encoder, const uint8_t* bgrx, std::string& error);

// Ends the input and waits for the encoder. Returns false with `error` when
// it did not finish cleanly.
bool finishVideoEncoder(VideoEncoder& encoder, std::string& error);

// Runs ffmpeg with `args` to its end. Returns false with `error` naming what
// it was doing (`what`) when it fails.
bool runFfmpeg(const std::string& ffmpeg, const std::vector<std::string>& args, const std::string& what,
               std::string& error);

}  // namespace capture
