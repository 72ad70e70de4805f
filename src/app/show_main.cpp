#include "app/show_main.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/demo.h"
#include "app/gl_window.h"
#include "app/show_files.h"
#include "app/show_state.h"
#include "cli/data_dir.h"
#include "platform/message_box.h"
#include "platform/paths.h"

namespace app {

namespace {

// A start-up that cannot begin: the reason on stderr and, where a display
// can show one, in a box.
int cannotStart(const std::string& reason) {
  std::fprintf(stderr, "zentrova: %s\n", reason.c_str());
  platform::showMessageBox(reason.c_str(), "START-UP ERROR", platform::MessageBoxButtons::Ok,
                           platform::MessageBoxIcon::Stop);
  return 1;
}

// Takes the command line's choices into the show's settings. Relative file
// names are the viewer's, taken from where the player was started.
void applyOptions(const PlayerOptions& options, ShowSettings& settings) {
  if (options.noSound) settings.soundEnabled = false;
  if (options.overlay) settings.overlayEnabled = true;
  if (options.report) settings.reportRun = true;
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

}  // namespace

int showMain(const PlayerOptions& options) {
  ShowSettings& settings = show().settings;
  bool& fullscreen = settings.fullscreen;
  applyOptions(options, settings);

  // The show reads its files relative to the data folder.
  std::string dataDir, error;
  if (!cli::findDataDir(cli::dataDirPlaces(options.dataDir, platform::executableDir()), dataDir, error)) {
    return cannotStart(error);
  }
  std::error_code failure;
  std::filesystem::current_path(std::filesystem::u8path(dataDir), failure);
  if (failure) return cannotStart(dataDir + ": cannot enter the data folder: " + failure.message());
  if (!checkShowFiles(dataDir, error)) return cannotStart(error);

  show().frameInfo.windowBottomRight = Vector(800.0, 600.0, 0.0, 1);
  show().frameInfo.windowTopLeft = fullscreen ? Vector(0.0, 0.0, 0.0, 1) : Vector(30.0, 30.0, 0.0, 1);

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
          std::fprintf(stderr, "zentrova: cannot ask whether to run fullscreen: %s\n",
                       platform::lastMessageBoxError());
          return 1;
        default:
          break;
      }
      break;
  }

  int width = 800, height = 600;
  if (options.windowWidth > 0) {
    // A size of the viewer's own: the window and the viewport take it.
    width = options.windowWidth, height = options.windowHeight;
    show().frameInfo.windowBottomRight = Vector(show().frameInfo.windowTopLeft.x + width,
                                         show().frameInfo.windowTopLeft.y + height, 0.0, 1);
  } else if (smallWindow) {
    width = 512, height = 384;
  } else if (largeWindow) {
    width = 1024, height = 768;
  }

  // A failure has been reported; it ends the program with a failure status.
  if (!createWindow(" = Zentrova 2006  . Vyq / Halvo 2006 = ", width, height, 32, fullscreen)) {
    return 1;
  }
  return runMessageLoop();
}

int runMessageLoop() {
  for (;;) {
    platform::Event event;
    while (platform::pollEvent(event)) {
      if (windowProcedure(event) == EventResult::Quit) {
        destroyWindow();
        reportRunIfAsked();
        return 0;
      }
    }
    if (runIdlePass() == FrameEnd::ShowEnded && !restartIfLooping()) {
      // The fade-out is over: the last frame is not shown.
      closeSound();
      destroyWindow();
      reportRunIfAsked();
      return 0;
    }
    swapWindowBuffers();
    reportFirstFrameIfAsked();
    reportScreenIfAsked();
  }
}

}  // namespace app
