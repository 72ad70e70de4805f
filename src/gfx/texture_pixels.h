#pragma once
// The pixel work of a texture pair, free of GL: each JPEG decoded from its
// stream and the two pictures paired into RGBA texels. The texture loader
// runs it on files; anything else (a fuzz target, a tool) can run it on
// bytes in memory and meet the very same checks.
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/input_stream.h"
#include "gfx/jpeg_decoder.h"

// width x height texels of R, G, B, A, rows tightly packed, bottom row first.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> texels;
};

// "cannot load texture \"<name>\": <reason>", the message of every texture
// that cannot be decoded.
std::string textureLoadError(const char* name, const std::string& reason);

// Decodes the JPEG that `stream` delivers. On failure `error` is
// textureLoadError(name, the decoder's reason).
bool decodeTexturePicture(InputStream& stream, const char* name, RgbImage& image,
                          std::string& error);

// Pairs a colour and an alpha picture of equal size: texel i takes R, G, B
// from colour pixel i and A from the green sample of alpha pixel i. Pictures
// of different sizes are refused with an `error` naming both files.
bool pairColourAlpha(const RgbImage& colour, const RgbImage& alpha, const char* colourName,
                     const char* alphaName, RgbaImage& out, std::string& error);
