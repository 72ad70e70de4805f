// The player's frame driver run headless, frame by frame, with a virtual
// clock of exactly 60 counts per second: the end of the show at demo time
// 74, Escape, minimising, and the frame on which the fade-out ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "app/desktop_events.h"
#include "app/desktop_player.h"
#include "app/headless_driver.h"
#include "app/viewer_keys.h"
#include "show/show_end.h"
#include "support/gl_fixture.h"

namespace {

constexpr double kFadeLength = static_cast<double>(0.999f) / static_cast<double>(0.35f);

class FrameDriver : public GlTest {
 protected:
  static int64_t frame;
  static int endCalls;
  std::unique_ptr<app::DesktopPlayer> player_ = std::make_unique<app::DesktopPlayer>();
  show::Show& show_ = player_->show;

  void sendKey(platform::EventType type) {
    platform::Event event;
    event.type = type;
    event.key = platform::Key::Escape;
    app::windowProcedure(*player_, event);
  }

  void sendMinimised(bool minimised) {
    platform::Event event;
    event.type = minimised ? platform::EventType::Minimised : platform::EventType::Restored;
    event.minimised = minimised;
    app::windowProcedure(*player_, event);
  }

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
    app::prepareHeadlessShow(show_, gl_.width, gl_.height, 60);
    show::ShowClock clock;
    clock.counter = counter;
    clock.playMusic = false;
    ASSERT_TRUE(show::start(show_, clock, error)) << error;
  }

  // One idle pass of the loop, one sixtieth of a second after the last.
  void pass() {
    ++frame;
    if (app::idlePass(*player_) == show::FrameEnd::ShowEnded) ++endCalls;
  }
  // Passes until one ended the show; false if none did within `limit` passes.
  bool runToTheEnd(int limit) {
    for (int i = 0; i < limit && endCalls == 0; ++i) pass();
    return endCalls == 1;
  }
};
int64_t FrameDriver::frame = 0;
int FrameDriver::endCalls = 0;

TEST_F(FrameDriver, EndsByItselfAfterDemoTime74WithAFadeOf2Point85Seconds) {
  double before = 0.0;
  while (!show_.ending && frame < 6000) {
    before = show_.demoClock.demoTime;
    pass();
  }
  ASSERT_TRUE(show_.ending);
  EXPECT_LE(before, show::kShowEnd);
  EXPECT_GT(show_.demoClock.demoTime, show::kShowEnd);
  EXPECT_DOUBLE_EQ(show_.fadeStart, show_.demoClock.demoTime);  // the first fade frame
  EXPECT_LT(show_.fadeStart, show::kShowEnd + 1.0 / 60.0 + 1e-9);

  ASSERT_TRUE(runToTheEnd(1000));
  const double fadeLength = show_.demoClock.demoTime - show_.fadeStart;
  EXPECT_GT(fadeLength, kFadeLength);
  EXPECT_LT(fadeLength, kFadeLength + 1.0 / 60.0);
  EXPECT_EQ(show_.framesDrawn, frame);
}

TEST_F(FrameDriver, EscapeStartsTheFadeOnTheNextFrameAndOnlyOnce) {
  for (int i = 0; i < 30; ++i) pass();
  const double pressedAt = show_.demoClock.demoTime;
  sendKey(platform::EventType::KeyDown);  // between two frames: the end is asked for at once
  EXPECT_TRUE(show_.ending);
  EXPECT_LT(show_.fadeStart, 0.0);

  pass();  // the first fade frame
  const double firstFadeFrame = show_.demoClock.demoTime;
  EXPECT_GT(firstFadeFrame, pressedAt);
  EXPECT_DOUBLE_EQ(show_.fadeStart, firstFadeFrame);
  for (int i = 0; i < 10; ++i) pass();  // still held
  sendKey(platform::EventType::KeyUp);
  EXPECT_DOUBLE_EQ(show_.fadeStart, firstFadeFrame);
  EXPECT_TRUE(show_.ending);

  ASSERT_TRUE(runToTheEnd(1000));
  EXPECT_NEAR(show_.demoClock.demoTime - firstFadeFrame, kFadeLength, 1.0 / 60.0);
}

TEST_F(FrameDriver, MinimisedDrawsNothingAndTheClockCatchesUpOnRestore) {
  for (int i = 0; i < 10; ++i) pass();
  const long long drawn = show_.framesDrawn;
  const double demoTime = show_.demoClock.demoTime;

  sendMinimised(true);
  for (int i = 0; i < 120; ++i) pass();  // two seconds minimised
  EXPECT_EQ(show_.framesDrawn, drawn);
  EXPECT_DOUBLE_EQ(show_.demoClock.demoTime, demoTime);

  sendMinimised(false);
  pass();
  EXPECT_NEAR(show_.demoClock.dt, 121.0 / 60.0, 1e-9);  // the whole pause in one step
  EXPECT_FALSE(show_.ending);
}

}  // namespace

namespace {

// The viewer's keys, one by one from a show paused at frame 1200 (20 s): what
// each sets the show to, and that a held Space does not pause again.
class ViewerKeys : public FrameDriver {};

TEST_F(ViewerKeys, EachKeySetsTheShowWhereItSays) {
  struct Case {
    platform::Key key;
    bool withShift;
    double expected;  // demo time of the frame drawn next, seconds
  };
  const Case cases[] = {
      {platform::Key::Right, false, 25.0},    {platform::Key::Left, false, 15.0},
      {platform::Key::Right, true, 21.0},     {platform::Key::Left, true, 19.0},
      {platform::Key::PageDown, false, 35.0}, {platform::Key::PageUp, false, 5.0},
      {platform::Key::Home, false, 1.0 / 60}, {platform::Key::A, false, 20.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::keyIndex(c.key));
    show::seek(show_, 20.0);
    show::pause(show_);
    platform::Event event;
    event.type = platform::EventType::KeyDown;
    event.key = c.key;
    event.withShift = c.withShift;
    const app::ViewerKey did = app::applyViewerKey(show_, event);
    EXPECT_EQ(did, c.key == platform::Key::A ? app::ViewerKey::None : app::ViewerKey::Sought);
    EXPECT_NEAR(show::demoTime(show_), c.expected, 1e-9);
    EXPECT_TRUE(show_.paused) << "a seek resumed a paused show";
    show::resume(show_);
  }
  // Back before 0 is 0; Space pauses, its repeat does not resume.
  show::seek(show_, 3.0);
  platform::Event left;
  left.type = platform::EventType::KeyDown;
  left.key = platform::Key::Left;
  app::applyViewerKey(show_, left);
  EXPECT_NEAR(show::demoTime(show_), 1.0 / 60, 1e-9);
  platform::Event space = left;
  space.key = platform::Key::Space;
  EXPECT_EQ(app::applyViewerKey(show_, space), app::ViewerKey::PausedOrResumed);
  EXPECT_TRUE(show_.paused);
  space.repeated = true;
  EXPECT_EQ(app::applyViewerKey(show_, space), app::ViewerKey::None);
  EXPECT_TRUE(show_.paused);
}

}  // namespace
