// The player's frame driver run headless, frame by frame, with a virtual
// clock of exactly 60 counts per second: the end of the show at demo time
// 74, Escape, minimising, and the frame on which the fade-out ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "app/frame_driver.h"
#include "app/show_end.h"
#include "app/gl_window.h"
#include "app/headless_show.h"
#include "app/show_state.h"
#include "support/gl_fixture.h"

namespace {

constexpr double kFadeLength = static_cast<double>(0.999f) / static_cast<double>(0.35f);

void sendKey(platform::EventType type) {
  platform::Event event;
  event.type = type;
  event.key = platform::Key::Escape;
  app::windowProcedure(event);
}

void sendMinimised(bool minimised) {
  platform::Event event;
  event.type = minimised ? platform::EventType::Minimised : platform::EventType::Restored;
  event.minimised = minimised;
  app::windowProcedure(event);
}

class FrameDriver : public GlTest {
 protected:
  static int64_t frame;
  static int endCalls;

  void SetUp() override {
    GlTest::SetUp();
    frame = 0;
    endCalls = 0;
    CounterSource counter;
    counter.count = [](void*) { return frame; };
    counter.frequency = [](void*) { return int64_t{60}; };
    // The start-up reads the generated textures, as the player does, from bin/.
    ASSERT_EQ(chdir(ZENTROVA_BINARY_DIR "/bin"), 0);
    std::string error;
    ASSERT_TRUE(app::startHeadlessShow(gl_.width, gl_.height, counter, MusicSource{}, error)) << error;
  }

  // One idle pass of the loop, one sixtieth of a second after the last.
  static void pass() {
    ++frame;
    if (app::runIdlePass() == app::FrameEnd::ShowEnded) ++endCalls;
  }
  // Passes until one ended the show; false if none did within `limit` passes.
  static bool runToTheEnd(int limit) {
    for (int i = 0; i < limit && endCalls == 0; ++i) pass();
    return endCalls == 1;
  }
};
int64_t FrameDriver::frame = 0;
int FrameDriver::endCalls = 0;

TEST_F(FrameDriver, EndsByItselfAfterDemoTime74WithAFadeOf2Point85Seconds) {
  double before = 0.0;
  while (!app::show().ending && frame < 6000) {
    before = app::show().demoClock.demoTime;
    pass();
  }
  ASSERT_TRUE(app::show().ending);
  EXPECT_LE(before, app::kShowEnd);
  EXPECT_GT(app::show().demoClock.demoTime, app::kShowEnd);
  EXPECT_DOUBLE_EQ(app::show().fadeStart, app::show().demoClock.demoTime);  // the first fade frame
  EXPECT_LT(app::show().fadeStart, app::kShowEnd + 1.0 / 60.0 + 1e-9);

  ASSERT_TRUE(runToTheEnd(1000));
  const double fadeLength = app::show().demoClock.demoTime - app::show().fadeStart;
  EXPECT_GT(fadeLength, kFadeLength);
  EXPECT_LT(fadeLength, kFadeLength + 1.0 / 60.0);
  EXPECT_EQ(app::show().framesDrawn, frame);
}

TEST_F(FrameDriver, EscapeStartsTheFadeOnTheNextFrameAndOnlyOnce) {
  for (int i = 0; i < 30; ++i) pass();
  sendKey(platform::EventType::KeyDown);
  pass();  // draws, then sees Escape
  EXPECT_TRUE(app::show().ending);
  EXPECT_LT(app::show().fadeStart, 0.0);
  const double pressedAt = app::show().demoClock.demoTime;

  pass();  // the first fade frame
  const double firstFadeFrame = app::show().demoClock.demoTime;
  EXPECT_GT(firstFadeFrame, pressedAt);
  EXPECT_DOUBLE_EQ(app::show().fadeStart, firstFadeFrame);
  for (int i = 0; i < 10; ++i) pass();  // still held
  sendKey(platform::EventType::KeyUp);
  EXPECT_DOUBLE_EQ(app::show().fadeStart, firstFadeFrame);
  EXPECT_TRUE(app::show().ending);

  ASSERT_TRUE(runToTheEnd(1000));
  EXPECT_NEAR(app::show().demoClock.demoTime - firstFadeFrame, kFadeLength, 1.0 / 60.0);
}

TEST_F(FrameDriver, MinimisedDrawsNothingAndTheClockCatchesUpOnRestore) {
  for (int i = 0; i < 10; ++i) pass();
  const long long drawn = app::show().framesDrawn;
  const double demoTime = app::show().demoClock.demoTime;

  sendMinimised(true);
  for (int i = 0; i < 120; ++i) pass();  // two seconds minimised
  EXPECT_EQ(app::show().framesDrawn, drawn);
  EXPECT_DOUBLE_EQ(app::show().demoClock.demoTime, demoTime);

  sendMinimised(false);
  pass();
  EXPECT_NEAR(app::show().demoClock.dt, 121.0 / 60.0, 1e-9);  // the whole pause in one step
  EXPECT_FALSE(app::show().ending);
}

}  // namespace
