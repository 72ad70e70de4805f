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

}  // namespace
