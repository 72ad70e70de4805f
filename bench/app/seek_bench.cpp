// Setting the show to a demo time and drawing the frame there, as a viewer
// who drags a time bar sees it: the show set to ten times across the show,
// forwards and backwards (the first seek builds the fixed-step table), each
// followed by its frame at 800 x 600 finished with gfx::finish. Wall-clock
// time, median and worst of the ten, per renderer (seek_*: set and frame;
// set_only: the setting alone, the first one building the fixed-step table).
// The frame alone (a frame stepped without a seek) is reported beside it for
// comparison. The run has drawn the show up to 58 s before (every texture
// used once, as a viewer's show has).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/headless_driver.h"
#include "gfx/draw.h"

namespace {

constexpr int kFps = 60;
// Across the show, out of order: the ribbons, the slowed scene, the red
// flash, the closing pictures, the fade-out.
const double kTimes[] = {45.0, 3.0, 70.0, 20.0, 62.0, 0.5, 38.0, 75.5, 12.0, 54.0};

double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void SeekAndDraw(benchmark::State& state) {
  const auto renderer = static_cast<gfx::Renderer>(state.range(0));
  if (chdir(ZENTROVA_BINARY_DIR "/bin") != 0) return state.SkipWithError("cannot enter " ZENTROVA_BINARY_DIR "/bin");
  std::vector<double> setOnly, seeks, frames;
  for (auto _ : state) {
    app::HeadlessRun run;
    std::string error;
    if (!app::openHeadlessRun(run, 800, 600, kFps, error, renderer) || run.renderer != renderer) {
      app::closeHeadlessRun(run);
      return state.SkipWithError(error.empty() ? "the renderer cannot run here" : error.c_str());
    }
    // One frame first: the driver's first use of each texture is not a seek's.
    app::fastForward(run, 58.0);
    app::stepHeadlessFrame(run);
    for (const double t : kTimes) {
      gfx::finish();
      auto start = std::chrono::steady_clock::now();
      app::seekHeadless(run, t);
      setOnly.push_back(msSince(start));
      app::stepHeadlessFrame(run);
      gfx::finish();
      seeks.push_back(msSince(start));
      start = std::chrono::steady_clock::now();
      app::stepHeadlessFrame(run);
      gfx::finish();
      frames.push_back(msSince(start));
    }
    app::closeHeadlessRun(run);
  }
  std::sort(setOnly.begin(), setOnly.end());
  std::sort(seeks.begin(), seeks.end());
  std::sort(frames.begin(), frames.end());
  state.counters["set_only_worst_ms"] = setOnly.back();
  state.counters["seek_median_ms"] = seeks[seeks.size() / 2];
  state.counters["seek_worst_ms"] = seeks.back();
  state.counters["frame_median_ms"] = frames[frames.size() / 2];
  state.SetLabel(gfx::rendererName(renderer));
}
BENCHMARK(SeekAndDraw)
    ->Arg(static_cast<int>(gfx::Renderer::Classic))
    ->Arg(static_cast<int>(gfx::Renderer::Shader))
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
