/*
 * Drives a show::Show without a window, on a frame counter that moves only when a frame is stepped
 * or the run is sought. openHeadlessRun makes the context, the drawing layer and the show in that
 * order, and closeHeadlessRun takes them apart so that the GL objects go while their context still
 * exists. Stepping and seeking share run.counter.frames, which is one less than the number of the
 * next frame, and run.ended, which stops further steps.
 */
#include "app/headless_driver.h"


#include "app/drawing_start.h"
#include "gfx/frame_readback.h"
#include "scene/scene.h"
#include "show/picture_view.h"

namespace app {

namespace {

// Rasterisation switched off (GL 3.0): frames drawn in between change no
// pixel but run all of their other work.
void setRasterizerDiscard(bool on) {
  if (on) {
    gfx::enable(gfx::Capability::RasterizerDiscard);
  } else {
    gfx::disable(gfx::Capability::RasterizerDiscard);
  }
}

}  // namespace

void prepareHeadlessShow(show::Show& show, int width, int height, int framesPerSecond, const PictureFit& fit) {
  show.settings.soundEnabled = false;
  show.settings.frameLogEnabled = false;
  show.settings.stepRate = framesPerSecond;
  show.frameInfo.windowTopLeft = Vector(0.0, 0.0, 0.0, 1);
  show.frameInfo.windowBottomRight = Vector(width, height, 0.0, 1);
  show.view.drawable = {width, height};
  show.view.scale = fit.scale;
  show.view.stretch = fit.stretch;
  show::resizeView(show.view, width, height);
}

bool openHeadlessRun(HeadlessRun& run, int width, int height, int fps, std::string& error, gfx::Renderer renderer,
                     const PictureFit& fit) {
  if (fps <= 0) {
    error = "frames per second must be positive";
    return false;
  }
  run = HeadlessRun{};
  run.counter.framesPerSecond = fps;
  const auto makeContext = [&run, width, height](platform::GlProfile profile, std::string& why) {
    // The fallback to another renderer can ask for a second context, so the one from the earlier
    // try is released first.
    platform::destroyHeadlessGl(run.gl);
    return platform::createHeadlessGl(run.gl, width, height, why, profile);
  };
  if (!startDrawingLayer(renderer, makeContext, run.renderer, error)) {
    platform::destroyHeadlessGl(run.gl);
    return false;
  }
  run.show = std::make_unique<show::Show>();
  run.show->settings.renderer = run.renderer;
  prepareHeadlessShow(*run.show, width, height, fps, fit);
  show::ShowClock clock;
  clock.counter = show::fixedStepSource(run.counter);
  clock.playMusic = false;
  if (!show::start(*run.show, clock, error)) {
    // A show exists by now, so the full close is needed, not just the release of the context as
    // above.
    closeHeadlessRun(run);
    return false;
  }
  return true;
}

bool stepHeadlessFrame(HeadlessRun& run, bool unseen) {
  if (run.ended) return false;
  // Without the switch in the context, unseen frames are rasterised as usual.
  const bool discard = unseen && gfx::canDiscardRasterization();
  ++run.counter.frames;
  if (discard) setRasterizerDiscard(true);
  const show::FrameEnd end = show::frame(*run.show);
  if (discard) setRasterizerDiscard(false);
  // The frame that ends the show still returns true; the call after it is the first to return
  // false.
  if (end == show::FrameEnd::ShowEnded && !show::restartIfLooping(*run.show)) run.ended = true;
  return true;
}

bool runHeadlessUntil(HeadlessRun& run, double demoTime) {
  while (run.show->demoClock.demoTime < demoTime) {
    if (!stepHeadlessFrame(run)) return false;
  }
  return true;
}

int64_t fastForward(HeadlessRun& run, double seconds) {
  // If frame 600 is the first at or after `seconds`, last is 599: a new run steps 599 frames here
  // and the next call draws frame 600. A run already at 599 or later steps none.
  const int64_t last = show::firstFrameAtOrAfter(seconds, run.counter.framesPerSecond) - 1;
  int64_t stepped = 0;
  while (run.counter.frames < last && stepHeadlessFrame(run, true)) ++stepped;
  return stepped;
}

void seekHeadless(HeadlessRun& run, double seconds) {
  // The frame numbers go on from the one before the frame drawn next.
  run.counter.frames = show::seek(*run.show, seconds) - 1;
  run.ended = false;
}

bool remakeHeadlessGpuObjects(HeadlessRun& run, bool contextLost, std::string& error) {
  show::dropGpuObjects(*run.show, contextLost);
  if (!contextLost) gfx::stopDrawing();
  // Restarts the renderer already in use, without a fallback, and before the show makes its own
  // objects again.
  if (!gfx::startDrawing(run.renderer, error)) return false;
  return show::remakeGpuObjects(*run.show, error);
}

double headlessDemoTime(const HeadlessRun& run) { return run.show ? run.show->demoClock.demoTime : 0.0; }
double headlessSceneTime(const HeadlessRun& run) { return run.show ? run.show->scene.time : 0.0; }

void readHeadlessFrame(const HeadlessRun& run, std::vector<uint8_t>& rgba) {
  gfx::readFrame(run.gl.width, run.gl.height, rgba);
}

void closeHeadlessRun(HeadlessRun& run) {
  if (run.show) show::stop(*run.show);
  if (run.gl.context) {
    if (run.show) show::dropGpuObjects(*run.show, false);
    gfx::stopDrawing();
  }
  run.show.reset();
  platform::destroyHeadlessGl(run.gl);
}

}  // namespace app
