#pragma once
// Pictures as PNG files through libpng.
#include <cstdint>
#include <string>
#include <vector>

namespace capture {

// How hard the PNG encoder works. Measured on the show's busier frames at
// 800 x 600 (one core of this project's 2-core test machine): none stores the
// pixels (1.4 MB a frame, about 1 ms), fast filters and run-length codes them
// (about 3.4 times smaller, about 13 ms), small uses zlib's usual level with
// adaptive filters (a little smaller again, several times slower).
enum class PngCompression { None, Fast, Small };

// Writes a width x height picture given as 4-byte B, G, R, X pixels with the
// top row first to `path` as an 8-bit RGB PNG (the fourth byte is dropped).
// The same pixels and compression always give the same bytes (no time
// stamp). Returns false with `error` naming the file and the reason.
bool writePngBgrx(const std::string& path, const uint8_t* pixels, int width, int height,
                  PngCompression compression, std::string& error);

// Reads an 8-bit RGB or RGBA PNG into RGB bytes, top row first. Returns false
// with `error` naming the file and the reason. For tests and tools.
bool readPngRgb(const std::string& path, std::vector<uint8_t>& rgb, int& width, int& height,
                std::string& error);

}  // namespace capture
