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

namespace {

// The frames of one headless run at the given demo times.
std::vector<Frame> framesOfOneRun(const std::vector<double>& times, int fps) {
  app::HeadlessRun run;
  std::string error;
  std::vector<Frame> frames;
  EXPECT_TRUE(app::openHeadlessRun(run, kWidth, kHeight, fps, error)) << error;
  for (double t : times) {
    if (!app::runHeadlessUntil(run, t)) break;
    Frame frame;
    frame.demoTime = app::headlessDemoTime();
    app::readHeadlessFrame(run, frame.rgba);
    frames.push_back(frame);
  }
  app::closeHeadlessRun(run);
  return frames;
}

}  // namespace

// Two shows in one process: the second starts from a fresh record and draws
// the first one's frames (random draws, ribbons, clock, fade), so nothing of
// a run is carried over to the next.
TEST(TwoShows, TheSecondRunDrawsTheFirstRunsFrames) {
  ASSERT_EQ(chdir(ZENTROVA_BINARY_DIR "/bin"), 0);
  // The swirls, the ribbons growing in, and the fade-out.
  const std::vector<double> times = {2.0, 16.7, 75.0};
  const std::vector<Frame> first = framesOfOneRun(times, 30);
  const std::vector<Frame> second = framesOfOneRun(times, 30);
  ASSERT_EQ(first.size(), times.size());
  ASSERT_EQ(second.size(), times.size());
  for (size_t i = 0; i < times.size(); ++i) {
    EXPECT_EQ(first[i].demoTime, second[i].demoTime);
    EXPECT_TRUE(first[i].rgba == second[i].rgba) << "frame at demo time " << first[i].demoTime;
  }
}
