// Cost of the per-frame ribbon rebuild: the show rebuilds its eight ribbons
// every frame with slowly changing shape parameters. "Engine" is the code the
// show runs; "Plain" is the step-by-step reference the tests compare it with
// (two evaluations per table chord, arc-length search from the table's start
// for every new point, fresh buffers on every call).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "eight_ribbons.h"
#include "geometry/ribbon_pair.h"
#include "literal_ribbons.h"
#include "scene/scene.h"

namespace {

// One iteration = one frame's rebuild of the eight ribbons, at 60 frames per
// second of scene time.
template <class Rebuild>
void rebuildFrames(benchmark::State& state, Rebuild rebuild) {
  double time = 0.0;
  for (auto _ : state) {
    double b, c;
    eight_ribbons::frameShape(time, b, c);
    rebuild(b, c);
    time += 1.0 / 60.0;
  }
}

// The show's own rebuild: Scene::buildRibbons into slots 10 .. 17.
void engineRebuild(benchmark::State& state) {
  static Scene scene;
  rebuildFrames(state, [](double b, double c) {
    scene.buildRibbons(Scene::kFirstRibbonSlot, b, c);
    benchmark::DoNotOptimize(scene.ribbons[17].second.points.data());
  });
}

void plainRebuild(benchmark::State& state) {
  static RibbonPair ribbons[18];
  rebuildFrames(state, [](double b, double c) {
    eight_ribbons::buildLiterally(&ribbons[10], b, c);
    benchmark::DoNotOptimize(ribbons[17].second.points.data());
  });
}

// On a shared machine the fastest of several repetitions is the steadiest
// figure: run with --benchmark_repetitions=N to get it.
double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

BENCHMARK(engineRebuild)
    ->Name("EightRibbonRebuild/Engine")
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", fastest);
BENCHMARK(plainRebuild)
    ->Name("EightRibbonRebuild/Plain")
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", fastest);

// The heaviest single step: a 200-point path resampled with 4 chords per unit.
void resamplePath(benchmark::State& state) {
  Spline path;
  path.closed = false;
  for (int i = 0; i < 200; ++i) path.addPoint(Vector(0.1 * i, 0.002 * i * i, 0.0));
  Spline work;
  for (auto _ : state) {
    work.points.assign(path.points.begin(), path.points.end());
    work.count = path.count;
    work.closed = false;
    if (state.range(0) == 0) {
      work.resample(200, 4);
    } else {
      literal::resample(work, 200, 4);
    }
    benchmark::DoNotOptimize(work.points.data());
  }
}
BENCHMARK(resamplePath)
    ->Name("ResamplePath200x4")
    ->Arg(0)
    ->Arg(1)
    ->ArgName("plain")
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", fastest);

}  // namespace
