#pragma once
// Baseline JPEG encoding with libjpeg-turbo's compressor.
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// Encodes width × height 8-bit RGB pixels (rows top first) as a baseline
// sequential, three-component YCbCr JFIF file without chroma subsampling
// (the show takes each texel's alpha from its green sample, so colour edges
// must stay sharp), with the integer DCT so every machine writes the same
// bytes. Returns false and fills `error` when libjpeg reports a problem.
bool encodeJpeg(const std::vector<std::uint8_t>& rgb, int width, int height, int quality,
                std::vector<std::uint8_t>& out, std::string& error);

}  // namespace assetgen
