#include "capture/capture_options.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "app/fixed_step.h"

namespace capture {

namespace {

// Demo times beyond this are certainly past the show's end (seconds).
constexpr double kMaxSeconds = 1.0e6;
// Tolerance when turning demo seconds into frame numbers, in frames.
constexpr double kFrameTolerance = 1.0e-6;

bool parseWhole(const std::string& text, long low, long high, long& value) {
  if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return false;
  errno = 0;
  char* end = nullptr;
  const long parsed = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || parsed < low || parsed > high) return false;
  value = parsed;
  return true;
}

bool parseSeconds(const std::string& text, double& value) {
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.')) return false;
  errno = 0;
  char* end = nullptr;
  const double parsed = std::strtod(text.c_str(), &end);
  if (errno != 0 || *end != '\0' || !std::isfinite(parsed) || parsed < 0.0 || parsed > kMaxSeconds)
    return false;
  value = parsed;
  return true;
}

bool parseSize(const std::string& text, int& width, int& height) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  long w = 0, h = 0;
  if (!parseWhole(text.substr(0, x), 1, kMaxSide, w) || !parseWhole(text.substr(x + 1), 1, kMaxSide, h))
    return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace

const char* captureUsage() {
  return "Usage: zentrova-capture [OPTIONS] --frames DIR | --video FILE.mp4\n"
         "\n"
         "Renders the show without a window, frame by frame, as the player draws it\n"
         "with perfect timing: frame k shows demo time k/FPS. The music and textures\n"
         "are read from music/ and textures/ in the run folder, as the player does.\n"
         "\n"
         "Output (one or both):\n"
         "  --frames DIR      numbered PNG files DIR/frame-000001.png, ... (the number is\n"
         "                    the frame k; the folder is made if missing)\n"
         "  --png-compression none|fast\n"
         "                    how the PNG files are compressed (default none: stored,\n"
         "                    1.4 MB a frame at 800x600, written as fast as the show\n"
         "                    renders; fast: about 3.4 times smaller files, at about\n"
         "                    13 ms of CPU time per 800x600 frame)\n"
         "  --video FILE.mp4  H.264 (yuv420p) video with the music as heard, faded out\n"
         "                    with the show and cut at its end; needs ffmpeg\n"
         "                    (Debian package ffmpeg)\n"
         "\n"
         "Options:\n"
         "  --fps N           frames per second of demo time, 1 to 1000 (default 60)\n"
         "  --size WxH        picture size in pixels, 1 to 8192 each (default 800x600);\n"
         "                    the view fills the picture; --video needs even sides\n"
         "  --from T          start at the first frame at or after demo second T\n"
         "  --to T            stop after the last frame at or before demo second T\n"
         "                    (default: the end of the fade-out, where the player exits)\n"
         "  --at T            one still picture: the first frame at or after T\n"
         "  --run-dir DIR     read music/ and textures/ from DIR (default: the folder\n"
         "                    the player would use: ZENTROVA_DATA_DIR, else the\n"
         "                    current folder when it holds both, else the installed\n"
         "                    ../share/zentrova beside the program)\n"
         "  --help            show this text\n"
         "\n"
         "Frames before the first one written are still stepped through the show, so\n"
         "every picture is the player's. A progress bar is drawn on stderr when it is\n"
         "a terminal; otherwise one summary line is written at the end.\n"
         "\n"
         "Exit status: 0 on success, 1 when the capture fails (a missing file, no\n"
         "ffmpeg, a write error), 2 for a usage error.\n";
}

bool parseCaptureOptions(const std::vector<std::string>& args, CaptureOptions& options,
                         std::string& error) {
  options = CaptureOptions{};
  bool fromGiven = false, toGiven = false, atGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i], value;
    bool inlineValue = false;
    if (name.rfind("--", 0) == 0) {
      const size_t eq = name.find('=');
      if (eq != std::string::npos) {
        value = name.substr(eq + 1);
        name = name.substr(0, eq);
        inlineValue = true;
      }
    }
    if (name == "--help" || name == "-h") {
      if (inlineValue) return error = name + " takes no value", false;
      options.help = true;
      continue;
    }
    const bool known = name == "--fps" || name == "--size" || name == "--frames" || name == "--video" ||
                       name == "--from" || name == "--to" || name == "--at" || name == "--run-dir" ||
                       name == "--png-compression";
    if (!known) {
      error = (name.size() > 1 && name[0] == '-') ? "unknown option '" + name + "'"
                                                  : "unexpected argument '" + name + "'";
      return false;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) return error = name + " needs a value", false;
      value = args[++i];
    }
    if (name == "--fps") {
      long fps = 0;
      if (!parseWhole(value, 1, kMaxFps, fps))
        return error = "--fps: expected a whole number from 1 to 1000, got '" + value + "'", false;
      options.fps = static_cast<int>(fps);
    } else if (name == "--size") {
      if (!parseSize(value, options.width, options.height))
        return error = "--size: expected WIDTHxHEIGHT with sides from 1 to 8192, got '" + value + "'",
               false;
    } else if (name == "--png-compression") {
      if (value == "none") {
        options.pngCompression = PngCompression::None;
      } else if (value == "fast") {
        options.pngCompression = PngCompression::Fast;
      } else {
        return error = "--png-compression: expected none or fast, got '" + value + "'", false;
      }
    } else if (name == "--frames" || name == "--video" || name == "--run-dir") {
      if (value.empty()) return error = name + " needs a non-empty name", false;
      (name == "--frames" ? options.framesDir : name == "--video" ? options.videoPath : options.runDir) =
          value;
    } else {
      double seconds = 0.0;
      if (!parseSeconds(value, seconds))
        return error = name + ": expected demo seconds (a number from 0), got '" + value + "'", false;
      if (name == "--from") options.from = seconds, fromGiven = true;
      if (name == "--to") options.to = seconds, toGiven = true;
      if (name == "--at") options.at = seconds, atGiven = true;
    }
  }
  if (options.help) return true;
  if (atGiven && (fromGiven || toGiven)) return error = "--at cannot be combined with --from or --to", false;
  if (options.framesDir.empty() && options.videoPath.empty())
    return error = "nothing to write: give --frames DIR and/or --video FILE.mp4", false;
  if (!options.videoPath.empty() && (options.width % 2 != 0 || options.height % 2 != 0))
    return error = "--video needs an even width and height (H.264 in 4:2:0), got " +
                   std::to_string(options.width) + "x" + std::to_string(options.height),
           false;
  const FrameSpan span = selectFrames(options);
  if (span.last < span.first)
    return error = "no frame lies between --from and --to at " + std::to_string(options.fps) +
                   " frames per second",
           false;
  return true;
}

FrameSpan selectFrames(const CaptureOptions& options) {
  FrameSpan span;
  const double fps = options.fps;
  const double from = options.at >= 0.0 ? options.at : options.from;
  if (from >= 0.0) span.first = app::firstFrameAtOrAfter(from, options.fps);
  if (options.at >= 0.0) {
    span.last = span.first;
  } else if (options.to >= 0.0) {
    span.last = static_cast<int64_t>(std::floor(options.to * fps + kFrameTolerance));
  }
  return span;
}

}  // namespace capture
