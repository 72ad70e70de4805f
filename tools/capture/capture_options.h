#pragma once
// The command line of zentrova-capture and the frames it selects.
//
// Frame k (k = 1, 2, ...) is the k-th frame the player draws from demo time
// 0 with a step of exactly 1/fps, so it shows demo time k/fps.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "capture/png_file.h"
#include "gfx/draw.h"

namespace capture {

constexpr int kMaxFps = 1000;
constexpr int kMaxSide = 8192;  // pixels, each side; also of the picture drawn when supersampling
constexpr int kMaxSupersample = 4;
constexpr int64_t kNoLastFrame = std::numeric_limits<int64_t>::max();

// The file format of --video, chosen by the output name's extension.
enum class VideoContainer { Mp4, Matroska, QuickTime };

// x264's quality (constant rate factor, lower is better and bigger) and
// speed preset; the defaults keep the encoder's share of a small machine low.
constexpr int kDefaultCrf = 18;
constexpr int kMaxCrf = 51;
constexpr const char* kDefaultPreset = "ultrafast";

struct CaptureOptions {
  int fps = 60;
  int width = 800;
  int height = 600;
  bool stretch = false;  // --stretch: the picture fills the frame; else 4:3 with black bars
  int supersample = 1;   // --supersample N: drawn N times larger, then averaged down
  std::string framesDir;  // numbered PNG files; empty: none
  PngCompression pngCompression = PngCompression::None;
  std::string videoPath;  // H.264 + AAC through ffmpeg; empty: none
  VideoContainer container = VideoContainer::Mp4;  // from videoPath's extension
  int crf = kDefaultCrf;
  std::string preset = kDefaultPreset;
  std::string dataDir;    // where music/ and textures/ are; empty: where the player looks
  // Demo seconds; negative when not given.
  double from = -1.0;
  double to = -1.0;
  double at = -1.0;
  gfx::Renderer renderer = gfx::defaultRenderer();  // --renderer
  bool help = false;
  bool version = false;
};

// Parses argv[1 ..]. Returns false with a one-line `error` (naming the option
// and what is wrong) on a usage error; a start after the show's end is one.
bool parseCaptureOptions(const std::vector<std::string>& args, CaptureOptions& options,
                         std::string& error);

// The --help text.
std::string captureUsage();

// The frames to write: first .. last (last = kNoLastFrame: up to the end of
// the show). --from T: the first frame whose demo time is at or after T;
// --to T: the last frame whose demo time is at or before T; --at T: the one
// frame --from T selects. Demo times k/fps are compared in whole frames
// with a tolerance of a millionth of a frame, so "--from 10" at 60 fps is
// frame 600 whatever the rounding of 10 * 60. Frame 0 does not exist: the
// first frame drawn is frame 1.
struct FrameSpan {
  int64_t first = 1;
  int64_t last = kNoLastFrame;
};
FrameSpan selectFrames(const CaptureOptions& options);

// The frame on which the player's fade-out ends at `fps` frames per second
// (the player exits after drawing it): the driver's end rule and fade level
// replayed on the same virtual clock the capture steps. 4613 at 60 fps.
int64_t showLastFrame(int fps);

// ffmpeg's name for a container format: "mp4", "matroska", "mov".
const char* containerFormat(VideoContainer container);

}  // namespace capture
