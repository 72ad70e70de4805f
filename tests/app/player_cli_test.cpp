// The player's command line, run as a user would, without any display: help
// and version need none, usage errors are refused before any window or
// sound, and the show's files are looked for where the player is started.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/version.h"
#include "support/program_run.h"

namespace {

using test_support::ProgramRun;

bool mentions(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The player with no display and no data folder in the environment.
ProgramRun runPlayer(const std::vector<std::string>& args, const std::string& workingDir = "") {
  return test_support::runProgram(ZENTROVA_EXE, args,
                                  {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"ZENTROVA_DATA_DIR", ""},
                                   {"SDL_AUDIODRIVER", "dummy"}},
                                  workingDir);
}

TEST(PlayerCli, HelpAndVersionNeedNoDisplay) {
  const ProgramRun help = runPlayer({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: zentrova [OPTION]...\n", 0), 0u) << help.out;
  for (const char* option : {"--fullscreen", "--windowed", "--window-size", "--no-sound", "--data-dir", "--start",
                             "--loop", "--frame-log", "--overlay", "--report", "--version"})
    EXPECT_TRUE(mentions(help.out, option)) << option;
  EXPECT_EQ(help.err, "");

  const ProgramRun version = runPlayer({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("zentrova ") + ZENTROVA_VERSION + "\n");
  EXPECT_EQ(version.err, "");
}

TEST(PlayerCli, UsageErrorsExitWithTwoBeforeAnyWindow) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--bogus"}, "unrecognized option '--bogus'"},
      {{"--windowed", "extra"}, "unexpected argument 'extra'"},
      {{"--loop=yes"}, "option '--loop' doesn't allow an argument"},
      {{"--window-size", "319x240"}, "--window-size: expected WIDTHxHEIGHT of at least 320x240"},
      {{"--window-size=800"}, "--window-size"},
      {{"--start", "74"}, "--start: expected demo seconds from 0 to below 74, got '74'"},
      {{"--start=-1"}, "--start"},
      {{"--start"}, "option '--start' requires an argument"},
      {{"--data-dir="}, "--data-dir"},
      {{"--frame-log="}, "--frame-log"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = runPlayer(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_TRUE(mentions(run.err, std::string("zentrova: ") + c.message)) << run.err;
    EXPECT_TRUE(mentions(run.err, "Try 'zentrova --help' for more information.")) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST(PlayerCli, FromTheRootWithoutDataDirNamesThePlacesTried) {
  const ProgramRun run = runPlayer({"--windowed"}, "/");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(mentions(run.err, "cannot find the show's files")) << run.err;
  EXPECT_TRUE(mentions(run.err, "/ (the working directory): holds no music/ and no textures/ folder")) << run.err;
  EXPECT_TRUE(mentions(run.err, ZENTROVA_BINARY_DIR "/share/zentrova (the installed data folder)")) << run.err;
  EXPECT_TRUE(mentions(run.err, "--data-dir")) << run.err;
}

TEST(PlayerCli, FromTheRootWithDataDirGetsToTheDisplay) {
  // The files are found; without a display the question cannot be asked.
  const ProgramRun run = runPlayer({"--data-dir", ZENTROVA_BINARY_DIR "/bin"}, "/");
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(mentions(run.err, "cannot find the show's files")) << run.err;
  EXPECT_TRUE(mentions(run.err, "cannot ask whether to run fullscreen")) << run.err;

  const ProgramRun wrong = runPlayer({"--data-dir", "/"}, "/");
  EXPECT_EQ(wrong.status, 1);
  EXPECT_TRUE(mentions(wrong.err, "the data folder / (--data-dir) holds no music/ and no textures/ folder"))
      << wrong.err;
}

}  // namespace
