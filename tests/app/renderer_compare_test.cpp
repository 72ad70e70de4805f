// The two renderers draw the same show: frames at demo times spread over
// every section, drawn headless by the classic (fixed-function) and the
// shader backend through the player's own frame driver, compared pixel by
// pixel.
//
// Tolerance, from what was measured on Mesa's llvmpipe at 400 x 300: the
// backends compute the same matrices and split quads alike, but the fixed
// pipeline and the shader round colours a little differently, so channels
// differ by up to 2 levels (mean under 0.01 level per channel), and at most
// 2 pixels of a frame (where a triangle edge meets a sharp texel) differ by
// more (up to 40 levels). The limits below allow 30 times that. A wrong
// matrix, a dropped quad, a missing blend or a wrong texture changes more
// pixels by more: even the faint overlay (about 5 levels over the whole
// frame) is caught.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/headless_driver.h"
#include "gfx/draw.h"
#include "gfx/draw_error.h"
#include "support/frame_compare.h"

namespace {

constexpr int kWidth = 400, kHeight = 300;
constexpr int kFps = 10;  // the step sequence is the same for both renderers; fewer steps, quicker test
// The tolerance is the one the Windows capture check uses too
// (support/frame_compare.h: kRendererLevels, kRendererFractionOver,
// kRendererMeanLevels).

struct Moment {
  double demoTime;
  const char* what;
};

// One or more moments of every section of the show.
const Moment kMoments[] = {
    {1.0, "the iris closed"},         {6.0, "the iris opening, flowers"},
    {12.0, "ribbons"},                {19.0, "flowers and ribbons"},
    {33.0, "the water rising"},       {40.6, "the red flash"},
    {45.0, "the glow ring"},          {50.0, "rosettes"},
    {54.5, "the white background"},   {58.0, "the first closing picture"},
    {63.0, "the second closing picture"}, {66.5, "the third closing picture"},
    {69.0, "the iris closing"},       {75.0, "the fade-out"},
};

// Every moment's frame as one renderer draws it; `overlay` draws the
// brightening overlay on every frame.
std::vector<std::vector<uint8_t>> drawMoments(gfx::Renderer renderer, bool overlay, size_t count) {
  std::vector<std::vector<uint8_t>> frames;
  app::HeadlessRun run;
  std::string error;
  if (!app::openHeadlessRun(run, kWidth, kHeight, kFps, error, renderer)) {
    ADD_FAILURE() << error;
    return frames;
  }
  EXPECT_EQ(run.renderer, renderer) << "the " << gfx::rendererName(renderer) << " renderer did not start";
  run.show->settings.overlayEnabled = overlay;
  for (size_t i = 0; i < count; ++i) {
    const double time = kMoments[i].demoTime;
    // Unseen up to the last step before the moment, then the frame itself.
    while (app::headlessDemoTime(run) + 1.5 / kFps < time) {
      if (!app::stepHeadlessFrame(run, true)) break;
    }
    while (app::headlessDemoTime(run) < time) {
      if (!app::stepHeadlessFrame(run)) break;
    }
    frames.emplace_back();
    app::readHeadlessFrame(run, frames.back());
    const gfx::DrawError fault = gfx::takeDrawError();
    EXPECT_TRUE(fault.text.empty()) << fault.text << " at demo time " << app::headlessDemoTime(run);
  }
  app::closeHeadlessRun(run);
  return frames;
}

void expectAlike(const std::vector<uint8_t>& classic, const std::vector<uint8_t>& shader, const char* what) {
  const FrameDifference d = compareFrames(classic, shader, kRendererLevels);
  EXPECT_LE(d.fractionOver(), kRendererFractionOver) << what << ": " << d.pixelsOver << " pixels differ by more than "
                                                    << kRendererLevels << " levels (largest " << d.maxLevels << ")";
  EXPECT_LE(d.meanLevels, kRendererMeanLevels) << what;
  std::printf("%-28s largest %3d levels, %6zu pixels over %d (%.4f%%), mean %.4f\n", what, d.maxLevels,
              d.pixelsOver, kRendererLevels, 100.0 * d.fractionOver(), d.meanLevels);
}

class RendererCompare : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(chdir(ZENTROVA_BINARY_DIR "/bin"), 0); }
};

TEST_F(RendererCompare, BothRenderersDrawEverySectionAlike) {
  const size_t count = sizeof kMoments / sizeof kMoments[0];
  const auto classic = drawMoments(gfx::Renderer::Classic, false, count);
  const auto shader = drawMoments(gfx::Renderer::Shader, false, count);
  ASSERT_EQ(classic.size(), count);
  ASSERT_EQ(shader.size(), count);
  for (size_t i = 0; i < count; ++i) expectAlike(classic[i], shader[i], kMoments[i].what);
}

TEST_F(RendererCompare, OverlayDrawsAlike) {
  // Up to the flowers and ribbons at 19 s with the overlay on every frame.
  const auto classic = drawMoments(gfx::Renderer::Classic, true, 4);
  const auto shader = drawMoments(gfx::Renderer::Shader, true, 4);
  ASSERT_EQ(classic.size(), 4u);
  ASSERT_EQ(shader.size(), 4u);
  expectAlike(classic[3], shader[3], "overlay over flowers and ribbons");
  // The comparison catches a dropped quad, even this faint one: the frame
  // without the overlay's full-screen quad is outside the tolerance.
  const auto plain = drawMoments(gfx::Renderer::Shader, false, 4);
  ASSERT_EQ(plain.size(), 4u);
  const FrameDifference dropped = compareFrames(plain[3], shader[3], kRendererLevels);
  EXPECT_GT(dropped.fractionOver(), kRendererFractionOver);
  EXPECT_GT(dropped.meanLevels, kRendererMeanLevels);
}

// And a frame from elsewhere in the show (layers moved, added, dropped) is
// far outside it.
TEST_F(RendererCompare, ToleranceCatchesMovedLayers) {
  const auto frames = drawMoments(gfx::Renderer::Classic, false, 4);
  ASSERT_EQ(frames.size(), 4u);
  const FrameDifference d = compareFrames(frames[2], frames[3], kRendererLevels);
  EXPECT_GT(d.fractionOver(), kRendererFractionOver);
}

}  // namespace
