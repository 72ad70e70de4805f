// Cost of the per-frame ribbon rebuild: the show rebuilds its eight ribbons
// every frame with slowly changing shape parameters. "Engine" is the code the
// show runs; "Plain" is the step-by-step reference the tests compare it with
// (two evaluations per table chord, arc-length search from the table's start
// for every new point, fresh buffers on every call).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "eight_ribbons.h"
#include "literal_ribbons.h"
#include "scene/ribbon_pair.h"

namespace {

void buildPlain(RibbonPair* slot, double b, double c) {
  eight_ribbons::build(
      slot, b, c,
      [](RibbonPair& pair, Spline& centre, double aA, double fA, double aB, double fB) {
        literal::buildAroundCentre(pair, centre, aA, fA, aB, fB);
      },
      [](RibbonPair& pair, Spline& centre, const std::vector<Vector>& path, int from, int to, double amplitude,
         double frequency) { literal::buildAlongPath(pair, centre, path, from, to, amplitude, frequency); });
}

// One iteration = one frame's rebuild of slots 10 .. 17, at 60 frames per
// second of scene time.
template <void (*Build)(RibbonPair*, double, double)>
void eightRibbonRebuild(benchmark::State& state) {
  static RibbonPair ribbons[50];
  double time = 0.0;
  for (auto _ : state) {
    double b, c;
    eight_ribbons::frameShape(time, b, c);
    Build(&ribbons[10], b, c);
    benchmark::DoNotOptimize(ribbons[17].second.points.data());
    time += 1.0 / 60.0;
  }
}

// On a shared machine the fastest of several repetitions is the steadiest
// figure: run with --benchmark_repetitions=N to get it.
double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

BENCHMARK_TEMPLATE(eightRibbonRebuild, eight_ribbons::buildWithEngine)
    ->Name("EightRibbonRebuild/Engine")
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", fastest);
BENCHMARK_TEMPLATE(eightRibbonRebuild, buildPlain)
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
