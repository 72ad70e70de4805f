// zentrova-capture --video, checked with ffprobe and ffmpeg: the whole show
// as H.264 in yuv420p with an AAC music track of the video's length; the
// music is the show's file as heard, faded out with the player's volumes
// frame by frame and ending in silence; the last picture is black; two runs
// give the same bytes; the output name is never read by a shell.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "capture/heard_music.h"
#include "capture_test_support.h"

namespace fs = std::filesystem;
using capture_test::ProgramRun;
using capture_test::runCapture;
using capture_test::runProgram;

namespace {

constexpr int kFps = 15;
constexpr int kWidth = 96, kHeight = 72;

std::string ffmpegTool(const char* name) { return std::string("/usr/bin/") + name; }

// One value of `ffprobe -show_entries` for stream `stream` ("v:0", "a:0").
std::string probe(const fs::path& file, const std::string& stream, const std::string& entry) {
  const ProgramRun run = runProgram(ffmpegTool("ffprobe"), {"-v", "error", "-select_streams", stream, "-show_entries",
                                                            "stream=" + entry, "-of", "default=nw=1:nk=1",
                                                            file.string()});
  std::string value = run.out;
  while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
  return value;
}

// Decodes a stream of the file to raw bytes (`format` as ffmpeg names it).
std::string decode(const fs::path& file, const std::vector<std::string>& outputArgs, const fs::path& to) {
  std::vector<std::string> args = {"-v", "error", "-nostdin", "-i", file.string()};
  args.insert(args.end(), outputArgs.begin(), outputArgs.end());
  args.insert(args.end(), {"-y", to.string()});
  const ProgramRun run = runProgram(ffmpegTool("ffmpeg"), args);
  std::string bytes;
  if (run.status == 0) capture_test::readFile(to, bytes);
  return bytes;
}

std::vector<float> asFloats(const std::string& bytes) {
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  return samples;
}

double rms(const std::vector<float>& stereo, size_t firstFrame, size_t frames) {
  double sum = 0.0;
  size_t n = 0;
  for (size_t i = firstFrame * 2; i < (firstFrame + frames) * 2 && i < stereo.size(); ++i, ++n)
    sum += static_cast<double>(stereo[i]) * stereo[i];
  return n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
}

// The fixture run: the whole show, --size 96x72 --fps 15 --video show.mp4.
class CaptureVideo : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    capture_test::readFile(video().string() + ".log", log_);
    end_ = capture_test::expectedShowEnd(kFps);
  }
  static fs::path video() { return fs::path(CAPTURE_OUT) / "show.mp4"; }
  void SetUp() override { ASSERT_TRUE(fs::exists(video())) << log_; }

  static std::string log_;
  static capture_test::ShowEnd end_;
  capture_test::TempFolder scratch_;
};
std::string CaptureVideo::log_;
capture_test::ShowEnd CaptureVideo::end_;

TEST_F(CaptureVideo, PictureAndMusicStreamsLastUntilTheFadeOutsEnd) {
  const double length = static_cast<double>(end_.lastFrame) / kFps;
  EXPECT_EQ(probe(video(), "v:0", "codec_name"), "h264");
  EXPECT_EQ(probe(video(), "v:0", "pix_fmt"), "yuv420p");
  EXPECT_EQ(probe(video(), "v:0", "width"), std::to_string(kWidth));
  EXPECT_EQ(probe(video(), "v:0", "height"), std::to_string(kHeight));
  EXPECT_EQ(probe(video(), "v:0", "r_frame_rate"), std::to_string(kFps) + "/1");
  EXPECT_EQ(probe(video(), "v:0", "nb_frames"), std::to_string(end_.lastFrame));
  EXPECT_NEAR(std::stod(probe(video(), "v:0", "duration")), length, 1e-3);
  EXPECT_EQ(probe(video(), "a:0", "codec_name"), "aac");
  EXPECT_EQ(probe(video(), "a:0", "sample_rate"), "44100");
  EXPECT_EQ(probe(video(), "a:0", "channels"), "2");
  // AAC works in blocks of 1024 samples.
  EXPECT_NEAR(std::stod(probe(video(), "a:0", "duration")), length, 1024.0 / 44100.0);
  EXPECT_NE(log_.find("(with music)"), std::string::npos) << log_;
}

TEST_F(CaptureVideo, LastPictureIsBlack) {
  const std::string rgb = decode(video(), {"-f", "rawvideo", "-pix_fmt", "rgb24"}, scratch_.path / "video.rgb");
  const size_t frameBytes = static_cast<size_t>(kWidth) * kHeight * 3;
  ASSERT_EQ(rgb.size(), frameBytes * static_cast<size_t>(end_.lastFrame));
  auto mean = [&](int64_t frame) {
    double sum = 0.0;
    for (size_t i = 0; i < frameBytes; ++i) sum += static_cast<uint8_t>(rgb[static_cast<size_t>(frame - 1) * frameBytes + i]);
    return sum / static_cast<double>(frameBytes);
  };
  EXPECT_GT(mean(end_.fadeStartFrame - 1), 40.0);  // the closing pictures, bright
  EXPECT_LT(mean(end_.lastFrame), 1.0);            // black, up to the encoder's rounding
}

TEST_F(CaptureVideo, MusicIsTheShowsFileAsHeardFadedOutAndEndsInSilence) {
  const std::vector<float> heard =
      asFloats(decode(video(), {"-map", "0:a:0", "-f", "f32le", "-ac", "2", "-ar", "44100"}, scratch_.path / "a.raw"));
  ASSERT_FALSE(heard.empty());

  // What the player makes heard: the music file, full volume until the fade,
  // then 255 - fade * 255 (truncated) on each frame.
  capture::MusicSamples music;
  std::string error;
  ASSERT_TRUE(capture::loadMusic(ZENTROVA_BINARY_DIR "/bin/music/Halvo___Merivane.ogg", music, error)) << error;
  std::vector<int> volumes(static_cast<size_t>(end_.lastFrame) + 1, 255);
  const double fadeStart = end_.demoTimes[static_cast<size_t>(end_.fadeStartFrame)];
  for (int64_t k = end_.fadeStartFrame; k <= end_.lastFrame; ++k) {
    const double fade = std::min(1.0, (end_.demoTimes[static_cast<size_t>(k)] - fadeStart) * static_cast<double>(0.35f));
    volumes[static_cast<size_t>(k)] = static_cast<int>(255.0 - fade * 255.0);
  }
  EXPECT_EQ(volumes.back(), 0);
  std::vector<float> expected;
  capture::mixFrames(music, kFps, 1, end_.lastFrame, volumes, expected);
  ASSERT_NEAR(static_cast<double>(heard.size()), static_cast<double>(expected.size()), 2.0 * 1024 * 2);

  // Loudness in windows of a tenth of a second follows the expected music
  // (AAC keeps loudness, not samples): the show's sections and the fade.
  const size_t window = 4410, frames = expected.size() / 2;
  int compared = 0;
  for (size_t start = 0; start + window <= frames; start += window) {
    const double want = rms(expected, start, window), got = rms(heard, start, window);
    if (want < 1e-3) {
      EXPECT_LT(got, 3e-3) << "at " << static_cast<double>(start) / 44100.0 << " s";
      continue;
    }
    ++compared;
    EXPECT_NEAR(got, want, 0.1 * want + 1e-3) << "at " << static_cast<double>(start) / 44100.0 << " s";
  }
  EXPECT_GT(compared, 600);  // most of the 77 s are loud enough to compare
  // The last frame's interval (volume 0 at its end) is silent.
  EXPECT_LT(rms(heard, frames - 44100 / kFps, 44100 / kFps), 1e-3);
}

TEST(CaptureVideoRuns, TwoRunsGiveTheSameBytesWhateverTheOutputIsCalled) {
  capture_test::TempFolder folder;
  // A name a shell would split and run: the tool passes it on as it is.
  const fs::path odd = folder.path / "show ;touch pwned;$(touch pwned2) 'x'.mp4";
  const fs::path plain = folder.path / "plain.mp4";
  const std::vector<std::string> span = {"--size", "64x48", "--fps", "15", "--from", "10", "--to", "11"};
  for (const fs::path& out : {odd, plain}) {
    std::vector<std::string> args = span;
    args.insert(args.end(), {"--video", out.string()});
    const ProgramRun run = runCapture(args);
    ASSERT_EQ(run.status, 0) << run.err;
  }
  std::string a, b;
  ASSERT_TRUE(capture_test::readFile(odd, a));
  ASSERT_TRUE(capture_test::readFile(plain, b));
  EXPECT_FALSE(a.empty());
  EXPECT_TRUE(a == b) << "two captures of frames 150 to 165 differ";
  EXPECT_FALSE(fs::exists(folder.path / "pwned"));
  EXPECT_FALSE(fs::exists(folder.path / "pwned2"));
  EXPECT_FALSE(fs::exists(fs::path(ZENTROVA_BINARY_DIR) / "pwned"));
  EXPECT_FALSE(fs::exists(fs::path(ZENTROVA_BINARY_DIR "/bin") / "pwned"));
  // Nothing temporary is left beside the video.
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path)) ++files;
  EXPECT_EQ(files, 2);
}

}  // namespace
