// zentrova-capture at video sizes: a 1920 x 1080 frame holds the 800 x 600
// picture drawn larger (4:3, centred) between black columns; --stretch fills
// the frame instead; --supersample 2 smooths the edges. The fixture runs
// capture demo second 16.7 (textured ribbons, their trails and the flowers).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "capture/png_file.h"
#include "support/frame_compare.h"
#include "capture_test_support.h"
#include "geometry/letterbox.h"

namespace fs = std::filesystem;

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  const uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

Picture load(const std::string& run) {
  const auto files = capture_test::pngFiles(fs::path(CAPTURE_OUT) / run);
  Picture picture;
  if (files.size() != 1) {
    ADD_FAILURE() << run << ": " << files.size() << " frames, not 1";
    return picture;
  }
  std::string error;
  EXPECT_TRUE(capture::readPngRgb(files[0].string(), picture.rgb, picture.width, picture.height, error)) << error;
  return picture;
}

bool columnBlack(const Picture& p, int x) {
  for (int y = 0; y < p.height; ++y) {
    const uint8_t* c = p.at(x, y);
    if (c[0] || c[1] || c[2]) return false;
  }
  return true;
}

// The region x0 .. x0 + w, y0 .. y0 + h of `p` resampled to width x height
// by area averaging (each target pixel the mean of the source area it
// covers, partly covered source pixels weighted by their share).
Picture areaResample(const Picture& p, int x0, int y0, int w, int h, int width, int height) {
  Picture out;
  out.width = width;
  out.height = height;
  out.rgb.resize(static_cast<size_t>(width) * height * 3);
  const double sx = static_cast<double>(w) / width, sy = static_cast<double>(h) / height;
  for (int ty = 0; ty < height; ++ty) {
    for (int tx = 0; tx < width; ++tx) {
      double sum[3] = {0, 0, 0}, weight = 0;
      const double ax = tx * sx, bx = ax + sx, ay = ty * sy, by = ay + sy;
      // Rounding may put the last edge a hair past the region: stay inside it.
      const int yEnd = std::min(static_cast<int>(std::ceil(by)), h), xEnd = std::min(static_cast<int>(std::ceil(bx)), w);
      for (int y = static_cast<int>(ay); y < yEnd; ++y) {
        const double wy = std::min<double>(y + 1, by) - std::max<double>(y, ay);
        for (int x = static_cast<int>(ax); x < xEnd; ++x) {
          const double wx = std::min<double>(x + 1, bx) - std::max<double>(x, ax);
          const uint8_t* c = p.at(x0 + x, y0 + y);
          for (int k = 0; k < 3; ++k) sum[k] += wx * wy * c[k];
          weight += wx * wy;
        }
      }
      for (int k = 0; k < 3; ++k)
        out.rgb[(static_cast<size_t>(ty) * width + tx) * 3 + k] = static_cast<uint8_t>(std::lround(sum[k] / weight));
    }
  }
  return out;
}

// Mean channel difference and the share of pixels with a channel off by
// more than 64.
FrameDifference compare(const Picture& a, const Picture& b) { return compareFrames(a.rgb, b.rgb, 64, 3); }

// Hard steps: a jump in brightness (sum of the channels) of more than
// `threshold` between two neighbouring pixels (across or down) inside the
// picture, with no pixel in between: the pixel before and the one after
// each stay within 8 of their neighbour. An aliased edge is a staircase of
// such jumps; a smoothed edge passes through a pixel of a mixed colour.
size_t hardSteps(const Picture& p, const PixelRect& picture, int threshold) {
  auto light = [&](int x, int y) {
    const uint8_t* c = p.at(x, y);
    return c[0] + c[1] + c[2];
  };
  constexpr int kFlat = 8;
  auto hard = [&](int a, int b, int c, int d) {
    return std::abs(b - c) > threshold && std::abs(a - b) <= kFlat && std::abs(c - d) <= kFlat;
  };
  size_t steps = 0;
  for (int y = picture.y + 1; y + 2 < picture.y + picture.height; ++y) {
    for (int x = picture.x + 1; x + 2 < picture.x + picture.width; ++x) {
      if (hard(light(x - 1, y), light(x, y), light(x + 1, y), light(x + 2, y))) ++steps;
      if (hard(light(x, y - 1), light(x, y), light(x, y + 1), light(x, y + 2))) ++steps;
    }
  }
  return steps;
}

TEST(CaptureSizes, A1080pFrameHoldsThe4To3PictureBetweenBlackColumns) {
  const Picture wide = load("size-1920x1080");
  ASSERT_EQ(wide.width, 1920);
  ASSERT_EQ(wide.height, 1080);
  const PixelRect picture = letterbox(1920, 1080);
  ASSERT_EQ(picture, (PixelRect{240, 0, 1440, 1080}));
  for (int x : {0, 100, 239, 1680, 1800, 1919}) EXPECT_TRUE(columnBlack(wide, x)) << "column " << x;
  // The picture reaches both of its edges.
  for (int x : {240, 241, 1678, 1679}) EXPECT_FALSE(columnBlack(wide, x)) << "column " << x;
}

// Drawn at 1440 x 1080 instead of 800 x 600, the same picture differs only
// where an edge or a texel falls on other pixels: averaged back down to
// 800 x 600 (area averaging) it matches the 800 x 600 frame closely.
// Measured at 16.7 s: mean difference 0.69 levels a channel (0.75
// supersampled), 0.04 % of pixels off by more than 64 (edges of thin
// lines). The tolerance is a mean under 2 and under 0.3 % of pixels far
// off; a picture only 9 source columns (0.6 %) too narrow already gives a
// mean of 3.95, which the last check shows.
TEST(CaptureSizes, ThePictureScaledDownMatchesThe800x600Frame) {
  const Picture reference = load("size-800x600");
  ASSERT_EQ(reference.width, 800);
  for (const char* run : {"size-1920x1080", "size-1920x1080-ss2"}) {
    const Picture wide = load(run);
    ASSERT_EQ(wide.width, 1920) << run;
    const Picture middle = areaResample(wide, 240, 0, 1440, 1080, 800, 600);
    const FrameDifference d = compare(middle, reference);
    std::printf("%s: mean difference %.2f, pixels off by more than 64: %.3f %%\n", run, d.meanLevels, 100.0 * d.fractionOver());
    EXPECT_LT(d.meanLevels, 2.0) << run;
    EXPECT_LT(d.fractionOver(), 0.003) << run;
    // The check can fail: the same comparison from 9 source columns further
    // right (about five columns of the 800 x 600 frame).
    const Picture shifted = areaResample(wide, 240 + 9, 0, 1440 - 9, 1080, 800, 600);
    const double shiftedMean = compare(shifted, reference).meanLevels;
    std::printf("%s: the same %d columns narrower: mean difference %.2f\n", run, 9, shiftedMean);
    EXPECT_GT(shiftedMean, 2 * d.meanLevels) << run;
  }
}

// Supersampling turns each aliased step along an edge into two or more
// smaller ones: measured at 16.7 s, the plain frame has 3,876 hard steps,
// the 2 x 2 supersampled one 952 (25 %); the test asks for under half.
TEST(CaptureSizes, SupersamplingMakesEdgesSmoother) {
  const Picture plain = load("size-1920x1080"), smooth = load("size-1920x1080-ss2");
  ASSERT_EQ(plain.width, 1920);
  ASSERT_EQ(smooth.width, 1920);
  const PixelRect picture = letterbox(1920, 1080);
  for (int x : {0, 239, 1680, 1919}) EXPECT_TRUE(columnBlack(smooth, x)) << "column " << x;
  const size_t plainSteps = hardSteps(plain, picture, 60), smoothSteps = hardSteps(smooth, picture, 60);
  std::printf("hard steps: plain %zu, supersampled %zu\n", plainSteps, smoothSteps);
  ASSERT_GT(plainSteps, 1000u) << "the frame has edges to judge";
  EXPECT_LT(static_cast<double>(smoothSteps), 0.5 * static_cast<double>(plainSteps));
}

TEST(CaptureSizes, StretchFillsTheFrame) {
  const Picture kept = load("size-192x108"), stretched = load("size-192x108-stretch");
  ASSERT_EQ(kept.width, 192);
  ASSERT_EQ(stretched.width, 192);
  EXPECT_TRUE(columnBlack(kept, 0));
  EXPECT_TRUE(columnBlack(kept, 191));
  EXPECT_FALSE(columnBlack(stretched, 0));
  EXPECT_FALSE(columnBlack(stretched, 191));
}

}  // namespace
