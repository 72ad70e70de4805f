#pragma once
// Pictures as PNG files through libpng.
#include <cstdint>
#include <string>
#include <vector>

namespace capture {

// Writes a width x height picture given as 4-byte B, G, R, X pixels with the
// top row first to `path` as an 8-bit RGB PNG (the fourth byte is dropped).
// The same pixels always give the same bytes (no time stamp, fixed
// compression). Returns false with `error` naming the file and the reason.
bool writePngBgrx(const std::string& path, const uint8_t* pixels, int width, int height,
                  std::string& error);

// Reads an 8-bit RGB or RGBA PNG into RGB bytes, top row first. Returns false
// with `error` naming the file and the reason. For tests and tools.
bool readPngRgb(const std::string& path, std::vector<uint8_t>& rgb, int& width, int& height,
                std::string& error);

}  // namespace capture
