// The JPEG decoder fed through an InputStream: any delivery pattern gives
// libjpeg's own picture, bottom row first; stream failures are reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/jpeg_decoder.h"
#include "jpeg_writer.h"

namespace {

// Delivers bytes from memory, at most `chunk` per read; optionally fails
// with -1 once `failAt` bytes have been delivered.
class MemoryStream final : public InputStream {
 public:
  MemoryStream(std::vector<uint8_t> bytes, int chunk, size_t failAt = SIZE_MAX)
      : bytes_(std::move(bytes)), chunk_(chunk), failAt_(failAt) {}

  int read(uint8_t* buffer, int maxBytes, bool& endReached) override {
    if (pos_ >= failAt_) return -1;
    const size_t left = bytes_.size() - pos_;
    const size_t n = std::min({left, static_cast<size_t>(maxBytes), static_cast<size_t>(chunk_)});
    if (n > 0) std::memcpy(buffer, bytes_.data() + pos_, n);
    pos_ += n;
    if (n == 0) endReached = true;
    return static_cast<int>(n);
  }
  void beginDecoding() override { ++begun; }
  void endDecoding() override { ++ended; }

  int begun = 0;
  int ended = 0;

 private:
  std::vector<uint8_t> bytes_;
  int chunk_;
  size_t failAt_;
  size_t pos_ = 0;
};

// Row r of the decoder's picture is row height - 1 - r of libjpeg's.
void expectFlippedCopy(const RgbImage& image, const DecodedJpeg& reference) {
  ASSERT_EQ(image.width, reference.width);
  ASSERT_EQ(image.height, reference.height);
  const size_t rowBytes = static_cast<size_t>(image.width) * 3;
  for (int r = 0; r < image.height; ++r) {
    const uint8_t* ours = image.pixels.data() + r * rowBytes;
    const uint8_t* theirs = reference.rgb.data() + (image.height - 1 - r) * rowBytes;
    ASSERT_EQ(0, std::memcmp(ours, theirs, rowBytes)) << "row " << r;
  }
}

TEST(JpegDecoder, AnyChunkingGivesTheSamePictureAcrossSkippedMarkers) {
  JpegOptions options;
  options.fillerMarkerBytes = 40000;  // skipped by the decoder across several refills
  const std::vector<uint8_t> jpeg = encodeJpeg(37, 21, patternRgb(37, 21), options);
  DecodedJpeg reference;
  ASSERT_TRUE(referenceDecode(jpeg, reference));

  for (int chunk : {1, 7, 4096, 1 << 20}) {
    SCOPED_TRACE("chunk " + std::to_string(chunk));
    MemoryStream stream(jpeg, chunk);
    RgbImage image;
    std::string reason;
    ASSERT_TRUE(decodeJpeg(stream, image, reason)) << reason;
    expectFlippedCopy(image, reference);
    EXPECT_EQ(stream.begun, 1);
    EXPECT_EQ(stream.ended, 1);
  }
}

TEST(JpegDecoder, StreamFailuresAreReportedAndTheStreamIsGivenBack) {
  const std::vector<uint8_t> jpeg = encodeJpeg(16, 16, patternRgb(16, 16));
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    size_t failAt;
    const char* reason;
  };
  const Case cases[] = {
      {"read error mid-file", jpeg, jpeg.size() / 2, "read error"},
      {"read error at once", jpeg, 0, "read error"},
      {"no bytes at all", {}, SIZE_MAX, "the file is empty"},
      {"ends mid-scan", std::vector<uint8_t>(jpeg.begin(), jpeg.end() - 40), SIZE_MAX, "truncated"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryStream stream(c.bytes, 100, c.failAt);
    RgbImage image;
    std::string reason;
    EXPECT_FALSE(decodeJpeg(stream, image, reason));
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    EXPECT_TRUE(image.pixels.empty());
    EXPECT_EQ(stream.begun, 1);
    EXPECT_EQ(stream.ended, 1);
  }
}

// The frame header of a baseline file, patched to declare other sides.
std::vector<uint8_t> withDeclaredSize(std::vector<uint8_t> jpeg, int width, int height) {
  for (size_t i = 0; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
      jpeg[i + 6] = static_cast<uint8_t>(height);
      jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
      jpeg[i + 8] = static_cast<uint8_t>(width);
      return jpeg;
    }
  }
  ADD_FAILURE() << "no baseline frame header";
  return jpeg;
}

// A header may declare up to 8192 x 8192 pixels; the decode asks for that
// memory only when the file's bytes could encode so many pixels (each 8 x 8
// block takes at least one bit), so a damaged header on a few hundred bytes
// is refused before anything is allocated for it.
TEST(JpegDecoder, DeclaredSizeMustBeCoveredByTheBytes) {
  const std::vector<uint8_t> small = encodeJpeg(16, 16, patternRgb(16, 16));
  JpegOptions subsampled;
  subsampled.lumaH = subsampled.lumaV = 2;
  // One flat colour compresses as far as libjpeg goes: still accepted.
  const int side = 2048;
  const std::vector<uint8_t> flat =
      encodeJpeg(side, side, std::vector<uint8_t>(size_t(side) * side * 3, 90), subsampled);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool accepted;
  };
  const Case cases[] = {
      {"largest sides on a small file", withDeclaredSize(small, 8192, 8192), false},
      {"wide strip on a small file", withDeclaredSize(small, 8192, 512), false},
      {"flat 2048 x 2048 picture", flat, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryInputStream stream(c.bytes.data(), c.bytes.size());
    RgbImage image;
    std::string reason;
    EXPECT_EQ(decodeJpeg(stream, image, reason), c.accepted) << reason;
    if (!c.accepted) {
      EXPECT_NE(reason.find("more than the file's " + std::to_string(c.bytes.size()) + " bytes can encode"),
                std::string::npos)
          << reason;
    }
  }
}

}  // namespace
