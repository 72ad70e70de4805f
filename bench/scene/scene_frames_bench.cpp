// Whole frames of the show rendered headless at 800 x 600 with Mesa: the
// player's start-up and frame driver (app/headless_driver.h) with the demo
// step 1/60 s from demo time 0 to the end of the fade-out, each frame
// finished with glFinish so the rasterisation is counted. Wall-clock time:
// Mesa's rasteriser runs on its own threads.
//
// Counters: median, p99 and worst frame in milliseconds, the demo time of the
// worst frame, and the median and worst frame's share of a 60 Hz frame.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/headless_driver.h"

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 60.0;

void WholeShowFrames(benchmark::State& state) {
  if (chdir(ZENTROVA_BINARY_DIR "/bin") != 0) {
    state.SkipWithError("cannot enter " ZENTROVA_BINARY_DIR "/bin");
    return;
  }
  std::vector<double> frameMs;
  double worstMs = 0.0, worstAt = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    app::HeadlessRun run;
    std::string error;
    if (!app::openHeadlessRun(run, 800, 600, 60, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    state.ResumeTiming();
    for (;;) {
      const auto start = std::chrono::steady_clock::now();
      if (!app::stepHeadlessFrame(run)) break;
      glFinish();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      frameMs.push_back(ms);
      if (ms > worstMs) worstMs = ms, worstAt = app::headlessDemoTime();
    }
    state.PauseTiming();
    app::closeHeadlessRun(run);
    state.ResumeTiming();
  }
  if (frameMs.empty()) return;
  std::sort(frameMs.begin(), frameMs.end());
  const double median = frameMs[frameMs.size() / 2];
  state.counters["frames"] = static_cast<double>(frameMs.size()) / state.iterations();
  state.counters["median_ms"] = median;
  state.counters["p99_ms"] = frameMs[frameMs.size() * 99 / 100];
  state.counters["worst_ms"] = worstMs;
  state.counters["worst_at_demo_s"] = worstAt;
  state.counters["median_of_60Hz_%"] = 100.0 * median / kFrameBudgetMs;
  state.counters["worst_of_60Hz_%"] = 100.0 * worstMs / kFrameBudgetMs;
}
BENCHMARK(WholeShowFrames)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
