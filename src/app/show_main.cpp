#include "app/show_main.h"

#include <filesystem>
#include <string>

#include "app/frame_driver.h"
#include "app/run_report.h"
#include "app/show_start.h"
#include "app/gl_window.h"
#include "app/show_failure.h"
#include "app/show_files.h"
#include "app/show_state.h"
#include "cli/data_dir.h"
#include "platform/message_box.h"
#include "platform/paths.h"

namespace app {

namespace {

// Takes the command line's choices into the show's settings. Relative file
// names are the viewer's, taken from where the player was started.
void applyOptions(const PlayerOptions& options, ShowSettings& settings) {
  if (options.noSound) settings.soundEnabled = false;
  if (options.overlay) settings.overlayEnabled = true;
  if (options.report || reportAskedByEnvironment()) settings.reportRun = true;
  settings.multisamples = options.multisamples;
  settings.vsync = !options.noVsync;
  if (!options.renderer.empty()) gfx::parseRenderer(options.renderer, settings.renderer);
  settings.startTime = options.start;
  settings.loopShow = options.loop;
  if (options.frameLog) {
    settings.frameLogEnabled = true;
    if (!options.frameLogFile.empty()) settings.frameLogFile = options.frameLogFile;
  }
  std::error_code failure;
  const std::filesystem::path log =
      std::filesystem::absolute(std::filesystem::u8path(settings.frameLogFile), failure);
  if (!failure) settings.frameLogFile = log.u8string();
}

// The show reads its files relative to the data folder: found, entered and
// its files checked.
bool enterDataFolder(const PlayerOptions& options, ShowFailure& failure) {
  std::string dataDir, error;
  if (!cli::findDataDir(cli::dataDirPlaces(options.dataDir, platform::executableDir()), dataDir, error)) {
    failure = startUpFailure(error);
    return false;
  }
  std::error_code entered;
  std::filesystem::current_path(std::filesystem::u8path(dataDir), entered);
  if (entered) {
    failure = startUpFailure(dataDir + ": cannot enter the data folder: " + entered.message());
    return false;
  }
  if (!checkShowFiles(dataDir, error)) {
    failure = startUpFailure(error);
    return false;
  }
  return true;
}

// The screen: by option, or the viewer's answer to the fullscreen question.
// The window's corners are set from the fullscreen setting before the
// question, as they always were.
bool chooseScreen(const PlayerOptions& options, ShowState& state, ShowFailure& failure) {
  ShowSettings& settings = state.settings;
  bool& fullscreen = settings.fullscreen;
  state.frameInfo.windowBottomRight = Vector(800.0, 600.0, 0.0, 1);
  state.frameInfo.windowTopLeft = fullscreen ? Vector(0.0, 0.0, 0.0, 1) : Vector(30.0, 30.0, 0.0, 1);

  switch (options.screen) {
    case PlayerOptions::Screen::Fullscreen:
      fullscreen = true;
      break;
    case PlayerOptions::Screen::DesktopFullscreen:
      // No display mode is switched: the window covers the screen as it is.
      fullscreen = false;
      settings.desktopFullscreen = true;
      break;
    case PlayerOptions::Screen::Windowed:
      fullscreen = false;
      break;
    case PlayerOptions::Screen::Ask:
      switch (platform::showMessageBox("Would You Like To Run In Fullscreen Mode?",
                                       "Zentrova 2006 - Vyq / Halvo 2006",
                                       platform::MessageBoxButtons::YesNo,
                                       platform::MessageBoxIcon::Question)) {
        case platform::MessageBoxAnswer::No:
          fullscreen = false;
          break;
        case platform::MessageBoxAnswer::Failed:
          // Without a display there is nobody to ask and nothing to show.
          failure = ShowFailure{};
          failure.message = std::string("cannot ask whether to run fullscreen: ") +
                            platform::lastMessageBoxError();
          failure.withBox = false;
          return false;
        default:
          break;
      }
      break;
  }
  return true;
}

// The window's size: the viewer's own (which the corners then take), or
// the build's small or large window, or 800 x 600.
platform::Size windowSize(const PlayerOptions& options, FrameInfo& frameInfo) {
  if (options.windowWidth > 0) {
    frameInfo.windowBottomRight = Vector(frameInfo.windowTopLeft.x + options.windowWidth,
                                         frameInfo.windowTopLeft.y + options.windowHeight, 0.0, 1);
    return {options.windowWidth, options.windowHeight};
  }
  if (smallWindow) return {512, 384};
  if (largeWindow) return {1024, 768};
  return {800, 600};
}

// Handles every waiting window event, then draws a frame and swaps, until
// the viewer closes the window or the show ends.
void runFrameLoop() {
  for (;;) {
    platform::Event event;
    while (platform::pollEvent(event)) {
      if (windowProcedure(event) == EventResult::Quit) return;
    }
    // The fade-out is over: the last frame is not shown.
    if (runIdlePass() == FrameEnd::ShowEnded && !restartIfLooping()) return;
    swapWindowBuffers();
    reportFirstFrameIfAsked();
    reportScreenIfAsked();
  }
}

}  // namespace

bool showMain(const PlayerOptions& options, ShowFailure& failure) {
  ShowState& state = show();
  applyOptions(options, state.settings);
  if (!enterDataFolder(options, failure)) return false;
  if (!chooseScreen(options, state, failure)) return false;
  const platform::Size size = windowSize(options, state.frameInfo);
  if (!createWindow(" = Zentrova 2006  . Vyq / Halvo 2006 = ", size.width, size.height, 32,
                    state.settings.fullscreen, failure)) {
    return false;
  }
  if (!startShow(state, failure)) {
    destroyWindow();  // first, so that the box is not hidden behind the window
    return false;
  }
  runFrameLoop();
  closeSound();
  destroyWindow();
  reportRunIfAsked();
  return true;
}

}  // namespace app
