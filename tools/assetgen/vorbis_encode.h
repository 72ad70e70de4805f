#pragma once
// OGG Vorbis encoding with libvorbisenc.
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

struct VorbisTags {
  std::string title, artist, album;
};

// Encodes interleaved stereo floats (−1 … 1) at `sampleRate` as one logical
// OGG Vorbis stream (VBR, quality 0.5). The stream serial number is fixed and
// the encoder takes no time or random input, so equal samples give equal
// bytes. Returns false and fills `error` when the encoder refuses.
bool encodeVorbis(const std::vector<float>& interleaved, int sampleRate, const VorbisTags& tags,
                  std::vector<std::uint8_t>& out, std::string& error);

}  // namespace assetgen
