// What zentrova-assetgen writes: two runs give the same bytes, the build put
// the files where the player is started, the pictures are baseline JPEGs of
// power-of-two sizes, and the music is an 80-second stereo OGG Vorbis piece
// below full scale whose loud and quiet passages fall where the show needs
// them.
#include <gtest/gtest.h>

#include <vorbis/vorbisfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assetgen/assets.h"

namespace fs = std::filesystem;

namespace {

std::vector<unsigned char> readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const fs::path kRunA = ASSETGEN_RUN_A;
const fs::path kRunB = ASSETGEN_RUN_B;

TEST(AssetgenOutput, TwoRunsWriteTheSameBytes) {
  for (const std::string& path : assetgen::assetPaths()) {
    SCOPED_TRACE(path);
    const std::vector<unsigned char> a = readBytes(kRunA / path), b = readBytes(kRunB / path);
    ASSERT_FALSE(a.empty()) << "missing or empty: " << (kRunA / path);
    EXPECT_TRUE(a == b) << "the two runs differ";
  }
}

TEST(AssetgenOutput, TheBuildPutTheFilesWhereThePlayerStarts) {
  const fs::path bin = fs::path(ZENTROVA_BINARY_DIR) / "bin";
  for (const std::string& path : assetgen::assetPaths()) {
    EXPECT_TRUE(fs::is_regular_file(bin / path)) << (bin / path) << " is missing: the build runs zentrova-assetgen";
  }
}

// The frame header of a JPEG file, read from its markers.
struct FrameHeader {
  int marker = 0;  // 0xC0 baseline, 0xC1 extended, 0xC2 progressive, …
  int precision = 0, width = 0, height = 0;
  std::vector<int> sampling;  // per component, 0xHV
};

bool readFrameHeader(const std::vector<unsigned char>& b, FrameHeader& frame) {
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
  std::size_t pos = 2;
  while (pos + 4 <= b.size()) {
    if (b[pos] != 0xFF) return false;
    const int marker = b[pos + 1];
    const std::size_t length = (b[pos + 2] << 8) | b[pos + 3];
    if (length < 2 || length > b.size() - pos - 2) return false;
    const bool isFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (isFrame) {
      if (length < 8) return false;
      frame.marker = marker;
      frame.precision = b[pos + 4];
      frame.height = (b[pos + 5] << 8) | b[pos + 6];
      frame.width = (b[pos + 7] << 8) | b[pos + 8];
      const int components = b[pos + 9];
      if (length < 8 + 3u * components) return false;
      for (int c = 0; c < components; ++c) frame.sampling.push_back(b[pos + 11 + 3 * c]);
      return true;
    }
    if (marker == 0xDA) return false;  // scan before any frame header
    pos += 2 + length;
  }
  return false;
}

bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

TEST(AssetgenOutput, PicturesAreBaselineColourJpegsOfPowerOfTwoSizes) {
  for (const std::string& path : assetgen::assetPaths()) {
    const assetgen::PictureSize size = assetgen::textureSize(path);
    if (size.width == 0) continue;  // the music
    SCOPED_TRACE(path);
    FrameHeader frame;
    ASSERT_TRUE(readFrameHeader(readBytes(kRunA / path), frame));
    EXPECT_EQ(frame.marker, 0xC0) << "not baseline sequential";
    EXPECT_EQ(frame.precision, 8);
    EXPECT_EQ(frame.sampling, (std::vector<int>{0x11, 0x11, 0x11}));
    EXPECT_EQ(frame.width, size.width);
    EXPECT_EQ(frame.height, size.height);
    EXPECT_TRUE(isPowerOfTwo(frame.width) && isPowerOfTwo(frame.height));
  }
}

// The whole piece decoded to floats, interleaved stereo.
struct Decoded {
  long rate = 0;
  int channels = 0;
  ogg_int64_t frames = 0;
  std::vector<float> samples;
};

Decoded decodeMusic(const fs::path& path) {
  Decoded d;
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) return d;
  const vorbis_info* info = ov_info(&file, -1);
  d.rate = info->rate;
  d.channels = info->channels;
  d.frames = ov_pcm_total(&file, -1);
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    const long n = ov_read_float(&file, &pcm, 4096, &section);
    if (n <= 0) break;
    for (long i = 0; i < n; ++i) {
      for (int c = 0; c < d.channels; ++c) d.samples.push_back(pcm[c][i]);
    }
  }
  ov_clear(&file);
  return d;
}

class AssetgenMusic : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { music_ = decodeMusic(kRunA / "music/Halvo___Merivane.ogg"); }
  static void TearDownTestSuite() { music_ = Decoded{}; }

  // Loudness (RMS in dBFS) of both channels between two music times.
  static double loudness(double from, double to) {
    const std::size_t first = static_cast<std::size_t>(from * music_.rate) * 2;
    const std::size_t last = std::min(music_.samples.size(), static_cast<std::size_t>(to * music_.rate) * 2);
    double sum = 0;
    for (std::size_t i = first; i < last; ++i) sum += double(music_.samples[i]) * music_.samples[i];
    return 10 * std::log10(sum / double(last - first) + 1e-30);
  }
  static Decoded music_;
};

Decoded AssetgenMusic::music_;

TEST_F(AssetgenMusic, IsEightySecondsOfStereoAt44100HzBelowFullScale) {
  ASSERT_EQ(music_.channels, 2);
  EXPECT_EQ(music_.rate, 44100);
  EXPECT_GE(music_.frames, 80 * 44100);
  EXPECT_EQ(static_cast<ogg_int64_t>(music_.samples.size()), music_.frames * 2);
  float peak = 0;
  for (float s : music_.samples) peak = std::max(peak, std::fabs(s));
  EXPECT_LT(peak, 1.0f) << "the decoded music reaches full scale";
  EXPECT_GT(peak, 0.7f) << "the music is far quieter than it was mastered";
}

TEST_F(AssetgenMusic, LoudAndQuietPassagesFollowTheShow) {
  const double opening = loudness(1, 12.5), groove = loudness(14, 38), flash = loudness(40.4, 41.4);
  const double calm = loudness(43, 50), white = loudness(54, 60), closing = loudness(60.5, 70.5);
  // A quiet opening while the iris opens; the beat enters at 13 s.
  EXPECT_GT(groove - opening, 8.0);
  EXPECT_GT(loudness(13.0, 13.5) - loudness(12.5, 13.0), 6.0);
  // The flash is the loudest moment; the black passage after it is calm.
  EXPECT_GT(flash, groove);
  EXPECT_GT(groove - calm, 6.0);
  // The beat comes back under the white and the closing pictures.
  EXPECT_GT(white - calm, 3.0);
  EXPECT_GT(closing - calm, 3.0);
  // After the show's fade-out (≈ 76.9 s) only the tail rings out.
  EXPECT_LT(loudness(80.5, 82), closing - 30);
}

}  // namespace
