// Decoding speed, and how straight the heard position runs against the wall
// clock on SDL's dummy driver (no sound hardware needed).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "timing/sound.h"
#include "timing/music_decode.h"
#include "vorbis_writer.h"

namespace {

void BM_DecodeVorbis(benchmark::State& state) {
  const std::vector<uint8_t> bytes = encodeVorbis(makeTone(44100, 2, static_cast<double>(state.range(0))));
  for (auto _ : state) {
    DecodedAudio audio;
    std::string error;
    if (!decodeVorbis(bytes.data(), bytes.size(), audio, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(audio.samples.data());
  }
  state.counters["music_seconds"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_DecodeVorbis)->Arg(20)->Unit(benchmark::kMillisecond);

// Samples sound::heardPosition about every millisecond while a tone
// plays, fits a straight line to (wall time, music time) and reports the
// slope and the largest and RMS distance from the line in milliseconds.
void BM_HeardPositionAgainstWallClock(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::string path = makeScratchDir("sound-bench") + "/tone.ogg";
  writeBytes(path, encodeVorbis(makeTone(44100, 2, 4.0)));
  for (auto _ : state) {
    if (!sound::open(44100)) {
      state.SkipWithError(sound::lastError());
      return;
    }
    sound::Music* sample = sound::load(path.c_str());
    sound::play(sample);
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<double> wall, music;
    // Skip the first half second: the device settles into its pace.
    while (std::chrono::steady_clock::now() - t0 < std::chrono::seconds(3)) {
      const double w = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      const double m = sound::heardPosition() / 44100.0;
      if (w > 0.5) {
        wall.push_back(w);
        music.push_back(m);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    sound::close();
    const double n = static_cast<double>(wall.size());
    double sw = 0, sm = 0, sww = 0, swm = 0;
    for (size_t i = 0; i < wall.size(); ++i) {
      sw += wall[i];
      sm += music[i];
      sww += wall[i] * wall[i];
      swm += wall[i] * music[i];
    }
    const double slope = (n * swm - sw * sm) / (n * sww - sw * sw);
    const double offset = (sm - slope * sw) / n;
    double maxDev = 0, sumSq = 0;
    for (size_t i = 0; i < wall.size(); ++i) {
      const double d = music[i] - (offset + slope * wall[i]);
      maxDev = std::max(maxDev, std::fabs(d));
      sumSq += d * d;
    }
    state.counters["slope"] = slope;
    state.counters["max_dev_ms"] = maxDev * 1000.0;
    state.counters["rms_dev_ms"] = std::sqrt(sumSq / n) * 1000.0;
    state.counters["samples"] = n;
  }
}
BENCHMARK(BM_HeardPositionAgainstWallClock)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
