#pragma once
// JPEG files made on the spot for tests and benchmarks, written with
// libjpeg's compressor, and an independent decode to compare against.
#include <cstdint>
#include <string>
#include <vector>

#include <jpeglib.h>

struct JpegOptions {
  int quality = 95;
  bool forceBaseline = true;  // false with a low quality gives an extended (SOF1) frame
  bool progressive = false;
  bool arithmetic = false;
  J_COLOR_SPACE input = JCS_RGB;  // JCS_RGB (3 bytes), JCS_GRAYSCALE (1), JCS_CMYK (4)
  J_COLOR_SPACE stored = JCS_UNKNOWN;  // JCS_UNKNOWN: libjpeg's default for the input
  // Sampling factors of the first component and of the others; 0 = default.
  int lumaH = 0, lumaV = 0, chromaH = 0, chromaV = 0;
  // Size of an APP15 marker of filler bytes written after the header; 0 = none.
  int fillerMarkerBytes = 0;
};

// Encodes width x height pixels given top row first, with as many bytes per
// pixel as options.input has components.
std::vector<uint8_t> encodeJpeg(int width, int height, const std::vector<uint8_t>& pixels,
                                const JpegOptions& options = {});

// A picture with features everywhere, so that a flip or a shift shows.
std::vector<uint8_t> patternRgb(int width, int height);

// Decodes from memory with libjpeg's own memory source, RGB out, chroma by
// replication, top row first. Returns false if libjpeg fails.
struct DecodedJpeg {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
};
bool referenceDecode(const std::vector<uint8_t>& jpeg, DecodedJpeg& out);

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// A fresh directory under /tmp for one test process, removed at the end.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  std::string path(const std::string& name) const { return dir_ + "/" + name; }

 private:
  std::string dir_;
};
