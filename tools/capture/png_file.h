#pragma once
// Pictures as PNG files through libpng.
#include <cstdint>
#include <string>
#include <vector>

namespace capture {

// How hard the PNG encoder works. Measured on the show's busier frames at
// 800 x 600 (one core of this project's 2-core test machine): none stores the
// pixels (1.4 MB a frame, under 2 ms), fast filters and run-length codes them
// (about 3.4 times smaller, 12 to 16 ms). zlib's usual level 6 with adaptive
// filters made no smaller files there at six times fast's time, and level 9
// only 3 % smaller ones at forty times, so there is no slower choice.
enum class PngCompression { None, Fast };

// Writes a width x height picture given as 4-byte B, G, R, X pixels with the
// top row first to `path` as an 8-bit RGB PNG (the fourth byte is dropped).
// The same pixels and compression always give the same bytes (no time
// stamp). Returns false with `error` naming the file and the reason.
bool writePngBgrx(const std::string& path, const uint8_t* pixels, int width, int height,
                  PngCompression compression, std::string& error);

// The system's reason for a failed write (errno `number`), with what to do
// when the disk is full (ENOSPC) or the file-size limit is reached (EFBIG).
std::string describeWriteError(int number);

// Reads an 8-bit RGB or RGBA PNG into RGB bytes, top row first. Returns false
// with `error` naming the file and the reason. For tests and tools.
bool readPngRgb(const std::string& path, std::vector<uint8_t>& rgb, int& width, int& height,
                std::string& error);

}  // namespace capture
