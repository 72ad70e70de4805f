#pragma once
// The eleven files the show reads, and how each is made.
#include <cstdint>
#include <string>
#include <vector>

#include "assetgen/font.h"

namespace assetgen {

// Paths relative to the folder the show is started from, in the order the
// generator writes them.
const std::vector<std::string>& assetPaths();

// Picture size of a texture path (0 × 0 for the music).
struct PictureSize {
  int width = 0, height = 0;
};
PictureSize textureSize(const std::string& path);

// Whether making this asset needs the font.
bool needsFont(const std::string& path);

// Makes one asset's bytes. `font` must be open when needsFont(path).
// Returns false and fills `error` on failure or an unknown path.
bool generateAsset(const std::string& path, const Font* font, std::vector<std::uint8_t>& bytes, std::string& error);

// JPEG quality of the textures (baseline, no chroma subsampling).
constexpr int kJpegQuality = 92;

}  // namespace assetgen
