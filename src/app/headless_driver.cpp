#include "app/headless_driver.h"

#include "app/frame_driver.h"
#include "app/show_start.h"
#include "app/gl_window.h"
#include "app/headless_show.h"
#include "app/show_state.h"
#include "gfx/frame_readback.h"
#include "scene/scene.h"

namespace app {

bool openHeadlessRun(HeadlessRun& run, int width, int height, int fps, std::string& error,
                     gfx::Renderer renderer, const PictureFit& fit) {
  if (fps <= 0) {
    error = "frames per second must be positive";
    return false;
  }
  run = HeadlessRun{};
  run.counter.framesPerSecond = fps;
  const auto makeContext = [&run, width, height](platform::GlProfile profile, std::string& why) {
    platform::destroyHeadlessGl(run.gl);
    return platform::createHeadlessGl(run.gl, width, height, why, profile);
  };
  if (!startDrawingLayer(renderer, makeContext, run.renderer, error)) {
    platform::destroyHeadlessGl(run.gl);
    return false;
  }
  if (!startHeadlessShow(width, height, fixedStepSource(run.counter), MusicSource{}, error, fit)) {
    closeHeadlessRun(run);
    return false;
  }
  return true;
}

bool stepHeadlessFrame(HeadlessRun& run, bool unseen) {
  if (run.ended) return false;
  if (stepFixedFrame(run.counter, unseen) == FrameEnd::ShowEnded && !restartIfLooping()) run.ended = true;
  return true;
}

bool runHeadlessUntil(HeadlessRun& run, double demoTime) {
  while (show().demoClock.demoTime < demoTime) {
    if (!stepHeadlessFrame(run)) return false;
  }
  return true;
}

double headlessDemoTime() { return show().demoClock.demoTime; }
double headlessSceneTime() { return show().scene ? show().scene->time : 0.0; }

void readHeadlessFrame(const HeadlessRun& run, std::vector<uint8_t>& rgba) {
  gfx::readFrame(run.gl.width, run.gl.height, rgba);
}

void closeHeadlessRun(HeadlessRun& run) {
  if (run.gl.context) gfx::stopDrawing();
  platform::destroyHeadlessGl(run.gl);
}

}  // namespace app
