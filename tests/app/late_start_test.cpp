// The show started late (the player's --start) and started again (--loop),
// headless at a fixed step: a late start steps the show unseen to its demo
// time, and the frames drawn from there are those a full run draws; a
// restart after the fade-out draws the first run's frames again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/show_settings.h"
#include "app/demo.h"
#include "app/fixed_step.h"
#include "app/headless_driver.h"
#include "app/show_state.h"

namespace {

constexpr int kWidth = 160, kHeight = 120;

struct Frame {
  double demoTime = 0.0;
  std::vector<uint8_t> rgba;
};

class ShowRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(chdir(ZENTROVA_BINARY_DIR "/bin"), 0);
  }
  void TearDown() override {
    if (open_) app::closeHeadlessRun(run_);
  }
  void start(int fps) {
    if (open_) app::closeHeadlessRun(run_);
    std::string error;
    ASSERT_TRUE(app::openHeadlessRun(run_, kWidth, kHeight, fps, error)) << error;
    open_ = true;
  }
  Frame step(bool unseen = false) {
    EXPECT_TRUE(app::stepHeadlessFrame(run_, unseen));
    Frame frame;
    frame.demoTime = app::headlessDemoTime();
    app::readHeadlessFrame(run_, frame.rgba);
    return frame;
  }
  app::HeadlessRun run_;
  bool open_ = false;
};

TEST_F(ShowRun, LateStartDrawsTheFullRunsFrames) {
  // Inside the slowed-down stretch after scene time 35, where the ribbons
  // and the scene clock both carry state from frame to frame.
  constexpr double kStart = 41.3;
  constexpr int kFps = 60;
  const int64_t first = app::firstFrameAtOrAfter(kStart, kFps);
  ASSERT_EQ(first, 2478);

  start(kFps);
  std::vector<Frame> full;
  while (run_.counter.frames < first - 1) step();
  for (int i = 0; i < 3; ++i) full.push_back(step());

  start(kFps);
  EXPECT_EQ(app::fastForward(run_.counter, kStart), first - 1);
  EXPECT_LT(app::headlessDemoTime(), kStart);
  for (const Frame& expected : full) {
    const Frame late = step();
    EXPECT_EQ(late.demoTime, expected.demoTime);
    EXPECT_TRUE(late.rgba == expected.rgba) << "frame at demo time " << expected.demoTime << " differs";
  }
}

TEST_F(ShowRun, UnseenFramesChangeNoPixel) {
  start(20);
  const Frame seen = step();
  for (int i = 0; i < 5; ++i) {
    const Frame unseen = step(true);
    EXPECT_TRUE(unseen.rgba == seen.rgba) << "an unseen frame was drawn";
  }
}

TEST_F(ShowRun, LoopRestartsWithTheFirstRunsFrames) {
  constexpr int kFps = 20;
  start(kFps);
  std::vector<Frame> firstRun;
  for (int i = 0; i < 30; ++i) firstRun.push_back(step());

  // Restart instead of ending, as --loop does.
  app::show().settings.loopShow = true;
  int64_t frames = 30;
  while (!app::show().ending && frames < 5000) step(true), ++frames;
  ASSERT_TRUE(app::show().ending);
  while (app::show().ending && frames < 5000) step(true), ++frames;
  app::show().settings.loopShow = false;
  ASSERT_FALSE(app::show().ending) << "the fade-out did not restart the show";
  EXPECT_LT(app::headlessDemoTime(), 1e-9);

  for (const Frame& expected : firstRun) {
    const Frame again = step();
    EXPECT_EQ(again.demoTime, expected.demoTime);
    EXPECT_TRUE(again.rgba == expected.rgba) << "second run differs at demo time " << expected.demoTime;
  }
}

}  // namespace
