/*
 * Turns the command line into a checked CaptureOptions and a range of frame numbers. Parsing has
 * two stages: a loop takes the options one by one and checks each value alone, then come the
 * checks that need several options together. In that second stage the video container is read from
 * the file name, and the span from selectFrames is compared with the show's last frame. The first
 * failure puts a one-line message in error and ends the parsing. Nothing is kept between calls but
 * the constant option table.
 */
#include "capture/capture_options.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "show/fixed_step.h"
#include "show/show_end.h"
#include "show/timeline.h"
#include "cli/command_line.h"
#include "timing/demo_clock.h"

namespace capture {

namespace {

// Demo times beyond this are certainly past the show's end (seconds).
constexpr double kMaxSeconds = 1.0e6;
// Tolerance when turning demo seconds into frame numbers, in frames.
constexpr double kFrameTolerance = 1.0e-6;

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// A name added here also needs its own branch in parseCaptureOptions, whose final else takes
// whatever is left to be a time in seconds.
const std::vector<cli::OptionSpec>& captureSpecs() {
  static const std::vector<cli::OptionSpec> specs = {
      {"help", cli::Value::None, 'h'},      {"version", cli::Value::None, 'V'},
      {"frames", cli::Value::Required},     {"png-compression", cli::Value::Required},
      {"video", cli::Value::Required},      {"crf", cli::Value::Required},
      {"preset", cli::Value::Required},     {"fps", cli::Value::Required},
      {"size", cli::Value::Required},       {"from", cli::Value::Required},
      {"to", cli::Value::Required},         {"at", cli::Value::Required},
      {"data-dir", cli::Value::Required},   {"renderer", cli::Value::Required},
      {"stretch", cli::Value::None},        {"supersample", cli::Value::Required},
      {"run-dir", cli::Value::Required},  // the former name of --data-dir
  };
  return specs;
}

// x264's presets, fastest first.
constexpr const char* kPresets[] = {"ultrafast", "superfast", "veryfast", "faster",  "fast",
                                    "medium",    "slow",      "slower",   "veryslow", "placebo"};

// Compares the text with letter case: "fast" is known, "Fast" is not.
bool knownPreset(const std::string& name) {
  return std::any_of(std::begin(kPresets), std::end(kPresets), [&](const char* p) { return name == p; });
}

// The container named by a file's extension (any letter case).
bool containerOf(const std::string& path, VideoContainer& container) {
  // Only a dot after the last slash starts an extension. In "a.mp4/clip" the last dot is at index
  // 1 and the slash at 5, so the name has no extension and is refused.
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  std::string ext = path.substr(dot + 1);
  // The lambda takes unsigned char because std::tolower is undefined for negative values other
  // than EOF, which the bytes of a non-ASCII name would give where char is signed.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  // The container is assigned only on a match; when false is returned the caller's value is
  // unchanged.
  if (ext == "mp4") container = VideoContainer::Mp4;
  else if (ext == "mkv") container = VideoContainer::Matroska;
  else if (ext == "mov") container = VideoContainer::QuickTime;
  else return false;
  return true;
}

// Rounds to milliseconds for messages: frame 4613 at 60 fps is 76.8833... seconds and becomes
// "76.883".
std::string secondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds);
  return text;
}

}  // namespace

const char* containerFormat(VideoContainer container) {
  // Without a default label, compilers that check enum switches can warn when a container is added
  // but gets no name here. Mp4 breaks out to the last return, so every path yields a string.
  switch (container) {
    case VideoContainer::Matroska: return "matroska";
    case VideoContainer::QuickTime: return "mov";
    case VideoContainer::Mp4: break;
  }
  return "mp4";
}

// The show:: qualifier in the call is needed: an unqualified name would find this function itself
// and recurse without end.
int64_t showLastFrame(int fps) {
  // The show's own end rule and fade, on the fixed-step clock.
  return show::showLastFrame(fps);
}

// Only the default renderer's name is computed. The other limits and defaults are typed into the
// text, so a change to kMaxFps, kMaxSide, kMaxSupersample, kDefaultCrf or the presets has to be
// repeated here, and in the parser's messages where they name the value.
std::string captureUsage() {
  return "Usage: zentrova-capture [OPTIONS] --frames DIR | --video FILE\n"
         "\n"
         "Renders the show without a window, frame by frame, as the player draws it\n"
         "with perfect timing: frame k shows demo time k/FPS. The music and textures\n"
         "are read from music/ and textures/ in the data folder, as the player does.\n"
         "\n"
         "Output (one or both):\n"
         "  --frames DIR      numbered PNG files DIR/frame-000001.png, ... (the number is\n"
         "                    the frame k; the folder is made if missing)\n"
         "  --png-compression none|fast\n"
         "                    how the PNG files are compressed (default none: stored,\n"
         "                    1.4 MB a frame at 800x600, written as fast as the show\n"
         "                    renders; fast: about 3.4 times smaller files, at about\n"
         "                    13 ms of CPU time per 800x600 frame)\n"
         "  --video FILE      H.264 (yuv420p) video with the music as heard, faded out\n"
         "                    with the show and cut at its end; the container follows\n"
         "                    the name: FILE.mp4, FILE.mkv or FILE.mov; needs ffmpeg\n"
         "                    (Debian package ffmpeg)\n"
         "  --crf N           x264's quality, 0 (best, biggest) to 51 (default 18)\n"
         "  --preset NAME     x264's speed: ultrafast (default), superfast, veryfast,\n"
         "                    faster, fast, medium, slow, slower, veryslow, placebo;\n"
         "                    slower presets make smaller files of the same quality\n"
         "\n"
         "Options:\n"
         "  --fps N           frames per second of demo time, 1 to 1000 (default 60)\n"
         "  --renderer NAME   shader or classic: how the frames are drawn (default " +
         std::string(gfx::rendererName(gfx::defaultRenderer())) + ")\n"
         "  --size WxH        frame size in pixels, 1 to 8192 each (default 800x600);\n"
         "                    the picture keeps the show's 4:3 shape, as large as fits\n"
         "                    and centred, with black bars; --video needs even sides\n"
         "  --stretch         stretch the picture over the whole frame instead\n"
         "  --supersample N   draw every frame N times larger in each direction (N from\n"
         "                    1 to 4, up to 8192 pixels a side) and average it down\n"
         "                    to the frame size (box filter in linear light): smooth\n"
         "                    edges, at about N x N times the drawing time\n"
         "  --from T          start at the first frame at or after demo second T\n"
         "  --to T            stop after the last frame at or before demo second T\n"
         "                    (default: the end of the fade-out, where the player exits)\n"
         "  --at T            one still picture: the first frame at or after T\n"
         "  --data-dir DIR    read music/ and textures/ from DIR (default: the folder\n"
         "                    the player would use: ZENTROVA_DATA_DIR, else the\n"
         "                    current folder when it holds both, else the installed\n"
         "                    ../share/zentrova beside the program); --run-dir is\n"
         "                    its former name\n"
         "  -h, --help        show this text\n"
         "  -V, --version     show the version\n"
         "\n"
         "Frames before the first one written are still stepped through the show, so\n"
         "every picture is the player's. A progress bar is drawn on stderr when it is\n"
         "a terminal; otherwise one summary line is written at the end.\n"
         "\n"
         "Exit status: 0 on success, 1 when the capture fails (a missing file, no\n"
         "ffmpeg, a write error), 2 for a usage error.\n";
}

// The options can be relied on only after true is returned; a failure part way leaves the values
// read so far. When the parsed list holds an option twice, the later value overwrites the earlier
// one, and --run-dir and --data-dir share one field in the same way.
bool parseCaptureOptions(const std::vector<std::string>& args, CaptureOptions& options,
                         std::string& error) {
  options = CaptureOptions{};
  cli::ParsedArgs parsed;
  if (!cli::parseCommandLine(args, captureSpecs(), parsed, error)) return false;
  // The comma form used for errors throughout assigns the whole message first, since = binds
  // tighter than the comma, and then returns false.
  if (!parsed.operands.empty()) return error = "unexpected argument '" + parsed.operands.front() + "'", false;
  // These flags record that an option was typed. The values alone could not tell for --crf and
  // --preset: "--crf 18" leaves the same number as no --crf at all.
  bool fromGiven = false, toGiven = false, atGiven = false, crfGiven = false, presetGiven = false;
  for (const cli::ParsedOption& option : parsed.options) {
    const std::string name = "--" + option.name;
    const std::string& value = option.value;
    if (name == "--help") {
      options.help = true;
    } else if (name == "--version") {
      options.version = true;
    } else if (name == "--fps") {
      long fps = 0;
      // The lower bound of 1 also protects the later division of the last frame by fps, and the
      // upper bound makes the cast from long to int lossless.
      if (!cli::parseWholeNumber(value, 1, kMaxFps, fps))
        return error = "--fps: expected a whole number from 1 to 1000, got '" + value + "'", false;
      options.fps = static_cast<int>(fps);
    } else if (name == "--size") {
      if (!cli::parseSize(value, 1, 1, kMaxSide, options.width, options.height))
        return error = "--size: expected WIDTHxHEIGHT with sides from 1 to 8192, got '" + value + "'",
               false;
    } else if (name == "--stretch") {
      options.stretch = true;
    } else if (name == "--supersample") {
      long factor = 0;
      if (!cli::parseWholeNumber(value, 1, kMaxSupersample, factor))
        return error = "--supersample: expected a whole number from 1 to 4, got '" + value + "'", false;
      options.supersample = static_cast<int>(factor);
    } else if (name == "--crf") {
      long crf = 0;
      if (!cli::parseWholeNumber(value, 0, kMaxCrf, crf))
        return error = "--crf: expected a whole number from 0 to 51, got '" + value + "'", false;
      options.crf = static_cast<int>(crf);
      crfGiven = true;
    } else if (name == "--preset") {
      if (!knownPreset(value))
        return error = "--preset: expected one of ultrafast, superfast, veryfast, faster, fast, medium, slow, "
                       "slower, veryslow, placebo; got '" + value + "'",
               false;
      options.preset = value;
      presetGiven = true;
    } else if (name == "--renderer") {
      if (!gfx::parseRenderer(value, options.renderer))
        return error = "--renderer: expected 'shader' or 'classic', got '" + value + "'", false;
    } else if (name == "--png-compression") {
      if (value == "none") {
        options.pngCompression = PngCompression::None;
      } else if (value == "fast") {
        options.pngCompression = PngCompression::Fast;
      } else {
        return error = "--png-compression: expected none or fast, got '" + value + "'", false;
      }
    } else if (name == "--frames" || name == "--video" || name == "--data-dir" || name == "--run-dir") {
      // An empty string in these fields means "not given", so an empty value is refused here
      // instead of being mistaken for a missing option.
      if (value.empty()) return error = name + " needs a non-empty name", false;
      (name == "--frames" ? options.framesDir : name == "--video" ? options.videoPath : options.dataDir) = value;
    } else {
      double seconds = 0.0;
      // The upper bound keeps frame numbers small: 1e6 seconds at 1000 fps is 1e9 frames, well
      // within int64_t when selectFrames converts the product.
      if (!cli::parseDecimal(value, 0.0, kMaxSeconds, seconds))
        return error = name + ": expected demo seconds (a number from 0), got '" + value + "'", false;
      if (name == "--from") options.from = seconds, fromGiven = true;
      if (name == "--to") options.to = seconds, toGiven = true;
      if (name == "--at") options.at = seconds, atGiven = true;
    }
  }
  // Help and version need no output, so they leave before the checks on combinations. The loop has
  // already run to its end by then, so "--help --fps 0" is still an error.
  if (options.help || options.version) return true;
  // selectFrames lets --at override the other two, so without this check they would be dropped
  // silently.
  if (atGiven && (fromGiven || toGiven)) return error = "--at cannot be combined with --from or --to", false;
  if (options.framesDir.empty() && options.videoPath.empty())
    return error = "nothing to write: give --frames DIR and/or --video FILE", false;
  if (options.videoPath.empty() && (crfGiven || presetGiven))
    return error = std::string(crfGiven ? "--crf" : "--preset") + " sets the video encoder: give --video FILE too",
           false;
  if (!options.videoPath.empty() && !containerOf(options.videoPath, options.container))
    return error = "--video: the name must end in .mp4, .mkv or .mov (it chooses the container), got '" +
                   options.videoPath + "'",
           false;
  // The limit holds for the enlarged picture: 4096 wide with factor 2 draws 8192 and passes, with
  // factor 3 it draws 12288 and fails. The products reach at most 8192 * 4 = 32768, so int is
  // enough.
  if (options.width * options.supersample > kMaxSide || options.height * options.supersample > kMaxSide)
    return error = "--supersample " + std::to_string(options.supersample) + " at " + std::to_string(options.width) +
                   "x" + std::to_string(options.height) + " would draw " +
                   std::to_string(options.width * options.supersample) + "x" +
                   std::to_string(options.height * options.supersample) + ", more than 8192 pixels a side",
           false;
  // Only the output size has to be even, as the frames are averaged down to it; an odd width times
  // 2 would not help.
  if (!options.videoPath.empty() && (options.width % 2 != 0 || options.height % 2 != 0))
    return error = "--video needs an even width and height (H.264 in 4:2:0), got " +
                   std::to_string(options.width) + "x" + std::to_string(options.height),
           false;
  // An empty span can come only from --to. At 60 fps, --from 1.001 --to 1.002 covers frames 60.06
  // to 60.12, which gives first 61 and last 60. "--to 0" fails too, as it gives last 0.
  const FrameSpan span = selectFrames(options);
  if (span.last < span.first)
    return error = "no frame lies between --from and --to at " + std::to_string(options.fps) +
                   " frames per second",
           false;
  // Known before any work: a start after the fade-out's last frame would
  // otherwise step through the whole show only to write nothing.
  const int64_t last = showLastFrame(options.fps);
  // Only the start is compared: a --to past the end is accepted. With --from 80 at 60 fps the
  // first frame is 4800, beyond 4613, and the message names 76.883 as the end.
  if (span.first > last) {
    const char* option = atGiven ? "--at" : "--from";
    return error = std::string(option) + " " + secondsText(atGiven ? options.at : options.from) +
                   ": the show ends at demo time " + secondsText(static_cast<double>(last) / options.fps) +
                   " (frame " + std::to_string(last) + " at " + std::to_string(options.fps) +
                   " frames per second)",
           false;
  }
  return true;
}

FrameSpan selectFrames(const CaptureOptions& options) {
  FrameSpan span;
  const double fps = options.fps;
  // Negative means not given, so 0 is a valid time, and --at takes the place of --from when both
  // are set. With neither, first keeps its default of 1.
  const double from = options.at >= 0.0 ? options.at : options.from;
  if (from >= 0.0) span.first = show::firstFrameAtOrAfter(from, options.fps);
  if (options.at >= 0.0) {
    span.last = span.first;
  } else if (options.to >= 0.0) {
    // The tolerance is added before rounding down because the product can fall just short of a
    // whole number: 0.29 * 100 gives 28.999999999999996 in double, which would lose frame 29.
    span.last = static_cast<int64_t>(std::floor(options.to * fps + kFrameTolerance));
  }
  return span;
}

}  // namespace capture
