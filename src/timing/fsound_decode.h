#pragma once
// Decoding of a whole OGG Vorbis file held in memory into float frames.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Largest decoded music the sound layer accepts: 1 GiB of float samples
// (about 50 minutes of stereo at 44.1 kHz). Keeps a hostile file from
// claiming unbounded memory.
constexpr size_t kMaxDecodedSamples = size_t(1) << 28;

struct DecodedAudio {
  int rate = 0;             // frames per second, as stored in the file
  int sourceChannels = 0;   // channels stored in the file (1 .. 255)
  int channels = 0;         // channels in `samples`: 1 for mono files, else 2
  std::vector<float> samples;  // interleaved, nominal range -1 .. 1
  size_t frames() const { return channels ? samples.size() / static_cast<size_t>(channels) : 0; }
};

// Decodes every logical stream of the file in order. Mono stays mono; two
// channels stay as they are; more are folded into stereo (see
// stereoFoldWeights). Returns false with a short reason in `error` when the
// bytes are not OGG Vorbis, are damaged, change rate or channel count
// between chained streams, or decode to more than kMaxDecodedSamples.
bool decodeVorbis(const uint8_t* data, size_t size, DecodedAudio& out, std::string& error);

// Whether the decoded music, converted to `deviceRate`, still fits in
// kMaxDecodedSamples. Returns false with a short reason in `error` when not.
bool fitsDeviceRate(const DecodedAudio& audio, int deviceRate, std::string& error);

// Weights (left, right) with which each of `channels` source channels, in
// Vorbis channel order, enters the stereo fold. Each output's weights sum to 1
// so the fold cannot clip. Only used for three or more channels.
std::vector<std::pair<float, float>> stereoFoldWeights(int channels);

// Reads a whole file. Returns false with the system's reason in `error`.
bool readWholeFile(const char* path, size_t maxBytes, std::vector<uint8_t>& bytes,
                   std::string& error);
