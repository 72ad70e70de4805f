#pragma once
// JPEG decoding through libjpeg, pulling the bytes from an InputStream.
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/input_stream.h"

// An 8-bit RGB picture: width x height pixels of R, G, B, rows tightly
// packed, the picture's bottom row first (the row order of GL textures).
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

// Largest width and height accepted, in pixels.
constexpr int kMaxJpegSide = 8192;

// Decodes the JPEG that `stream` delivers from its current position.
// Accepted: Huffman-coded baseline, extended sequential and progressive
// frames with 8-bit samples, sides 1 .. kMaxJpegSide, and either three YCbCr
// components (luma sampled 1x1, 2x1, 1x2 or 2x2, both chroma components 1x1)
// or one greyscale component (delivered as R = G = B). Chroma is upsampled by
// replication. Anything else, data the decoder finds corrupt (libjpeg's
// warnings included) and data that ends early are refused: the result is
// false, `reason` says why (without the file name) and `image` is left empty.
// Never prints and never ends the process.
bool decodeJpeg(InputStream& stream, RgbImage& image, std::string& reason);

// The same from the file at `path`; a file that cannot be opened gives
// "cannot open the file (the system's reason)".
bool decodeJpegFile(const char* path, RgbImage& image, std::string& reason);
