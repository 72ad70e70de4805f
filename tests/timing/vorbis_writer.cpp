/*
 * Synthesizes sine tones, compresses them to OGG Vorbis in memory and saves byte buffers, with
 * per-process scratch directories to hold the files. Each step hands its result to the caller, and
 * only the scratch directory list persists between calls.
 */
#include "vorbis_writer.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "assetgen/vorbis_encode.h"
#include "geometry/pi.h"

TestTone makeTone(int rate, int channels, double seconds) {
  TestTone tone;
  tone.rate = rate;
  tone.channels = channels;
  // A fractional last frame is dropped: 0.99 s at 50 Hz gives 49 frames.
  const size_t frames = static_cast<size_t>(seconds * rate);
  tone.samples.resize(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) {
      const double hz = 440.0 * (c + 2) / 2.0;
      tone.samples[i * channels + c] = static_cast<float>(0.5 * std::sin(2.0 * kPi * hz * i / rate));
    }
  return tone;
}

std::vector<uint8_t> encodeVorbis(const TestTone& tone) {
  assetgen::VorbisSettings settings;
  settings.channels = tone.channels;
  settings.sampleRate = tone.rate;
  settings.quality = 0.6f;
  std::vector<uint8_t> out;
  std::string error;
  // The error text is discarded, so an empty result is the caller's only sign of failure.
  if (!assetgen::encodeVorbis(tone.samples, settings, out, error)) out.clear();
  return out;
}

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f);
}

std::string makeScratchDir(const std::string& name) {
  // Removed when the test process ends (each ctest case is its own process).
  static std::vector<std::filesystem::path> made;
  // Registered once, after `made` is constructed, so at exit the handler runs before that vector
  // is destroyed.
  static const bool cleanAtExit = std::atexit([] {
    std::error_code ignored;
    for (const auto& dir : made) std::filesystem::remove_all(dir, ignored);
  }) == 0;
  (void)cleanAtExit;
  const std::filesystem::path dir = std::filesystem::path(ZENTROVA_BINARY_DIR) / "scratch" /
                                    (name + "-" + std::to_string(getpid()));
  // Clears leftovers from an earlier process with the same id; repeating a name within one process
  // empties its directory too.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  made.push_back(dir);
  return dir.string();
}
