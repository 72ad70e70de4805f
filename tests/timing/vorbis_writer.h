#pragma once
// Test support: makes OGG Vorbis files of known content with the asset
// generator's encoder.
#include <cstdint>
#include <string>
#include <vector>

// Interleaved float samples, `channels` per frame.
struct TestTone {
  int rate = 44100;
  int channels = 2;
  std::vector<float> samples;
  size_t frames() const { return samples.size() / static_cast<size_t>(channels); }
};

// `seconds` of sines, channel c at frequency 440 * (c + 2) / 2 Hz
// (440, 660, 880, ...), amplitude 0.5, starting at phase 0.
TestTone makeTone(int rate, int channels, double seconds);

// Encodes the tone as OGG Vorbis (VBR, quality 0.6). Empty on failure.
std::vector<uint8_t> encodeVorbis(const TestTone& tone);

// Writes bytes to a file; false on failure.
bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// A fresh directory under the build tree for one test process, removed
// when the process ends.
std::string makeScratchDir(const std::string& name);
