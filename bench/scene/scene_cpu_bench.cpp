// The scene's own CPU work per frame: ribbon rebuild, geometry, random draws
// and the calls it makes, with GL's rendering discarded (gl_discard.cpp
// replaces the driver's entry points for this executable). The frames are
// the player's: Scene::render with the demo step 1/60 s from demo time 0,
// through the fade-out, on a scene started with the generated textures.
//
// Counters of WholeShow: median, p99 and worst frame in milliseconds of this
// thread's CPU time (each frame's best of five runs), the scene time of the
// worst frame, the worst frame's share of a 60 Hz frame (16.67 ms), and the
// slowest single sample. VertexStreamHash prints a hash of everything sent.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "show/frame_info.h"
#include "show/show_end.h"
#include "gfx/render_target.h"
#include "gl_discard.h"
#include "scene/engine.h"
#include "scene/layers.h"
#include "scene/random_source.h"
#include "scene/scene.h"

namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr double kFadeSeconds = 0.999 / 0.35;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

struct SceneRig {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  RenderTarget target;
  FrameInfo frame;
  Scene scene;
};

// A scene as the player starts it: fresh random source, textures from bin/.
std::unique_ptr<SceneRig> startShow(benchmark::State& state) {
  if (chdir(ZENTROVA_BINARY_DIR "/bin") != 0) {
    state.SkipWithError("cannot enter " ZENTROVA_BINARY_DIR "/bin");
    return nullptr;
  }
  auto show = std::make_unique<SceneRig>();
  std::string error;
  if (!show->scene.init(*show->engine, error)) {
    state.SkipWithError(("scene start-up failed: " + error).c_str());
    return nullptr;
  }
  return show;
}

// CPU time of this thread, so frames are not charged for the time other
// processes on the machine take.
double threadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec * 1e-6;
}

void WholeShow(benchmark::State& state) {
  // Per frame, the least CPU time over the iterations: the work of a frame is
  // the same in every run, what varies is what the machine's other load adds.
  std::vector<double> frameMs;
  std::vector<double> frameTime;
  double rawWorstMs = 0.0;
  int64_t worstVertices = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto show = startShow(state);
    if (!show) return;
    state.ResumeTiming();
    size_t frame = 0;
    for (double demoTime = kStep; demoTime <= show::kShowEnd + kFadeSeconds; demoTime += kStep, ++frame) {
      double dt = kStep;
      const int64_t verticesBefore = gl_discard::counts().vertices;
      const double start = threadMilliseconds();
      show->scene.render(dt, show->target, *show->engine, show->frame);
      const double ms = threadMilliseconds() - start;
      if (frame == frameMs.size()) {
        frameMs.push_back(ms);
        frameTime.push_back(show->scene.time);
      } else {
        frameMs[frame] = std::min(frameMs[frame], ms);
      }
      rawWorstMs = std::max(rawWorstMs, ms);
      worstVertices = std::max(worstVertices, gl_discard::counts().vertices - verticesBefore);
    }
  }
  if (frameMs.empty()) return;
  const size_t worst = static_cast<size_t>(std::max_element(frameMs.begin(), frameMs.end()) - frameMs.begin());
  const double worstMs = frameMs[worst];
  state.counters["worst_at_s"] = frameTime[worst];
  std::sort(frameMs.begin(), frameMs.end());
  state.counters["frames"] = static_cast<double>(frameMs.size());
  state.counters["median_ms"] = frameMs[frameMs.size() / 2];
  state.counters["p99_ms"] = frameMs[frameMs.size() * 99 / 100];
  state.counters["worst_ms"] = worstMs;
  state.counters["worst_of_60Hz_%"] = 100.0 * worstMs / kFrameBudgetMs;
  state.counters["raw_worst_ms"] = rawWorstMs;  // the single slowest sample, machine load included
  state.counters["max_vertices"] = static_cast<double>(worstVertices);
}
BENCHMARK(WholeShow)->Unit(benchmark::kMillisecond)->Iterations(5);

// Not a timing: plays the whole show once with the vertex stream hashed and
// prints the hash (hex), so that a change meant to make the scene faster can
// be checked to send exactly the same vertices, colours and texture
// coordinates as before.
void VertexStreamHash(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto show = startShow(state);
    if (!show) return;
    gl_discard::counts().streamHash = gl_discard::Counts().streamHash;
    gl_discard::counts().hashing = true;
    state.ResumeTiming();
    for (double demoTime = kStep; demoTime <= show::kShowEnd + kFadeSeconds; demoTime += kStep) {
      double dt = kStep;
      show->scene.render(dt, show->target, *show->engine, show->frame);
    }
    gl_discard::counts().hashing = false;
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(gl_discard::counts().streamHash));
  state.SetLabel(std::string("stream ") + hex);
}
BENCHMARK(VertexStreamHash)->Unit(benchmark::kMillisecond)->Iterations(1);

// One frame at a fixed scene time (the step is 0, so every iteration draws
// the same frame).
void FrameAt(benchmark::State& state) {
  auto show = startShow(state);
  if (!show) return;
  show->scene.time = show->scene.elapsed = state.range(0) / 10.0;
  const int64_t verticesBefore = gl_discard::counts().vertices;
  for (auto _ : state) {
    double dt = 0.0;
    show->scene.render(dt, show->target, *show->engine, show->frame);
  }
  state.counters["vertices"] =
      static_cast<double>(gl_discard::counts().vertices - verticesBefore) / state.iterations();
}
BENCHMARK(FrameAt)->Arg(5)->Arg(200)->Arg(350)->Arg(470)->Arg(600)->Unit(benchmark::kMicrosecond);

// Where a heavy frame's time goes (scene time 47: every layer is busy).
template <int Part>
void LayerAt47(benchmark::State& state) {
  auto show = startShow(state);
  if (!show) return;
  Scene& scene = show->scene;
  Engine& engine = *show->engine;
  scene.time = scene.elapsed = 47.0;
  for (auto _ : state) {
    switch (Part) {
      case 0: scene.rebuildRibbonsForFrame(); break;
      case 1: drawRibbonTrails(scene); break;
      case 2: drawTexturedRibbons(scene, engine); break;
      case 3: drawWater(scene.time, engine); break;
      case 4: drawGlowRing(scene.time); break;
      case 5: drawSwirls(scene.time); break;
      case 6: drawFlowers(scene.time, engine); drawIris(scene.time); clearBackground(scene.time); break;
    }
  }
}
BENCHMARK_TEMPLATE(LayerAt47, 0)->Name("LayerAt47/RibbonRebuild")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(LayerAt47, 1)->Name("LayerAt47/Trails")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(LayerAt47, 2)->Name("LayerAt47/TexturedRibbons")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(LayerAt47, 3)->Name("LayerAt47/Water")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(LayerAt47, 4)->Name("LayerAt47/GlowRing")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(LayerAt47, 5)->Name("LayerAt47/Swirls")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(LayerAt47, 6)->Name("LayerAt47/FlowersIrisBackground")->Unit(benchmark::kMicrosecond);

}  // namespace
