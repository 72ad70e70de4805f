// zentrova-capture's command line and its failures: help, usage errors with
// status 2, and status 1 with a message naming what is missing: ffmpeg (and
// its Debian package), the run folder, a texture, the music, an output
// folder that cannot be made.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "capture_test_support.h"

namespace fs = std::filesystem;
using capture_test::ProgramRun;
using capture_test::runCapture;

namespace {

bool mentions(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(CaptureCli, HelpListsEveryOption) {
  const ProgramRun run = runCapture({"--help"});
  EXPECT_EQ(run.status, 0);
  for (const char* option : {"--fps", "--size", "--frames", "--video", "--from", "--to", "--at", "--run-dir",
                             "--png-compression"})
    EXPECT_TRUE(mentions(run.out, option)) << option;
  EXPECT_TRUE(run.err.empty()) << run.err;
}

TEST(CaptureCli, UsageErrorsExitWithTwoAndNameTheFault) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--fps", "60"}, "nothing to write"},
      {{"--frames", "x", "--size", "640"}, "--size"},
      {{"--frames", "x", "--bogus"}, "unknown option '--bogus'"},
      {{"--video", "x.mp4", "--size", "33x24"}, "even"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = runCapture(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_TRUE(mentions(run.err, c.message)) << run.err;
    EXPECT_TRUE(mentions(run.err, "Try 'zentrova-capture --help'")) << run.err;
  }
}

TEST(CaptureCli, VideoWithoutFfmpegNamesThePackage) {
  capture_test::TempFolder folder;
  const ProgramRun run =
      runCapture({"--video", (folder.path / "v.mp4").string()}, "", {{"PATH", folder.path.string()}});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(mentions(run.err, "ffmpeg")) << run.err;
  EXPECT_TRUE(mentions(run.err, "apt-get install ffmpeg")) << run.err;
  EXPECT_FALSE(fs::exists(folder.path / "v.mp4"));
}

TEST(CaptureCli, MissingFilesAreNamed) {
  capture_test::TempFolder empty, texturesOnly, out;
  // Textures but no music: only a video needs the music.
  fs::create_symlink(fs::path(ZENTROVA_BINARY_DIR "/bin/textures"), texturesOnly.path / "textures");
  const std::string frames = (out.path / "frames").string(), video = (out.path / "v.mp4").string();
  const struct {
    std::vector<std::string> args;
    std::string runDir;
    const char* names;
  } cases[] = {
      {{"--frames", frames, "--size", "32x24"}, empty.path.string(), "textures/zentrova.jpg"},
      {{"--frames", frames, "--size", "32x24"}, (empty.path / "nowhere").string(), "nowhere"},
      {{"--video", video, "--size", "32x24"}, texturesOnly.path.string(), "music/Halvo___Merivane.ogg"},
      {{"--frames", "/proc/version/frames", "--size", "32x24"}, "", "/proc/version/frames"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = runCapture(c.args, c.runDir);
    EXPECT_EQ(run.status, 1) << c.names;
    EXPECT_TRUE(mentions(run.err, c.names)) << run.err;
    EXPECT_FALSE(fs::exists(video)) << c.names;
  }
  // Frames only: the music is not needed.
  const ProgramRun run = runCapture({"--frames", frames, "--size", "32x24", "--at", "1"}, texturesOnly.path.string());
  EXPECT_EQ(run.status, 0) << run.err;
}

TEST(CaptureCli, AStartAfterTheShowsEndIsAnError) {
  capture_test::TempFolder out;
  const ProgramRun run = runCapture({"--frames", out.path.string(), "--size", "32x24", "--fps", "5", "--at", "90"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(mentions(run.err, "the show ends with frame")) << run.err;
}

}  // namespace
