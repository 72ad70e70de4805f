// Whole frames of the show rendered headless with Mesa, through the player's
// start-up and frame driver (app/headless_driver.h) at a 1/60 s demo step,
// by each renderer. The frames every 0.5 s of demo time are drawn and timed,
// each finished with gfx::finish so that the rasterisation is counted; the
// steps between them are taken unseen and not timed. Wall-clock time: Mesa's
// rasteriser runs on its own threads.
//
// RenderersAt800x600 draws the same frames with the classic and the shader
// renderer in one run and reports each one's median and 99th percentile and
// their ratio. FrameSize/<renderer>/<width> draws them at 400 x 300,
// 800 x 600 and 1600 x 1200: a frame bound by filling pixels grows with the
// area, one bound by the vertices and driver calls does not.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/headless_driver.h"
#include "gfx/draw.h"

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 60.0;
constexpr int kFps = 60;
constexpr int kFramesBetweenTimed = kFps / 2;  // every 0.5 s of demo time

struct FrameTimes {
  std::vector<double> ms;  // sorted
  double median() const { return ms.empty() ? 0.0 : ms[ms.size() / 2]; }
  double p99() const { return ms.empty() ? 0.0 : ms[ms.size() * 99 / 100]; }
};

// Draws the whole show once; false with `error` when it cannot start.
bool timeShow(gfx::Renderer renderer, int width, int height, FrameTimes& times, std::string& error) {
  app::HeadlessRun run;
  if (!app::openHeadlessRun(run, width, height, kFps, error, renderer)) return false;
  if (run.renderer != renderer) {
    app::closeHeadlessRun(run);
    error = std::string("the ") + gfx::rendererName(renderer) + " renderer cannot run here";
    return false;
  }
  for (int frame = 1;; ++frame) {
    if (frame % kFramesBetweenTimed != 0) {
      if (!app::stepHeadlessFrame(run, true)) break;
      continue;
    }
    gfx::finish();
    const auto start = std::chrono::steady_clock::now();
    if (!app::stepHeadlessFrame(run)) break;
    gfx::finish();
    times.ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  app::closeHeadlessRun(run);
  std::sort(times.ms.begin(), times.ms.end());
  return true;
}

bool enterAssets(benchmark::State& state) {
  if (chdir(ZENTROVA_BINARY_DIR "/bin") == 0) return true;
  state.SkipWithError("cannot enter " ZENTROVA_BINARY_DIR "/bin");
  return false;
}

void RenderersAt800x600(benchmark::State& state) {
  if (!enterAssets(state)) return;
  FrameTimes classic, shader;
  for (auto _ : state) {
    std::string error;
    if (!timeShow(gfx::Renderer::Classic, 800, 600, classic, error) ||
        !timeShow(gfx::Renderer::Shader, 800, 600, shader, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  state.counters["frames"] = static_cast<double>(classic.ms.size());
  state.counters["classic_median_ms"] = classic.median();
  state.counters["classic_p99_ms"] = classic.p99();
  state.counters["shader_median_ms"] = shader.median();
  state.counters["shader_p99_ms"] = shader.p99();
  state.counters["median_ratio"] = shader.median() > 0.0 ? classic.median() / shader.median() : 0.0;
  state.counters["p99_ratio"] = shader.p99() > 0.0 ? classic.p99() / shader.p99() : 0.0;
  state.counters["shader_p99_of_60Hz_%"] = 100.0 * shader.p99() / kFrameBudgetMs;
}
BENCHMARK(RenderersAt800x600)->Unit(benchmark::kSecond)->Iterations(1);

// Arguments: renderer (0 classic, 1 shader), width; the height is 3/4 of it.
void FrameSize(benchmark::State& state) {
  if (!enterAssets(state)) return;
  const auto renderer = state.range(0) == 0 ? gfx::Renderer::Classic : gfx::Renderer::Shader;
  const int width = static_cast<int>(state.range(1)), height = width * 3 / 4;
  FrameTimes times;
  for (auto _ : state) {
    std::string error;
    if (!timeShow(renderer, width, height, times, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  state.SetLabel(gfx::rendererName(renderer));
  state.counters["median_ms"] = times.median();
  state.counters["p99_ms"] = times.p99();
  state.counters["p99_of_60Hz_%"] = 100.0 * times.p99() / kFrameBudgetMs;
}
BENCHMARK(FrameSize)
    ->ArgsProduct({{0, 1}, {400, 800, 1600}})
    ->ArgNames({"renderer", "width"})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
