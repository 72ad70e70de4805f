/*
 * Decodes a JPEG stream into RGB pixels and merges two such pictures into one RGBA image; either
 * step reports failure by returning false with a one-line error.
 */
#include "gfx/texture_pixels.h"

std::string textureLoadError(const char* name, const std::string& reason) {
  return std::string("cannot load texture \"") + name + "\": " + reason;
}

bool decodeTexturePicture(InputStream& stream, const char* name, RgbImage& image,
                          std::string& error) {
  // The decoder writes its reason here, so error changes only on failure.
  std::string reason;
  if (decodeJpeg(stream, image, reason)) return true;
  error = textureLoadError(name, reason);
  return false;
}

bool pairColourAlpha(const RgbImage& colour, const RgbImage& alpha, const char* colourName,
                     const char* alphaName, RgbaImage& out, std::string& error) {
  // Emptied before the size check, so a refused pair leaves no texels of an earlier call behind.
  out = RgbaImage{};
  if (alpha.width != colour.width || alpha.height != colour.height) {
    error = std::string("cannot load texture pair \"") + colourName + "\" / \"" + alphaName +
            "\": the alpha image is " + std::to_string(alpha.width) + " x " +
            std::to_string(alpha.height) + " pixels but the colour image is " +
            std::to_string(colour.width) + " x " + std::to_string(colour.height);
    return false;
  }
  // Both pictures are bottom row first, so texel i pairs the same picture
  // position of each.
  const size_t texels = static_cast<size_t>(colour.width) * static_cast<size_t>(colour.height);
  out.width = colour.width;
  out.height = colour.height;
  out.texels.resize(texels * 4);
  // Sources step by 3 bytes, the output by 4: texel 2 fills bytes 8 to 11 from colour bytes 6, 7,
  // 8 and alpha byte 7.
  for (size_t i = 0; i < texels; ++i) {
    out.texels[i * 4 + 0] = colour.pixels[i * 3 + 0];
    out.texels[i * 4 + 1] = colour.pixels[i * 3 + 1];
    out.texels[i * 4 + 2] = colour.pixels[i * 3 + 2];
    out.texels[i * 4 + 3] = alpha.pixels[i * 3 + 1];
  }
  return true;
}
