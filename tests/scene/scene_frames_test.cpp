// Whole frames of the show rendered headless through the player's own
// start-up and frame driver (app/headless_driver.h), checked for what the
// layers make visible at chosen moments: the iris's black first frame, the
// red flash just after scene time 39.9, the white background after 55.33,
// and the show's end after the fade-out.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/headless_driver.h"
#include "scene/layers.h"
#include "scene_assets.h"

namespace {

using Rgb = std::array<int, 3>;

// The most frequent colour among the rows first .. last - 1 (top row 0).
Rgb modalColour(const std::vector<uint8_t>& rgba, int width, int first, int last, double* share = nullptr) {
  std::map<Rgb, int> counts;
  for (int y = first; y < last; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      ++counts[{p[0], p[1], p[2]}];
    }
  }
  auto best = counts.begin();
  for (auto it = counts.begin(); it != counts.end(); ++it) {
    if (it->second > best->second) best = it;
  }
  if (share) *share = static_cast<double>(best->second) / (static_cast<double>(last - first) * width);
  return best->first;
}

TEST(SceneFrames, WhatTheLayersShowAcrossTheShow) {
  enterAssetDirectory();
  constexpr int kWidth = 800, kHeight = 600;
  app::HeadlessRun run;
  std::string error;
  // 20 frames per second keeps the run short; every frame is drawn as the
  // player draws it for that step. The run stays open to the process's end
  // (the leak checker must still see the driver's libraries).
  ASSERT_TRUE(app::openHeadlessRun(run, kWidth, kHeight, 20, error)) << error;
  std::vector<uint8_t> pixels, previous;

  // The first frame: the iris covers the whole screen in black.
  ASSERT_TRUE(app::stepHeadlessFrame(run));
  app::readHeadlessFrame(run, pixels);
  size_t lit = 0;
  for (size_t i = 0; i < pixels.size(); i += 4) lit += pixels[i] + pixels[i + 1] + pixels[i + 2] != 0;
  EXPECT_EQ(lit, 0u) << "pixels not black in the first frame";

  // The red flash: the last frame up to scene time 39.9 and the first after.
  // The bottom of the view shows mostly the background (the water's alpha
  // fades out towards its foot).
  double before = 0.0;
  while (app::headlessSceneTime(run) <= 39.9) {
    before = app::headlessSceneTime(run);
    app::readHeadlessFrame(run, previous);
    ASSERT_TRUE(app::stepHeadlessFrame(run));
  }
  const double after = app::headlessSceneTime(run);
  app::readHeadlessFrame(run, pixels);
  const Rgb dull = modalColour(previous, kWidth, kHeight - 40, kHeight);
  const Rgb flash = modalColour(pixels, kWidth, kHeight - 40, kHeight);
  const Vector expectedBefore = backgroundColour(before), expectedAfter = backgroundColour(after);
  EXPECT_LT(expectedBefore.x, 0.2);
  EXPECT_GT(expectedAfter.x, 0.8);
  EXPECT_NEAR(dull[0], expectedBefore.x * 255, 20) << "scene time " << before;
  EXPECT_NEAR(flash[0], expectedAfter.x * 255, 20) << "scene time " << after;
  EXPECT_GT(flash[0], dull[0] + 150);
  EXPECT_LT(flash[1], 90);

  // White from 55.33: the most frequent colour of the frame is pure white.
  while (app::headlessSceneTime(run) < 55.5) ASSERT_TRUE(app::stepHeadlessFrame(run));
  EXPECT_GT(app::headlessDemoTime(run), 57.0);  // the scene clock runs at 0.9 since 37
  app::readHeadlessFrame(run, pixels);
  double share = 0.0;
  EXPECT_EQ(modalColour(pixels, kWidth, 0, kHeight, &share), (Rgb{255, 255, 255}));
  EXPECT_GT(share, 0.2);

  // The show ends by itself after demo time 74 and the fade-out.
  while (app::stepHeadlessFrame(run)) {
  }
  EXPECT_TRUE(run.ended);
  EXPECT_GT(app::headlessDemoTime(run), 74.0 + 2.85);
  EXPECT_LT(app::headlessDemoTime(run), 74.0 + 2.86 + 0.1);
}

}  // namespace
