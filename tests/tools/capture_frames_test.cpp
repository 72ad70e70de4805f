// zentrova-capture's pictures: two runs give the same bytes; frame k is the
// picture the player's frame driver draws at demo time k/fps (the frames
// before the first one written are only stepped, not rasterised, and change
// nothing); a whole capture ends on the frame where the fade-out ends, whose
// picture is black.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/headless_driver.h"
#include "capture/capture.h"
#include "capture/png_file.h"
#include "capture_test_support.h"

namespace fs = std::filesystem;
using capture_test::ProgramRun;
using capture_test::runCapture;

namespace {

constexpr int kFps = 30;
// The fixture runs a and b: --size 96x72 --fps 30 --from 44 --to 44.3, demo
// seconds where trails, flowers fading out, glow ring, swirls and textured
// ribbons are all on screen.
constexpr int64_t kFirst = 1320, kLast = 1329;

fs::path frames(char run) { return fs::path(CAPTURE_OUT) / (std::string("frames-") + run); }

std::string runLog(char run) {
  std::string text;
  capture_test::readFile(frames(run).string() + ".log", text);
  return text;
}

TEST(CaptureFrames, TwoCapturesOfTheSameFramesAreByteIdentical) {
  const auto a = capture_test::pngFiles(frames('a')), b = capture_test::pngFiles(frames('b'));
  ASSERT_EQ(a.size(), static_cast<size_t>(kLast - kFirst + 1));
  ASSERT_EQ(b.size(), a.size());
  EXPECT_EQ(a.front().filename(), capture::frameFileName(kFirst));
  EXPECT_EQ(a.back().filename(), capture::frameFileName(kLast));
  for (size_t i = 0; i < a.size(); ++i) {
    std::string bytesA, bytesB;
    ASSERT_TRUE(capture_test::readFile(a[i], bytesA));
    ASSERT_TRUE(capture_test::readFile(b[i], bytesB));
    EXPECT_EQ(a[i].filename(), b[i].filename());
    EXPECT_TRUE(bytesA == bytesB) << a[i].filename() << " differs between the runs";
  }
  // Not a terminal: one summary line, naming the span.
  const std::string log = runLog('a');
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find("frames 1320 to 1329"), std::string::npos) << log;
}

TEST(CaptureFrames, FrameKIsWhatTheFrameDriverDrawsAtDemoTimeKOverFps) {
  ASSERT_EQ(capture_test::pngFiles(frames('a')).size(), static_cast<size_t>(kLast - kFirst + 1));
  ASSERT_EQ(chdir(ZENTROVA_BINARY_DIR "/bin"), 0);
  // The reference rasterises every frame from demo time 0 on. Its context
  // stays to the process's end: tearing it down unloads Mesa's driver before
  // the leak check could name the driver's memory.
  static app::HeadlessRun run;
  std::string error;
  ASSERT_TRUE(app::openHeadlessRun(run, 96, 72, kFps, error)) << error;
  std::vector<uint8_t> rgba;
  for (int64_t k = kFirst; k <= kLast; ++k) {
    // Stop on the first frame at or after half a step before k/fps: frame k.
    ASSERT_TRUE(app::runHeadlessUntil(run, (static_cast<double>(k) - 0.5) / kFps));
    ASSERT_EQ(run.counter.frames, k);
    EXPECT_NEAR(app::headlessDemoTime(run), static_cast<double>(k) / kFps, 1e-9);
    app::readHeadlessFrame(run, rgba);

    std::vector<uint8_t> rgb;
    int width = 0, height = 0;
    ASSERT_TRUE(capture::readPngRgb((frames('a') / capture::frameFileName(k)).string(), rgb, width, height, error))
        << error;
    ASSERT_EQ(width, 96);
    ASSERT_EQ(height, 72);
    size_t differing = 0;
    for (size_t p = 0; p < static_cast<size_t>(width) * height; ++p)
      for (size_t c = 0; c < 3; ++c) differing += rgb[p * 3 + c] != rgba[p * 4 + c];
    EXPECT_EQ(differing, 0u) << "frame " << k;
  }
  // The pictures are not trivially alike: the show moves between frames.
  std::string first, last;
  ASSERT_TRUE(capture_test::readFile(frames('a') / capture::frameFileName(kFirst), first));
  ASSERT_TRUE(capture_test::readFile(frames('a') / capture::frameFileName(kLast), last));
  EXPECT_NE(first, last);
}

// Mean of all channels of a PNG, and its largest channel value.
void brightness(const fs::path& file, double& mean, int& peak) {
  std::vector<uint8_t> rgb;
  int width = 0, height = 0;
  std::string error;
  ASSERT_TRUE(capture::readPngRgb(file.string(), rgb, width, height, error)) << error;
  double sum = 0.0;
  peak = 0;
  for (uint8_t v : rgb) sum += v, peak = std::max<int>(peak, v);
  mean = sum / static_cast<double>(rgb.size());
}

TEST(CaptureWholeShow, EndsOnTheFrameWhereTheFadeOutEndsAndThatFrameIsBlack) {
  // Small and slow: the count does not depend on the size, and 10 fps keeps
  // the whole show under 800 frames.
  capture_test::TempFolder folder;
  const ProgramRun run = runCapture({"--size", "32x24", "--fps", "10", "--frames", folder.path.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const capture_test::ShowEnd end = capture_test::expectedShowEnd(10);
  const auto files = capture_test::pngFiles(folder.path);
  ASSERT_EQ(static_cast<int64_t>(files.size()), end.lastFrame);
  // The tool predicts the same end before it starts (to refuse a start past
  // it and to size its progress bar), at any rate.
  for (int fps : {10, 7, 60, 1000})
    EXPECT_EQ(capture::showLastFrame(fps), capture_test::expectedShowEnd(fps).lastFrame) << fps;
  EXPECT_EQ(files.front().filename(), capture::frameFileName(1));
  EXPECT_EQ(files.back().filename(), capture::frameFileName(end.lastFrame));
  EXPECT_NE(run.err.find("the end of the show"), std::string::npos) << run.err;

  // Before the fade the closing pictures are bright; during it every frame
  // is darker than the one before; the last is black.
  double mean = 0.0, previous = 0.0;
  int peak = 0;
  brightness(folder.path / capture::frameFileName(end.fadeStartFrame - 1), previous, peak);
  EXPECT_GT(previous, 20.0);
  for (int64_t k = end.fadeStartFrame; k <= end.lastFrame; ++k) {
    brightness(folder.path / capture::frameFileName(k), mean, peak);
    EXPECT_LE(mean, previous) << "frame " << k;
    previous = mean;
  }
  EXPECT_EQ(peak, 0) << "the fade-out's last frame";
}

TEST(CaptureWholeShow, AStillIsOneFrame) {
  capture_test::TempFolder folder;
  const ProgramRun run = runCapture({"--size", "32x24", "--fps", "10", "--at", "0.45", "--frames", folder.path.string()});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto files = capture_test::pngFiles(folder.path);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].filename(), capture::frameFileName(5));
}

}  // namespace
