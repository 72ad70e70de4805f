// What a frame costs at video sizes against the show's own 800 x 600, in one
// run over the same frames: each size captured to PNG files (stored, the
// default) by the capture code (capture/capture.h), demo seconds 16 to 17 at
// 60 fps by default (ZENTROVA_CAPTURE_SIZES_SPAN=FROM:TO chooses others);
// the frames before FROM are stepped without rasterising and are not
// counted. The sizes are taken in turn, in alternating rounds
// (ZENTROVA_CAPTURE_BENCH_ROUNDS, default 1; each size keeps its fastest),
// so that a change in the machine's load hits all alike.
//
// Counters, per size (800x600, 1280x720, 1920x1080, 1920x1080 drawn 2 x 2
// larger, 3840x2160): <size>_ms (wall time per frame written, the writer
// finishing included), <size>_x (that against 800x600's), <size>_cpu_ms
// (this process's CPU time per frame, all threads: steadier than the wall
// time on a busy machine), <size>_cpu_x (against 800x600's) and, when
// supersampled, <size>_downscale_ms (averaging a frame down, of the last
// round).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "capture/capture.h"

namespace {

struct Size {
  const char* name;
  int width, height, supersample;
  double bestMs = 0.0, bestCpuMs = 0.0, downscaleMs = 0.0;
};

void CaptureSizes(benchmark::State& state) {
  namespace fs = std::filesystem;
  double from = 16.0, to = 17.0;
  if (const char* span = std::getenv("ZENTROVA_CAPTURE_SIZES_SPAN")) {
    double f = 0.0, t = 0.0;
    if (std::sscanf(span, "%lf:%lf", &f, &t) == 2 && f >= 0.0 && t > f) from = f, to = t;
  }
  const char* roundsText = std::getenv("ZENTROVA_CAPTURE_BENCH_ROUNDS");
  const int rounds = roundsText && std::atoi(roundsText) > 0 ? std::atoi(roundsText) : 1;
  char folder[] = "/tmp/zentrova-capture-sizes-XXXXXX";
  if (!mkdtemp(folder)) {
    state.SkipWithError("cannot make a temporary folder");
    return;
  }
  Size sizes[] = {{"800x600", 800, 600, 1},
                  {"1280x720", 1280, 720, 1},
                  {"1920x1080", 1920, 1080, 1},
                  {"1920x1080_ss2", 1920, 1080, 2},
                  {"3840x2160", 3840, 2160, 1}};
  std::string error;
  double frames = 0.0;
  for (auto _ : state) {
    for (int round = 0; round < rounds && error.empty(); ++round) {
      for (Size& size : sizes) {
        capture::CaptureSettings settings;
        settings.options.from = from;
        settings.options.to = to;
        settings.options.dataDir = ZENTROVA_BINARY_DIR "/bin";
        settings.options.width = size.width;
        settings.options.height = size.height;
        settings.options.supersample = size.supersample;
        settings.options.framesDir = std::string(folder) + "/frames";
        capture::CaptureReport report;
        if (!capture::runCapture(settings, report, error)) break;
        frames = static_cast<double>(report.framesWritten());
        const double ms = 1000.0 * (report.frameSeconds + report.finishSeconds) / frames;
        const double cpuMs = 1000.0 * report.frameCpuSeconds / frames;
        if (size.bestMs == 0.0 || ms < size.bestMs) size.bestMs = ms;
        size.downscaleMs = 1000.0 * report.downscaleSeconds / frames;
        if (size.bestCpuMs == 0.0 || cpuMs < size.bestCpuMs) size.bestCpuMs = cpuMs;
        std::error_code ignored;
        fs::remove_all(settings.options.framesDir, ignored);  // up to 33 MB a frame at 3840x2160
      }
    }
  }
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  state.counters["frames"] = frames;
  for (const Size& size : sizes) {
    const std::string name = size.name;
    state.counters[name + "_ms"] = size.bestMs;
    state.counters[name + "_x"] = size.bestMs / sizes[0].bestMs;
    state.counters[name + "_cpu_ms"] = size.bestCpuMs;
    state.counters[name + "_cpu_x"] = size.bestCpuMs / sizes[0].bestCpuMs;
    if (size.supersample > 1) state.counters[name + "_downscale_ms"] = size.downscaleMs;
  }
}

}  // namespace

BENCHMARK(CaptureSizes)->Unit(benchmark::kSecond)->Iterations(1);
