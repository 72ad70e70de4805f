// zentrova-capture's pieces without GL: the command line and the frames it
// selects, the music of each frame with the fade's volumes, the progress bar.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "capture/capture.h"
#include "capture/capture_options.h"
#include "capture/downscale.h"
#include "capture/video_encoder.h"
#include "capture/heard_music.h"
#include "capture/png_file.h"
#include "capture/progress.h"

namespace {

using capture::CaptureOptions;

bool parse(const std::vector<std::string>& args, CaptureOptions& options, std::string& error) {
  return capture::parseCaptureOptions(args, options, error);
}

TEST(CaptureOptions, DefaultsAndEveryOption) {
  CaptureOptions options;
  std::string error;
  ASSERT_TRUE(parse({"--frames", "out"}, options, error)) << error;
  EXPECT_EQ(options.fps, 60);
  EXPECT_EQ(options.width, 800);
  EXPECT_EQ(options.height, 600);
  EXPECT_EQ(options.framesDir, "out");
  EXPECT_TRUE(options.videoPath.empty());
  EXPECT_TRUE(options.dataDir.empty());
  EXPECT_EQ(options.pngCompression, capture::PngCompression::None);
  EXPECT_FALSE(options.stretch);
  EXPECT_EQ(options.supersample, 1);
  ASSERT_TRUE(parse({"--frames", "out", "--stretch", "--supersample", "2", "--size", "4096x4096"}, options, error))
      << error;
  EXPECT_TRUE(options.stretch);
  EXPECT_EQ(options.supersample, 2);

  ASSERT_TRUE(parse({"--fps=25", "--size", "64x48", "--video", "a b;c.mp4", "--frames=f", "--from", "1.5",
                     "--to=2", "--data-dir", "bin", "--png-compression", "fast"},
                    options, error))
      << error;
  EXPECT_EQ(options.fps, 25);
  EXPECT_EQ(options.width, 64);
  EXPECT_EQ(options.height, 48);
  EXPECT_EQ(options.videoPath, "a b;c.mp4");
  EXPECT_EQ(options.framesDir, "f");
  EXPECT_EQ(options.pngCompression, capture::PngCompression::Fast);
  EXPECT_EQ(options.dataDir, "bin");
  EXPECT_DOUBLE_EQ(options.from, 1.5);
  EXPECT_DOUBLE_EQ(options.to, 2.0);
  ASSERT_TRUE(parse({"--frames", "f", "--run-dir=old"}, options, error)) << error;  // the former name
  EXPECT_EQ(options.dataDir, "old");
  ASSERT_TRUE(parse({"--frames", "f", "--png-compression=none"}, options, error)) << error;
  EXPECT_EQ(options.pngCompression, capture::PngCompression::None);

  const struct {
    const char* name;
    capture::VideoContainer container;
  } containers[] = {{"a.mp4", capture::VideoContainer::Mp4},
                    {"dir.mkv/a.MKV", capture::VideoContainer::Matroska},
                    {"a.b.mov", capture::VideoContainer::QuickTime}};
  for (const auto& c : containers) {
    ASSERT_TRUE(parse({"--video", c.name, "--crf", "0", "--preset", "veryslow"}, options, error)) << error;
    EXPECT_EQ(options.container, c.container) << c.name;
    EXPECT_EQ(options.crf, 0);
    EXPECT_EQ(options.preset, "veryslow");
  }
  // The last frame the show draws can be asked for; the next cannot.
  ASSERT_TRUE(parse({"--frames", "d", "--at", "76.88"}, options, error)) << error;

  ASSERT_TRUE(parse({"--help"}, options, error));
  EXPECT_TRUE(options.help);
}

TEST(CaptureOptions, UsageErrorsNameTheOptionAndTheFault) {
  struct Case {
    std::vector<std::string> args;
    std::string mentions;
  };
  const Case cases[] = {
      {{}, "nothing to write"},
      {{"--fps", "30"}, "nothing to write"},
      {{"--frames", "d", "--fps", "0"}, "--fps"},
      {{"--frames", "d", "--fps", "1001"}, "--fps"},
      {{"--frames", "d", "--fps", "12.5"}, "--fps"},
      {{"--frames", "d", "--fps", "-3"}, "--fps"},
      {{"--frames", "d", "--fps", "\t5"}, "--fps"},
      {{"--frames", "d", "--fps", "99999999999999999999"}, "--fps"},
      {{"--frames", "d", "--fps"}, "option '--fps' requires an argument"},
      {{"--frames", "d", "--size", "800"}, "--size"},
      {{"--frames", "d", "--size", "0x600"}, "--size"},
      {{"--frames", "d", "--size", "800x8193"}, "--size"},
      {{"--frames", "d", "--size", "800x600x3"}, "--size"},
      {{"--frames", "d", "--size", "x600"}, "--size"},
      {{"--video", "v.mp4", "--size", "801x600"}, "even"},
      {{"--video", "v.mp4", "--size", "800x601"}, "even"},
      {{"--frames", "d", "--from", "-1"}, "--from"},
      {{"--frames", "d", "--from", "nan"}, "--from"},
      {{"--frames", "d", "--to", "inf"}, "--to"},
      {{"--frames", "d", "--at", "1e7"}, "--at"},
      {{"--frames", "d", "--at", "3s"}, "--at"},
      {{"--frames", "d", "--at", "3", "--from", "1"}, "--at cannot be combined"},
      {{"--frames", "d", "--from", "5", "--to", "4"}, "no frame"},
      {{"--frames", "d", "--to", "0.01"}, "no frame"},  // frame 1 is at 1/60 s
      {{"--frames", ""}, "--frames needs a non-empty name"},
      {{"--frames", "d", "--png-compression", "small"}, "--png-compression: expected none or fast"},
      {{"--frames", "d", "--loud"}, "unrecognized option '--loud'"},
      {{"--frames", "d", "extra"}, "unexpected argument 'extra'"},
      {{"--video", "v.avi"}, "must end in .mp4, .mkv or .mov"},
      {{"--video", "v"}, "must end in .mp4, .mkv or .mov"},
      {{"--video", "mp4/v"}, "must end in .mp4, .mkv or .mov"},
      {{"--video", "v.mp4", "--crf", "52"}, "--crf: expected a whole number from 0 to 51"},
      {{"--video", "v.mp4", "--preset", "quick"}, "--preset: expected one of"},
      {{"--frames", "d", "--crf", "20"}, "--crf sets the video encoder"},
      {{"--frames", "d", "--at", "76.9"}, "--at 76.900: the show ends at demo time 76.883 (frame 4613"},
      {{"--frames", "d", "--from", "100", "--fps", "10"}, "--from 100.000: the show ends at demo time"},
      {{"--help=yes"}, "doesn't allow an argument"},
      {{"--frames", "d", "--supersample", "0"}, "--supersample: expected a whole number from 1 to 4"},
      {{"--frames", "d", "--supersample", "5"}, "--supersample: expected a whole number from 1 to 4"},
      {{"--frames", "d", "--supersample", "2", "--size", "3840x4097"},
       "--supersample 2 at 3840x4097 would draw 7680x8194, more than 8192 pixels a side"},
      {{"--frames", "d", "--stretch=yes"}, "doesn't allow an argument"},
  };
  for (const Case& c : cases) {
    CaptureOptions options;
    std::string error;
    std::string joined;
    for (const std::string& arg : c.args) joined += arg + " ";
    EXPECT_FALSE(parse(c.args, options, error)) << joined;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << joined << "-> " << error;
  }
}

// Supersampling's average: each block of factor x factor pixels in linear
// light; a block of one colour keeps it exactly, so flat areas and the black
// bars come through unchanged.
TEST(Downscale, AveragesBlocksInLinearLight) {
  // 4 x 2 pixels (B, G, R, X) down to 2 x 1 by 2.
  const uint8_t source[] = {
      // row 0: white, black | 10, 20, 30 (flat block)
      255, 255, 255, 0, 0, 0, 0, 0, 10, 20, 30, 0, 10, 20, 30, 0,
      // row 1: black, white | flat block
      0, 0, 0, 0, 255, 255, 255, 0, 10, 20, 30, 0, 10, 20, 30, 0,
  };
  uint8_t target[8] = {};
  capture::boxDownscale(source, 2, 1, 2, target);
  // Half white, half black is 0.5 in linear light: sRGB 188, not 128.
  EXPECT_EQ(target[0], 188);
  EXPECT_EQ(target[1], 188);
  EXPECT_EQ(target[2], 188);
  EXPECT_EQ(target[3], 255);
  EXPECT_EQ(target[4], 10);
  EXPECT_EQ(target[5], 20);
  EXPECT_EQ(target[6], 30);

  // Every level survives a flat block at every factor.
  for (int factor = 2; factor <= 4; ++factor) {
    // 256 blocks side by side, block k all of level k: factor rows of
    // 256 * factor pixels.
    const int wide = 256 * factor;
    std::vector<uint8_t> rows(static_cast<size_t>(wide) * factor * 4);
    for (int y = 0; y < factor; ++y)
      for (int x = 0; x < wide; ++x)
        for (int c = 0; c < 4; ++c)
          rows[(static_cast<size_t>(y) * wide + x) * 4 + c] = static_cast<uint8_t>(x / factor);
    std::vector<uint8_t> out(256 * 4);
    capture::boxDownscale(rows.data(), 256, 1, factor, out.data());
    for (int level = 0; level < 256; ++level) ASSERT_EQ(out[static_cast<size_t>(level) * 4], level) << factor;
  }
}

TEST(CaptureOptions, FramesSelectedByDemoTime) {
  struct Case {
    std::vector<std::string> args;
    int64_t first, last;
  };
  const int64_t open = capture::kNoLastFrame;
  const Case cases[] = {
      {{}, 1, open},
      {{"--from", "10"}, 600, open},           // demo time exactly 10: frame 600
      {{"--from", "10.001"}, 601, open},       // the first frame at or after T
      {{"--to", "10"}, 1, 600},                // the last frame at or before T
      {{"--to", "10.016"}, 1, 600},
      {{"--from", "0.1", "--to", "0.2"}, 6, 12},
      {{"--at", "0"}, 1, 1},                   // frame 1 is the first frame drawn
      {{"--at", "40.5"}, 2430, 2430},
      {{"--at", "40.5", "--fps", "7"}, 284, 284},  // 283.5 -> the next frame
      {{"--from", "12.3", "--to", "12.3", "--fps", "10"}, 123, 123},  // 12.3 * 10 rounds below 123
  };
  for (const Case& c : cases) {
    CaptureOptions options;
    std::string error;
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--frames", "d"});
    ASSERT_TRUE(parse(args, options, error)) << error;
    const capture::FrameSpan span = capture::selectFrames(options);
    EXPECT_EQ(span.first, c.first) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_EQ(span.last, c.last) << args[0] << " " << (args.size() > 1 ? args[1] : "");
  }
}

// A mono ramp as music: sample i holds (i + 1) / 1000, so every output
// sample tells where it came from and with what gain.
capture::MusicSamples rampMusic(size_t frames) {
  capture::MusicSamples music;
  music.channels = 1;
  for (size_t i = 0; i < frames; ++i) music.samples.push_back(static_cast<float>(i + 1) / 1000.0f);
  return music;
}

// Every compression gives back the same pixels, in R, G, B order with the
// fourth byte dropped; stored files hold every byte, compressed ones fewer.
TEST(PngFile, EveryCompressionKeepsThePixels) {
  const int width = 37, height = 11;  // rows of 111 bytes: no alignment to lean on
  std::vector<uint8_t> bgrx(static_cast<size_t>(width) * height * 4, 0);
  std::vector<uint8_t> expected;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &bgrx[(static_cast<size_t>(y) * width + x) * 4];
      if (x > 20) p[0] = static_cast<uint8_t>(x * 7), p[1] = static_cast<uint8_t>(y * 23), p[2] = 200;
      p[3] = 0x5a;
      expected.insert(expected.end(), {p[2], p[1], p[0]});
    }
  }
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("zentrova-png-test-" + std::to_string(::getpid()) + ".png")).string();
  const struct {
    capture::PngCompression compression;
    bool compressed;
  } cases[] = {{capture::PngCompression::None, false},
               {capture::PngCompression::Fast, true}};
  for (const auto& c : cases) {
    std::string error;
    ASSERT_TRUE(capture::writePngBgrx(path, bgrx.data(), width, height, c.compression, error)) << error;
    const auto bytes = std::filesystem::file_size(path);
    std::vector<uint8_t> rgb;
    int readWidth = 0, readHeight = 0;
    ASSERT_TRUE(capture::readPngRgb(path, rgb, readWidth, readHeight, error)) << error;
    EXPECT_EQ(readWidth, width);
    EXPECT_EQ(readHeight, height);
    EXPECT_EQ(rgb, expected) << static_cast<int>(c.compression);
    EXPECT_EQ(bytes < expected.size(), c.compressed) << static_cast<int>(c.compression) << ": " << bytes;
  }
  std::remove(path.c_str());

  std::string error;
  EXPECT_FALSE(capture::writePngBgrx("/nonexistent-folder/f.png", bgrx.data(), width, height,
                                     capture::PngCompression::Fast, error));
  EXPECT_NE(error.find("/nonexistent-folder/f.png: cannot create"), std::string::npos) << error;
}

TEST(HeardMusic, EachFrameCoversItsIntervalWithTheRampToItsVolume) {
  // 60 fps: 735 samples a frame. Volumes after frames 0 .. 4.
  const capture::MusicSamples music = rampMusic(10000);
  const std::vector<int> volumes = {255, 255, 255, 51, 0};
  std::vector<float> out;
  capture::mixFrames(music, 60, 2, 4, volumes, out);
  ASSERT_EQ(out.size(), 3u * 735 * 2);  // frames 2 .. 4, stereo
  auto at = [&](size_t i, int ch) { return out[i * 2 + static_cast<size_t>(ch)]; };
  // Frame 2 starts at music sample 735 (demo time 1/60), at full volume.
  EXPECT_FLOAT_EQ(at(0, 0), 736.0f / 1000.0f);
  EXPECT_FLOAT_EQ(at(0, 1), at(0, 0));  // mono on both sides
  EXPECT_FLOAT_EQ(at(734, 0), 1470.0f / 1000.0f);
  // Frame 3 ramps from 255 to 51 and reaches 51/255 on its last sample.
  EXPECT_FLOAT_EQ(at(2 * 735 - 1, 0), 2205.0f / 1000.0f * (51.0f / 255.0f));
  EXPECT_LT(at(735 + 367, 0), 1838.0f / 1000.0f);
  EXPECT_GT(at(735 + 367, 0), 1838.0f / 1000.0f * (51.0f / 255.0f));
  // Frame 4 (volume 0, the fade's end) ends in silence.
  EXPECT_EQ(at(3 * 735 - 1, 0), 0.0f);
  for (size_t i = 2 * 735; i + 1 < 3 * 735; ++i) EXPECT_LE(at(i + 1, 0), at(i, 0) + 1e-6f) << i;
}

TEST(HeardMusic, SilenceAfterTheMusicAndExactFrameBoundaries) {
  // 7 fps does not divide 44100 evenly per frame at 1000 fps; lengths add
  // up exactly in both.
  const capture::MusicSamples music = rampMusic(100);
  for (int fps : {7, 60, 1000}) {
    const std::vector<int> volumes(31, 255);
    std::vector<float> out;
    capture::mixFrames(music, fps, 11, 30, volumes, out);
    const int64_t expected = 30 * capture::kMixRate / fps - 10 * capture::kMixRate / fps;
    EXPECT_EQ(static_cast<int64_t>(out.size()), expected * 2) << fps;
    EXPECT_EQ(capture::frameAudioStart(11, fps), 10 * capture::kMixRate / fps);
  }
  std::vector<float> out;
  capture::mixFrames(music, 60, 1, 2, std::vector<int>(3, 255), out);
  EXPECT_FLOAT_EQ(out[99 * 2], 0.1f);
  EXPECT_EQ(out[100 * 2], 0.0f);  // the music is over
  EXPECT_EQ(out.back(), 0.0f);
}

// --from 44 --to 45.5 at 60 fps: 2639 frames are stepped, then 91 written.
// Each phase has its own count, share, rate and time left; the writing
// phase counts written frames only.
TEST(Progress, SteppingAndWritingAreSeparatePhases) {
  const struct {
    int64_t frame;
    double seconds;
    const char* parts[4];
  } cases[] = {
      {1320, 5.0, {"stepping to frame 2640: 1320/2639", " 50.0 %", "264.0 fps", "0:05 left"}},
      {2639, 10.0, {"stepping to frame 2640: 2639/2639", "100.0 %", "[########################]", "0:00 left"}},
      {2640, 0.5, {"frame 2640, written 1/91", "  1.1 %", "2.0 fps", "0:45 left"}},
      {2684, 10.0, {"frame 2684, written 45/91", " 49.5 %", "4.5 fps", "0:10 left"}},
      {2730, 20.0, {"written 91/91", "100.0 %", "[########################]", "0:00 left"}},
  };
  for (const auto& c : cases) {
    const std::string line = capture::progressLine(c.frame, 2640, 2730, c.seconds);
    for (const char* part : c.parts) EXPECT_NE(line.find(part), std::string::npos) << part << " in: " << line;
  }
  // From frame 1 there is no stepping phase; a bar never passes 100 %.
  EXPECT_NE(capture::progressLine(250, 1, 1000, 10.0).find("written 250/1000  25.0 %   25.0 fps 0:30 left"),
            std::string::npos);
  EXPECT_NE(capture::progressLine(1010, 1, 1000, 10.0).find("100.0 %"), std::string::npos);
  EXPECT_EQ(capture::clockText(3725.0), "1:02:05");
  EXPECT_EQ(capture::clockText(59.4), "0:59");
}

TEST(Summary, CountsFilesInTheRightNumber) {
  capture::CaptureSettings settings;
  settings.options.framesDir = "out";
  capture::CaptureReport report;
  report.firstFrame = report.lastFrame = 2700;
  report.wallSeconds = 1.0;
  EXPECT_NE(capture::summaryLine(settings, report).find("out/ (1 PNG file)"), std::string::npos)
      << capture::summaryLine(settings, report);
  report.lastFrame = 2701;
  EXPECT_NE(capture::summaryLine(settings, report).find("out/ (2 PNG files)"), std::string::npos);
}

TEST(VideoEncoder, QualityAndContainerReachFfmpeg) {
  auto after = [](const std::vector<std::string>& args, const std::string& name) {
    for (size_t i = 0; i + 1 < args.size(); ++i)
      if (args[i] == name) return args[i + 1];
    return std::string("(missing)");
  };
  const auto defaults = capture::encoderArguments(64, 48, 30, capture::VideoQuality{}, "v.mp4");
  EXPECT_EQ(after(defaults, "-crf"), "18");
  EXPECT_EQ(after(defaults, "-preset"), "ultrafast");
  const auto chosen = capture::encoderArguments(64, 48, 30, capture::VideoQuality{28, "medium"}, "v.mp4");
  EXPECT_EQ(after(chosen, "-crf"), "28");
  EXPECT_EQ(after(chosen, "-preset"), "medium");
  for (const char* format : {"mp4", "matroska", "mov"}) {
    const auto mux = capture::muxArguments("v.mp4", "", capture::kMixRate, format, "out");
    EXPECT_EQ(after(mux, "-f"), format);
    EXPECT_EQ(after(mux, "-y"), "out");
  }
}

}  // namespace
