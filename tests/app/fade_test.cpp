#include <gtest/gtest.h>

#include "show/fade.h"

namespace {

constexpr double kRate = 0.35f;  // the fade rate as the program uses it

TEST(FadeLevel, StartsOnTheFirstFadeFrame) {
  double fadeStart = -1.0;
  const show::FadeLevel first = show::fadeLevel(74.0123, fadeStart);
  EXPECT_DOUBLE_EQ(fadeStart, 74.0123);
  EXPECT_DOUBLE_EQ(first.fade, 0.0);
  EXPECT_EQ(first.volume, 255);
  EXPECT_FALSE(first.finished);

  const show::FadeLevel later = show::fadeLevel(75.0123, fadeStart);
  EXPECT_DOUBLE_EQ(fadeStart, 74.0123);  // kept once set
  EXPECT_NEAR(later.fade, kRate, 1e-12);
}

TEST(FadeLevel, FadeVolumeAndEnd) {
  struct Case {
    const char* what;
    double sinceStart;  // demo time minus fadeStart
    double fade;
    int volume;
    bool finished;
  };
  const Case cases[] = {
      {"the demo clock went back: clamped to 0", -0.5, 0.0, 255, false},
      {"one second", 1.0, kRate, 165, false},  // 255 - 89.25 = 165.75, truncated
      {"half way: 127.5 truncates to 127", 0.5 / kRate, 0.5, 127, false},
      {"just below the single-precision 0.999", 0.999000006 / kRate, 0.999000006, 0, false},
      {"just above it", 0.99900002 / kRate, 0.99900002, 0, true},
      {"long past: clamped to 1", 10.0, 1.0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double fadeStart = 100.0;
    const show::FadeLevel level = show::fadeLevel(100.0 + c.sinceStart, fadeStart);
    EXPECT_NEAR(level.fade, c.fade, 1e-9);
    EXPECT_EQ(level.volume, c.volume);
    EXPECT_EQ(level.finished, c.finished);
  }
}

TEST(FadeLevel, EndsAbout2Point85SecondsAfterItsStart) {
  // Frames of 1/60 s from a fade start at 74.01: the end is the first frame
  // past 0.999f / 0.35f = 2.8543 s.
  double fadeStart = -1.0;
  int frames = 0;
  double t = 74.01;
  while (!show::fadeLevel(t, fadeStart).finished && frames < 1000) {
    t += 1.0 / 60.0;
    ++frames;
  }
  EXPECT_EQ(frames, 172);  // 171 frames = 2.85 s, 172 = 2.8667 s
  EXPECT_GT(t - fadeStart, 2.8543);
  EXPECT_LT(t - fadeStart, 2.8543 + 1.0 / 60.0);
}

}  // namespace
