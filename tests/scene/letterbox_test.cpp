// The picture's place in a surface: 4:3, centred, the rounding stated in
// geometry/letterbox.h.
#include <gtest/gtest.h>

#include "geometry/letterbox.h"

namespace {

TEST(Letterbox, KeepsFourToThreeCentredWithBars) {
  const struct {
    int width, height;
    PixelRect picture;
  } cases[] = {
      {800, 600, {0, 0, 800, 600}},        // the show's own size: filled
      {1024, 768, {0, 0, 1024, 768}},
      {1920, 1080, {240, 0, 1440, 1080}},  // 16:9: columns at both sides
      {3840, 2160, {480, 0, 2880, 2160}},
      {1920, 1200, {160, 0, 1600, 1200}},  // 16:10
      {1000, 500, {166, 0, 667, 500}},     // 666.67 rounds up; the left bar gets the smaller half
      {800, 1000, {0, 200, 800, 600}},     // taller than 4:3: rows above and below
      {801, 1000, {0, 199, 801, 601}},     // 600.75 rounds up; the bottom bar gets the smaller half
      {3, 1, {1, 0, 1, 1}},                // 1.33 rounds to 1
      {1, 1, {0, 0, 1, 1}},                // never smaller than a pixel
      {0, -5, {0, 0, 1, 1}},               // no surface is taken as one pixel
      {16384, 16384, {0, 2048, 16384, 12288}},
  };
  for (const auto& c : cases) {
    const PixelRect got = letterbox(c.width, c.height);
    EXPECT_EQ(got, c.picture) << c.width << "x" << c.height << ": got " << got.x << "," << got.y << " "
                              << got.width << "x" << got.height;
  }
}

TEST(Letterbox, StaysInsideAndBarsDifferByAtMostOnePixel) {
  for (int width = 1; width <= 300; width += 7) {
    for (int height = 1; height <= 300; height += 5) {
      const PixelRect p = letterbox(width, height);
      ASSERT_GE(p.x, 0);
      ASSERT_GE(p.y, 0);
      ASSERT_LE(p.x + p.width, width);
      ASSERT_LE(p.y + p.height, height);
      const int right = width - p.x - p.width, top = height - p.y - p.height;
      ASSERT_TRUE(right == p.x || right == p.x + 1) << width << "x" << height;
      ASSERT_TRUE(top == p.y || top == p.y + 1) << width << "x" << height;
      ASSERT_TRUE(p.width == width || p.height == height) << "one side is spanned";
    }
  }
}

TEST(Letterbox, ScaledKeepsBarsOnWholeOutputPixels) {
  const PixelRect out = letterbox(1920, 1080);
  EXPECT_EQ(scaled(out, 2), (PixelRect{480, 0, 2880, 2160}));
  EXPECT_EQ(scaled(out, 1), out);
}

}  // namespace
