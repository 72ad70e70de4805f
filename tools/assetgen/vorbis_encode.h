#pragma once
// OGG Vorbis encoding with libvorbisenc: the generator's music and the
// tests' sound files.
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct VorbisTags {
  std::string title, artist, album;  // an empty tag is left out
};

struct VorbisSettings {
  int channels = 2;
  int sampleRate = 44100;
  float quality = 0.5f;  // VBR quality, -0.1 … 1
  int serialNumber = 0x5A4E5452;
  VorbisTags tags;
};

// Encodes interleaved floats (−1 … 1, `settings.channels` per frame) as one
// logical OGG Vorbis stream. The encoder takes no time or random input, so
// equal samples and settings give equal bytes. Returns false and fills
// `error` when the samples do not fill whole frames or the encoder refuses.
bool encodeVorbis(const std::vector<float>& interleaved, const VorbisSettings& settings,
                  std::vector<std::uint8_t>& out, std::string& error);

}  // namespace assetgen
