// zentrova-capture's command line and its failures: help, usage errors with
// status 2, and status 1 with a message naming what is missing: ffmpeg (and
// its Debian package), the data folder, a texture, the music, an output
// folder that cannot be made; a refused run leaves nothing behind. And the
// files it writes: the container the name asks for, the umask's permissions.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "capture/capture.h"
#include "capture_test_support.h"

namespace fs = std::filesystem;
using capture_test::ProgramRun;
using capture_test::runCapture;

namespace {

bool mentions(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(CaptureCli, HelpListsEveryOption) {
  const ProgramRun run = runCapture({"--help"});
  EXPECT_EQ(run.status, 0);
  for (const char* option : {"--fps", "--size", "--frames", "--video", "--from", "--to", "--at", "--data-dir",
                             "--png-compression", "--crf", "--preset", "--stretch", "--supersample"})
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
      {{"--frames", "x", "--bogus"}, "unrecognized option '--bogus'"},
      {{"--video", "x.mp4", "--size", "33x24"}, "even"},
      {{"--video", "x.avi"}, "must end in .mp4, .mkv or .mov"},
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
  capture_test::TempFolder empty, noMusic, out;
  // Textures and an empty music folder: only a video needs the music.
  fs::create_symlink(fs::path(ZENTROVA_BINARY_DIR "/bin/textures"), noMusic.path / "textures");
  fs::create_directory(noMusic.path / "music");
  fs::create_directories(empty.path / "music");
  fs::create_directories(empty.path / "textures");
  // Every input is checked before the output folder is made: a refused run
  // leaves no folder (nor its missing parent) behind.
  const std::string frames = (out.path / "new" / "frames").string(), video = (out.path / "v.mp4").string();
  const std::string nowhere = (empty.path / "nowhere").string();
  const struct {
    std::vector<std::string> args;
    std::string dataDir;
    std::vector<std::string> names;
  } cases[] = {
      {{"--frames", frames, "--size", "32x24"}, empty.path.string(),
       {"textures/zentrova.jpg", "read from " + empty.path.string() + ", given with --data-dir"}},
      {{"--frames", frames, "--size", "32x24"}, nowhere, {"the data folder " + nowhere + " (--data-dir) does not exist"}},
      {{"--video", video, "--size", "32x24"}, noMusic.path.string(), {"music/Halvo___Merivane.ogg", "--data-dir DIR"}},
      {{"--frames", "/proc/version/frames", "--size", "32x24"}, "", {"/proc/version/frames"}},
  };
  for (const auto& c : cases) {
    const ProgramRun run = runCapture(c.args, c.dataDir);
    EXPECT_EQ(run.status, 1) << c.names[0];
    for (const std::string& name : c.names) EXPECT_TRUE(mentions(run.err, name)) << run.err;
    EXPECT_FALSE(fs::exists(video)) << c.names[0];
    EXPECT_FALSE(fs::exists(out.path / "new")) << c.names[0];
    EXPECT_TRUE(fs::is_empty(out.path)) << c.names[0];
  }
  // Frames only: the music is not needed.
  const ProgramRun run = runCapture({"--frames", frames, "--size", "32x24", "--at", "1"}, noMusic.path.string());
  EXPECT_EQ(run.status, 0) << run.err;
}

// Refused before any frame is stepped (a start past the end used to step
// through the whole show first, then fail), and before the folder is made.
TEST(CaptureCli, AStartAfterTheShowsEndIsAUsageError) {
  capture_test::TempFolder out;
  const fs::path frames = out.path / "frames";
  for (const char* at : {"90", "76.9"}) {
    const ProgramRun run = runCapture({"--frames", frames.string(), "--size", "32x24", "--at", at});
    EXPECT_EQ(run.status, 2) << at;
    EXPECT_TRUE(mentions(run.err, "the show ends at demo time 76.883 (frame 4613 at 60 frames per second)"))
        << run.err;
    EXPECT_FALSE(fs::exists(frames)) << at;
  }
}

// mode_t of a file, permission bits only.
unsigned permissions(const fs::path& file) {
  struct stat info{};
  return stat(file.c_str(), &info) == 0 ? static_cast<unsigned>(info.st_mode & 07777) : 0u;
}

std::string firstBytes(const fs::path& file, size_t count) {
  std::string bytes;
  capture_test::readFile(file, bytes);
  return bytes.substr(0, count);
}

// One still as a video in each container, under two umasks: the name picks
// the container, and the video gets the permissions the umask gives, like
// the PNG frames beside it.
TEST(CaptureCli, VideoContainerFollowsTheNameAndPermissionsTheUmask) {
  capture_test::TempFolder out;
  const struct {
    const char* name;
    mode_t umask;
    size_t at;
    std::string magic;
  } cases[] = {
      {"still.mp4", 022, 4, "ftypisom"},
      {"still.mkv", 027, 0, "\x1a\x45\xdf\xa3"},  // EBML, Matroska's header
      {"still.MOV", 002, 4, "ftypqt  "},
  };
  for (const auto& c : cases) {
    const mode_t previous = umask(c.umask);  // the child inherits it
    const fs::path video = out.path / c.name, frames = out.path / (std::string(c.name) + "-frames");
    const ProgramRun run = runCapture(
        {"--video", video.string(), "--frames", frames.string(), "--size", "32x24", "--fps", "10", "--at", "0.1"});
    umask(previous);
    ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
    EXPECT_EQ(firstBytes(video, c.at + c.magic.size()).substr(c.at), c.magic) << c.name;
    const unsigned expected = 0666u & ~static_cast<unsigned>(c.umask);
    EXPECT_EQ(permissions(video), expected) << c.name;
    EXPECT_EQ(permissions(frames / capture::frameFileName(1)), expected) << c.name;
  }
  // Nothing but the outputs: no temporary file is left beside them.
  EXPECT_EQ(std::distance(fs::directory_iterator(out.path), fs::directory_iterator()), 6);
}

}  // namespace
