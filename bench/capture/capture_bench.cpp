// zentrova-capture's cost against rendering alone, measured in one run over
// the same frames of the show (default demo seconds 40 to 50 at 800 x 600
// and 60 fps; ZENTROVA_CAPTURE_BENCH_SPAN=FROM:TO chooses others, 0:80 is
// the whole show). Every pass goes through the capture code
// (capture/capture.h); the frames before FROM are stepped without
// rasterising and are not counted.
//
//   SceneOnly        the frames' own work with rasterisation switched off:
//                    the scene's geometry, GL's front end, the frame driver
//   CaptureAgainstRendering, in alternating rounds (ZENTROVA_CAPTURE_BENCH_ROUNDS,
//   default 2) so that a change in the machine's load hits all four alike:
//     render         every frame rasterised and finished (glFinish), nothing
//                    read back: the show's rate with nothing captured
//     png            read back through pixel buffers, PNG files written by
//                    the writer thread with the default compression (none)
//     png_fast       the same with --png-compression fast
//     video          read back, piped into ffmpeg (H.264), the music mixed
//                    and muxed at the end
//
// Counters, per mode, from its fastest round: <mode>_fps (frames per second
// of wall time, finishing the writer and ffmpeg included), <mode>_x_real_time
// (seconds of show per second, at 60 frames per second of show),
// <mode>_cpu_ms (this process's CPU time per frame, all threads),
// <mode>_total_cpu_ms (with ffmpeg's: the machine's work per frame, which a
// busy machine does not change much, unlike the rates), and for
// the captures <mode>_vs_render_% (their rate against render's),
// <mode>_vs_render_cpu_% (render's CPU time per frame against theirs: the
// rate they reach where the machine's cores are the limit),
// <mode>_readback_ms (starting and taking the readbacks, waiting for the
// rasteriser included: Mesa's software rasteriser finishes the frame when a
// readback starts), <mode>_copy_ms (of that, copying a finished frame out of
// GL: the readback's own cost is about twice this, one copy into the pixel
// buffer and one out), <mode>_writer_cpu_ms (PNG encoding, pipe writes) and
// <mode>_ffmpeg_cpu_ms per frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "capture/capture.h"

namespace {

capture::CaptureSettings benchSettings() {
  capture::CaptureSettings settings;
  settings.options.from = 40.0;
  settings.options.to = 50.0;
  if (const char* span = std::getenv("ZENTROVA_CAPTURE_BENCH_SPAN")) {
    double from = 0.0, to = 0.0;
    if (std::sscanf(span, "%lf:%lf", &from, &to) == 2 && from >= 0.0 && to > from) {
      settings.options.from = from;
      settings.options.to = to;
    }
  }
  settings.options.dataDir = ZENTROVA_BINARY_DIR "/bin";
  return settings;
}

int benchRounds() {
  const char* rounds = std::getenv("ZENTROVA_CAPTURE_BENCH_ROUNDS");
  const int value = rounds ? std::atoi(rounds) : 2;
  return std::clamp(value, 1, 20);
}

double framesPerSecond(const capture::CaptureReport& report) {
  return static_cast<double>(report.framesWritten()) / (report.frameSeconds + report.finishSeconds);
}

void SceneOnly(benchmark::State& state) {
  capture::CaptureSettings settings = benchSettings();
  settings.discardAll = true;
  capture::CaptureReport report;
  std::string error;
  for (auto _ : state) {
    if (!capture::runCapture(settings, report, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
  const double frames = static_cast<double>(report.framesWritten());
  state.counters["frames"] = frames;
  state.counters["fps"] = framesPerSecond(report);
  state.counters["ms_per_frame"] = 1000.0 / framesPerSecond(report);
  state.counters["cpu_ms"] = 1000.0 * report.frameCpuSeconds / frames;
}

struct Mode {
  const char* name;
  capture::CaptureReport best;
  double bestFps = 0.0;
};

void CaptureAgainstRendering(benchmark::State& state) {
  namespace fs = std::filesystem;
  char folder[] = "/tmp/zentrova-capture-bench-XXXXXX";
  if (!mkdtemp(folder)) {
    state.SkipWithError("cannot make a temporary folder");
    return;
  }
  Mode modes[] = {{"render", {}, 0.0}, {"png", {}, 0.0}, {"png_fast", {}, 0.0}, {"video", {}, 0.0}};
  std::string error;
  for (auto _ : state) {
    for (int round = 0; round < benchRounds() && error.empty(); ++round) {
      for (Mode& mode : modes) {
        capture::CaptureSettings settings = benchSettings();
        const std::string name = mode.name;
        if (name.rfind("png", 0) == 0) settings.options.framesDir = std::string(folder) + "/frames";
        if (name == "png_fast") settings.options.pngCompression = capture::PngCompression::Fast;
        if (name == "video") settings.options.videoPath = std::string(folder) + "/show.mp4";
        capture::CaptureReport report;
        if (!capture::runCapture(settings, report, error)) break;
        const double fps = framesPerSecond(report);
        if (fps > mode.bestFps) mode.bestFps = fps, mode.best = report;
      }
    }
  }
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  const double renderFps = modes[0].bestFps;
  state.counters["frames"] = static_cast<double>(modes[0].best.framesWritten());
  for (const Mode& mode : modes) {
    const std::string name = mode.name;
    const double frames = static_cast<double>(mode.best.framesWritten());
    state.counters[name + "_fps"] = mode.bestFps;
    state.counters[name + "_x_real_time"] = mode.bestFps / 60.0;
    state.counters[name + "_cpu_ms"] = 1000.0 * mode.best.frameCpuSeconds / frames;
    // With ffmpeg's: what the machine spends on a frame, whatever its load.
    state.counters[name + "_total_cpu_ms"] =
        1000.0 * (mode.best.frameCpuSeconds + mode.best.ffmpegCpuSeconds) / frames;
    if (name == "render") continue;
    state.counters[name + "_vs_render_%"] = 100.0 * mode.bestFps / renderFps;
    state.counters[name + "_vs_render_cpu_%"] =
        100.0 * state.counters["render_total_cpu_ms"] / state.counters[name + "_total_cpu_ms"];
    state.counters[name + "_readback_ms"] = 1000.0 * mode.best.readbackSeconds / frames;
    state.counters[name + "_copy_ms"] = 1000.0 * mode.best.copySeconds / frames;
    state.counters[name + "_writer_cpu_ms"] = 1000.0 * mode.best.writerCpuSeconds / frames;
    state.counters[name + "_ffmpeg_cpu_ms"] = 1000.0 * mode.best.ffmpegCpuSeconds / frames;
  }
}

BENCHMARK(SceneOnly)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(CaptureAgainstRendering)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
