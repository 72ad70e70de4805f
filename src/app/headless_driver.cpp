#include "app/headless_driver.h"

#include <GL/gl.h>

#include <algorithm>

#include "app/demo.h"
#include "app/headless_show.h"
#include "app/show_state.h"
#include "scene/scene.h"

namespace app {

bool openHeadlessRun(HeadlessRun& run, int width, int height, int fps, std::string& error,
                     const PictureFit& fit) {
  if (fps <= 0) {
    error = "frames per second must be positive";
    return false;
  }
  run = HeadlessRun{};
  run.counter.framesPerSecond = fps;
  if (!platform::createHeadlessGl(run.gl, width, height, error)) return false;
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
  const int width = run.gl.width, height = run.gl.height;
  rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  std::vector<uint8_t> bottomUp(rgba.size());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    std::copy_n(&bottomUp[static_cast<size_t>(height - 1 - y) * row], row, &rgba[static_cast<size_t>(y) * row]);
  }
}

void closeHeadlessRun(HeadlessRun& run) {
  platform::destroyHeadlessGl(run.gl);
}

}  // namespace app
