// The player's command line, run as a user would, without any display: help
// and version need none, usage errors are refused before any window or
// sound, and the show's files are looked for where the player is started.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/player_options.h"
#include "cli/version.h"
#include "support/program_run.h"

namespace {

using test_support::ProgramRun;

// Plain case-sensitive substring search: the tests pin the part of a message that matters and
// leave the rest of the output free to change.
bool mentions(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The player with no display and no data folder in the environment.
ProgramRun runPlayer(const std::vector<std::string>& args, const std::string& workingDir = "") {
  // SDL's dummy audio driver lets a run get by without sound hardware, so a result does not depend
  // on the machine the test runs on.
  return test_support::runProgram(ZENTROVA_EXE, args,
                                  {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"ZENTROVA_DATA_DIR", ""},
                                   {"SDL_AUDIODRIVER", "dummy"}},
                                  workingDir);
}

TEST(PlayerCli, HelpAndVersionNeedNoDisplay) {
  const ProgramRun help = runPlayer({"--help"});
  EXPECT_EQ(help.status, 0);
  // rfind with start position 0 can only match at the very beginning, so a result of 0 means the
  // output starts with the usage line; a plain find would also search the rest of the text.
  EXPECT_EQ(help.out.rfind("Usage: zentrova [OPTION]...\n", 0), 0u) << help.out;
  for (const char* option : {"--fullscreen", "--windowed", "--window-size", "--no-sound", "--data-dir", "--start",
                             "--loop", "--frame-log", "--overlay", "--report", "--version", "--fullscreen=desktop",
                             "--msaa", "--no-vsync", "Alt+Return"})
    EXPECT_TRUE(mentions(help.out, option)) << option;
  EXPECT_EQ(help.err, "");

  const ProgramRun version = runPlayer({"--version"});
  EXPECT_EQ(version.status, 0);
  // Compared whole, so one extra word or line on standard output fails the test.
  EXPECT_EQ(version.out, std::string("zentrova ") + ZENTROVA_VERSION + "\n");
  EXPECT_EQ(version.err, "");
}

// Status 2 is what tells these cases from the failures further down, which exit with 1: a player
// that accepted the arguments and then stumbled over the missing display or files would not return
// 2.
TEST(PlayerCli, UsageErrorsExitWithTwoBeforeAnyWindow) {
  const struct {
    std::vector<std::string> args;
    // The text expected straight after "zentrova: ". It may be only the beginning of the message:
    // "--window-size" for the argument 800 checks that the error opens with the option's name,
    // while the 319x240 case, one pixel too narrow, pins the wording as well.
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
      {{"--fullscreen=wide"}, "--fullscreen: expected --fullscreen, --fullscreen=mode or --fullscreen=desktop, got 'wide'"},
      {{"--fullscreen", "desktop"}, "unexpected argument 'desktop' (did you mean --fullscreen=desktop?)"},
      {{"--msaa", "3"}, "--msaa: expected 2, 4 or 8 samples a pixel, got '3'"},
      {{"--msaa=16"}, "--msaa: expected 2, 4 or 8"},
      {{"--msaa"}, "option '--msaa' requires an argument"},
      {{"--no-vsync=1"}, "option '--no-vsync' doesn't allow an argument"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = runPlayer(c.args);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_TRUE(mentions(run.err, std::string("zentrova: ") + c.message)) << run.err;
    EXPECT_TRUE(mentions(run.err, "Try 'zentrova --help' for more information.")) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

// The screen options as the player reads them; the last of --fullscreen
// and --windowed wins.
TEST(PlayerCli, ScreenOptions) {
  using Screen = app::PlayerOptions::Screen;
  // Screen::Ask and 0 samples are what remains when no option sets them. The order cases come in a
  // pair: --windowed after --fullscreen=desktop gives Windowed, -w before it gives
  // DesktopFullscreen. "--full" stands for an abbreviated option name.
  const struct {
    std::vector<const char*> args;
    Screen screen;
    int multisamples;
    bool noVsync;
  } cases[] = {
      {{}, Screen::Ask, 0, false},
      {{"--fullscreen"}, Screen::Fullscreen, 0, false},
      {{"-f"}, Screen::Fullscreen, 0, false},
      {{"--fullscreen=mode"}, Screen::Fullscreen, 0, false},
      {{"--fullscreen=desktop"}, Screen::DesktopFullscreen, 0, false},
      {{"--full=desktop", "--msaa=4"}, Screen::DesktopFullscreen, 4, false},
      {{"--fullscreen=desktop", "--windowed"}, Screen::Windowed, 0, false},
      {{"-w", "--fullscreen=desktop", "--msaa", "8", "--no-vsync"}, Screen::DesktopFullscreen, 8, true},
      {{"--msaa", "2"}, Screen::Ask, 2, false},
  };
  for (const auto& c : cases) {
    // The program's name takes the first place, as in main, so {"--msaa", "2"} is passed with a
    // count of 3.
    std::vector<const char*> argv = {"zentrova"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    // Fresh for each case, so that an option set by one case cannot show up in the next.
    app::PlayerOptions options;
    std::string error;
    ASSERT_TRUE(app::parsePlayerOptions(static_cast<int>(argv.size()), argv.data(), options, error)) << error;
    // The first case has no arguments, and indexing its empty vector would be undefined, hence the
    // check before args[0] is used as a label.
    EXPECT_EQ(options.screen, c.screen) << (c.args.empty() ? "" : c.args[0]);
    EXPECT_EQ(options.multisamples, c.multisamples);
    EXPECT_EQ(options.noVsync, c.noVsync);
  }
}

TEST(PlayerCli, FromTheRootWithoutDataDirNamesThePlacesTried) {
  const ProgramRun run = runPlayer({"--windowed"}, "/");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(mentions(run.err, "cannot find the show's files")) << run.err;
  EXPECT_TRUE(mentions(run.err, "/ (the working directory): holds no music/ and no textures/ folder")) << run.err;
  // The path is joined to the text by the compiler, which works only while ZENTROVA_BINARY_DIR is
  // a string literal.
  EXPECT_TRUE(mentions(run.err, ZENTROVA_BINARY_DIR "/share/zentrova (the installed data folder)")) << run.err;
  EXPECT_TRUE(mentions(run.err, "--data-dir")) << run.err;
}

TEST(PlayerCli, FromTheRootWithDataDirGetsToTheDisplay) {
  // The files are found; without a display the question cannot be asked.
  const ProgramRun run = runPlayer({"--data-dir", ZENTROVA_BINARY_DIR "/bin"}, "/");
  // Missing files end with status 1 too, so the status alone does not show how far the player
  // came; the two messages below do. Leaving out --windowed matters here, since a chosen screen
  // mode leaves nothing to ask.
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(mentions(run.err, "cannot find the show's files")) << run.err;
  EXPECT_TRUE(mentions(run.err, "cannot ask whether to run fullscreen")) << run.err;

  // A folder named on the command line but lacking the show's folders is reported by its own path
  // and option.
  const ProgramRun wrong = runPlayer({"--data-dir", "/"}, "/");
  EXPECT_EQ(wrong.status, 1);
  EXPECT_TRUE(mentions(wrong.err, "the data folder / (--data-dir) holds no music/ and no textures/ folder"))
      << wrong.err;
}

}  // namespace
