// The show as an object its drivers own, headless at a fixed step: set to
// any demo time (forwards and backwards, both renderers) it draws the frame
// a full run draws there; a late start and a --loop restart likewise; its
// GPU objects dropped and made again change no frame; two shows in one
// process, stepped alternately on one context, draw what each draws alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/headless_driver.h"
#include "gfx/draw.h"
#include "gfx/draw_error.h"
#include "gfx/frame_readback.h"
#include "platform/headless_gl.h"
#include "show/fixed_step.h"
#include "show/show.h"
#include "show/timeline.h"

namespace {

constexpr int kWidth = 160, kHeight = 120;

struct Frame {
  double demoTime = 0.0;
  std::vector<uint8_t> rgba;
};

Frame stepAndRead(app::HeadlessRun& run, bool unseen = false) {
  EXPECT_TRUE(app::stepHeadlessFrame(run, unseen));
  Frame frame;
  frame.demoTime = app::headlessDemoTime(run);
  app::readHeadlessFrame(run, frame.rgba);
  const gfx::DrawError fault = gfx::takeDrawError();
  EXPECT_TRUE(fault.text.empty()) << fault.text << " at demo time " << frame.demoTime;
  return frame;
}

// Opens a run on the generated textures in bin/; closed by the fixture.
class ShowRun : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(chdir(ZENTROVA_BINARY_DIR "/bin"), 0); }
  void TearDown() override { app::closeHeadlessRun(run_); }
  void start(int fps, gfx::Renderer renderer = gfx::Renderer::Classic) {
    app::closeHeadlessRun(run_);
    std::string error;
    ASSERT_TRUE(app::openHeadlessRun(run_, kWidth, kHeight, fps, error, renderer)) << error;
    ASSERT_EQ(run_.renderer, renderer);
  }
  Frame step(bool unseen = false) { return stepAndRead(run_, unseen); }
  app::HeadlessRun run_;
};

// The frames numbered `wanted` of one full run from demo time 0.
std::map<int64_t, Frame> fullRunFrames(app::HeadlessRun& run, const std::vector<int64_t>& wanted) {
  std::map<int64_t, Frame> frames;
  int64_t last = 0;
  for (int64_t k : wanted) last = std::max(last, k);
  while (run.counter.frames < last) {
    const int64_t next = run.counter.frames + 1;
    const bool keep = std::find(wanted.begin(), wanted.end(), next) != wanted.end();
    if (keep) {
      frames[next] = stepAndRead(run);
    } else if (!app::stepHeadlessFrame(run, true)) {
      break;
    }
  }
  return frames;
}

TEST_F(ShowRun, SetToATimeDrawsTheFullRunsFrameForwardsAndBackwards) {
  constexpr int kFps = 20;
  // Before the slowings, inside both (the scene clock and the ribbons carry
  // state from frame to frame there), the red flash, the fade-out, the end.
  const std::vector<double> times = {41.3, 2.0, 73.5, 16.7, 60.0, 36.0, 75.2, 0.0, 66.2};
  for (const gfx::Renderer renderer : {gfx::Renderer::Classic, gfx::Renderer::Shader}) {
    SCOPED_TRACE(gfx::rendererName(renderer));
    std::vector<int64_t> wanted;
    for (double t : times) {
      const int64_t k = show::firstFrameAtOrAfter(t, kFps);
      wanted.push_back(k);
      wanted.push_back(k + 1);  // and the frame after it, stepped on from the seek
    }
    start(kFps, renderer);
    const std::map<int64_t, Frame> full = fullRunFrames(run_, wanted);

    // One run, set from time to time in this order: forwards and backwards.
    start(kFps, renderer);
    for (int i = 0; i < 40; ++i) step();
    for (double t : times) {
      SCOPED_TRACE(t);
      const int64_t k = show::firstFrameAtOrAfter(t, kFps);
      app::seekHeadless(run_, t);
      EXPECT_EQ(run_.counter.frames, k - 1);
      for (const int64_t frame : {k, k + 1}) {
        const auto expected = full.find(frame);
        ASSERT_NE(expected, full.end());
        const Frame drawn = step();
        EXPECT_EQ(run_.counter.frames, frame);
        EXPECT_EQ(drawn.demoTime, expected->second.demoTime) << "frame " << frame;
        EXPECT_TRUE(drawn.rgba == expected->second.rgba) << "frame " << frame << " differs";
      }
    }
  }
}

TEST_F(ShowRun, PastTheEndGivesTheLastFrameAndEndsTheRun) {
  constexpr int kFps = 30;
  start(kFps);
  const int64_t last = show::showLastFrame(kFps);
  app::seekHeadless(run_, 500.0);
  EXPECT_EQ(run_.counter.frames, last - 1);
  EXPECT_TRUE(app::stepHeadlessFrame(run_));  // the frame on which the fade-out finishes
  EXPECT_TRUE(run_.ended);
  EXPECT_FALSE(app::stepHeadlessFrame(run_));
  // Back from the end: the show plays again.
  app::seekHeadless(run_, 10.0);
  EXPECT_FALSE(run_.ended);
  EXPECT_TRUE(app::stepHeadlessFrame(run_));
  EXPECT_NEAR(app::headlessDemoTime(run_), 10.0, 1e-9);
  EXPECT_FALSE(run_.show->ending);
}

TEST_F(ShowRun, LateStartAndFastForwardDrawTheFullRunsFrames) {
  // Inside the slowed-down stretch after scene time 35.
  constexpr double kStart = 41.3;
  constexpr int kFps = 60;
  const int64_t first = show::firstFrameAtOrAfter(kStart, kFps);
  ASSERT_EQ(first, 2478);

  start(kFps);
  const std::map<int64_t, Frame> full = fullRunFrames(run_, {first, first + 1, first + 2});

  start(kFps);
  EXPECT_EQ(app::fastForward(run_, kStart), first - 1);
  EXPECT_LT(app::headlessDemoTime(run_), kStart);
  for (int64_t k = first; k < first + 3; ++k) {
    const Frame late = step();
    EXPECT_EQ(late.demoTime, full.at(k).demoTime);
    EXPECT_TRUE(late.rgba == full.at(k).rgba) << "frame " << k << " differs";
  }
}

TEST_F(ShowRun, PausedFramesHoldThePictureAndTheClock) {
  constexpr int kFps = 30;
  start(kFps);
  for (int i = 0; i < 500; ++i) step(true);
  const Frame before = step();
  show::pause(*run_.show);
  for (int i = 0; i < 3; ++i) {
    const Frame held = step();
    EXPECT_EQ(held.demoTime, before.demoTime);
    EXPECT_TRUE(held.rgba == before.rgba) << "a paused frame moved";
  }
  // Resumed, the show goes on as if it had never paused: the frames after
  // it are those of a run without the pause.
  run_.counter.frames -= 3;  // the paused frames were no steps of the run
  show::resume(*run_.show);
  const Frame after = step();

  app::HeadlessRun plain;
  std::string error;
  ASSERT_TRUE(app::openHeadlessRun(plain, kWidth, kHeight, kFps, error, gfx::Renderer::Classic)) << error;
  for (int i = 0; i < 501; ++i) app::stepHeadlessFrame(plain, true);
  const Frame expected = stepAndRead(plain);
  app::closeHeadlessRun(plain);
  EXPECT_EQ(after.demoTime, expected.demoTime);
  EXPECT_TRUE(after.rgba == expected.rgba);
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
  run_.show->settings.loopShow = true;
  int64_t frames = 30;
  while (!run_.show->ending && frames < 5000) step(true), ++frames;
  ASSERT_TRUE(run_.show->ending);
  while (run_.show->ending && frames < 5000) step(true), ++frames;
  run_.show->settings.loopShow = false;
  ASSERT_FALSE(run_.show->ending) << "the fade-out did not restart the show";
  EXPECT_LT(app::headlessDemoTime(run_), 1e-9);

  for (const Frame& expected : firstRun) {
    const Frame again = step();
    EXPECT_EQ(again.demoTime, expected.demoTime);
    EXPECT_TRUE(again.rgba == expected.rgba) << "second run differs at demo time " << expected.demoTime;
  }
}

TEST_F(ShowRun, RemadeGpuObjectsDrawTheSameFrames) {
  constexpr int kFps = 10;
  for (const gfx::Renderer renderer : {gfx::Renderer::Classic, gfx::Renderer::Shader}) {
    for (const bool contextLost : {false, true}) {
      SCOPED_TRACE(std::string(gfx::rendererName(renderer)) + (contextLost ? ", context lost" : ", dropped"));
      start(kFps, renderer);
      // The flowers and ribbons at 14 s (every texture but the closing
      // pictures) and the first closing picture at 57 s.
      const std::map<int64_t, Frame> full = fullRunFrames(run_, {140, 141, 570});
      start(kFps, renderer);
      for (int i = 0; i < 139; ++i) step(true);
      std::string error;
      ASSERT_TRUE(app::remakeHeadlessGpuObjects(run_, contextLost, error)) << error;
      for (const int64_t k : {int64_t{140}, int64_t{141}}) {
        const Frame drawn = step();
        EXPECT_TRUE(drawn.rgba == full.at(k).rgba) << "frame " << k << " differs after the remake";
      }
      while (run_.counter.frames < 569) step(true);
      EXPECT_TRUE(step().rgba == full.at(570).rgba) << "frame 570 differs after the remake";
    }
  }
}

// The frames of one run at the given demo times.
std::vector<Frame> framesOfOneRun(const std::vector<double>& times, int fps) {
  app::HeadlessRun run;
  std::string error;
  std::vector<Frame> frames;
  EXPECT_TRUE(app::openHeadlessRun(run, kWidth, kHeight, fps, error, gfx::Renderer::Classic)) << error;
  for (double t : times) {
    if (!app::runHeadlessUntil(run, t)) break;
    Frame frame;
    frame.demoTime = app::headlessDemoTime(run);
    app::readHeadlessFrame(run, frame.rgba);
    frames.push_back(frame);
  }
  app::closeHeadlessRun(run);
  return frames;
}

// Two shows in one process, on one context, stepped alternately (the
// second a second behind): each draws the frames it draws alone, so
// nothing of one show (random draws, ribbons, clock, fade, textures) leaks
// into the other.
TEST(TwoShows, SteppedAlternatelyEachDrawsItsOwnFrames) {
  ASSERT_EQ(chdir(ZENTROVA_BINARY_DIR "/bin"), 0);
  constexpr int kFps = 20;
  // The swirls, the ribbons growing in, the red flash, and the fade-out.
  const std::vector<double> times = {2.0, 16.7, 40.6, 75.0};
  const std::vector<Frame> alone = framesOfOneRun(times, kFps);
  ASSERT_EQ(alone.size(), times.size());

  platform::HeadlessGl gl;
  std::string error;
  ASSERT_TRUE(platform::createHeadlessGl(gl, kWidth, kHeight, error)) << error;
  ASSERT_TRUE(gfx::startDrawing(gfx::Renderer::Classic, error)) << error;
  struct Side {
    std::unique_ptr<show::Show> show = std::make_unique<show::Show>();
    show::FixedStepCounter counter;
    size_t next = 0;  // the next of `times` to read
  } sides[2];
  for (Side& side : sides) {
    side.counter.framesPerSecond = kFps;
    app::prepareHeadlessShow(*side.show, kWidth, kHeight, kFps);
    show::ShowClock clock;
    clock.counter = show::fixedStepSource(side.counter);
    clock.playMusic = false;
    ASSERT_TRUE(show::start(*side.show, clock, error)) << error;
  }
  for (int i = 0; i < kFps; ++i) {  // the second starts a second later
    ++sides[0].counter.frames;
    show::frame(*sides[0].show);
  }
  bool going = true;
  while (going) {
    going = false;
    for (Side& side : sides) {
      if (side.next == times.size()) continue;
      going = true;
      ++side.counter.frames;
      show::frame(*side.show);
      if (side.show->demoClock.demoTime < times[side.next]) continue;
      Frame frame;
      frame.demoTime = side.show->demoClock.demoTime;
      gfx::readFrame(kWidth, kHeight, frame.rgba);
      EXPECT_EQ(frame.demoTime, alone[side.next].demoTime);
      EXPECT_TRUE(frame.rgba == alone[side.next].rgba)
          << "show " << (&side - sides) << " at demo time " << frame.demoTime << " differs";
      ++side.next;
    }
  }
  for (Side& side : sides) {
    show::dropGpuObjects(*side.show, false);
    side.show.reset();
  }
  gfx::stopDrawing();
  platform::destroyHeadlessGl(gl);
}

}  // namespace
