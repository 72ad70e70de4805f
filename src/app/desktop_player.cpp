#include "app/desktop_player.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/desktop_events.h"
#include "app/desktop_window.h"
#include "app/show_failure.h"
#include "cli/data_dir.h"
#include "gfx/draw_error.h"
#include "platform/counter.h"
#include "platform/display_watch.h"
#include "platform/message_box.h"
#include "platform/paths.h"
#include "platform/stop_signals.h"
#include "platform/window.h"
#include "show/run_report.h"
#include "show/show_files.h"

namespace app {

namespace {

// Takes the command line's choices into the show's settings. Relative file
// names are the viewer's, taken from where the player was started.
void applyOptions(const PlayerOptions& options, show::ShowSettings& settings) {
  if (options.noSound) settings.soundEnabled = false;
  if (options.overlay) settings.overlayEnabled = true;
  if (options.report || show::reportAskedByEnvironment()) settings.reportRun = true;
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
  if (!show::checkShowFiles(dataDir, error)) {
    failure = startUpFailure(error);
    return false;
  }
  return true;
}

// The screen: by option, or the viewer's answer to the fullscreen question.
// The window's corners are set from the fullscreen setting before the
// question, as they always were.
bool chooseScreen(const PlayerOptions& options, show::Show& state, ShowFailure& failure) {
  show::ShowSettings& settings = state.settings;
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
  if (show::smallWindow) return {512, 384};
  if (show::largeWindow) return {1024, 768};
  return {800, 600};
}

// Longest wait for an event while paused with nothing changing on screen.
constexpr int kPausedWaitMs = 250;

// Whether the loop has nothing to draw until an event comes.
bool nothingToDraw(const DesktopPlayer& player) {
  return player.show.paused && !player.redraw &&
         timeDisplayOpacity(player.timeDisplay, wallSeconds()) == player.drawnOpacity;
}

// Handles every waiting window event (while paused with nothing to draw,
// waiting for one), then draws a frame and presents it, until the viewer
// closes the window, the show ends or a stop signal came in (read between
// events and frames: at most a frame, or a paused wait, after it came).
void runFrameLoop(DesktopPlayer& player) {
  for (;;) {
    if (platform::stopSignal() != 0) return;
    platform::Event event;
    bool got = nothingToDraw(player) ? platform::waitEvent(event, kPausedWaitMs) : platform::pollEvent(event);
    for (; got; got = platform::pollEvent(event)) {
      if (windowProcedure(player, event) == EventResult::Quit) return;
    }
    if (platform::stopSignal() != 0) return;
    if (nothingToDraw(player)) continue;
    // The fade-out is over: the last frame is not shown.
    if (idlePass(player) == show::FrameEnd::ShowEnded && !show::restartIfLooping(player.show)) return;
    presentFrame(player.window);
#ifndef NDEBUG
    // Debug builds name a GL fault on the frame it happened (or the next).
    if (!gfx::drawError().text.empty())
      std::fprintf(stderr, "zentrova: GL error: %s\n", gfx::takeDrawError().text.c_str());
#endif
    show::reportFirstFrameIfAsked(player.show, player.window.surface);
    show::reportScreenIfAsked(player.show, platform::windowMode(player.window.window));
  }
}

// The show's start on the window's context: the platform's counter, the
// music with sound; the cursor hidden over the show.
bool startOnWindow(DesktopPlayer& player, ShowFailure& failure) {
  std::string error;
  bool soundFailed = false;
  if (!show::start(player.show, show::ShowClock{}, error, &soundFailed)) {
    failure = soundFailed ? soundFailure(error) : startUpFailure(error);
    return false;
  }
  platform::setCursorVisible(false);
  return true;
}

// The display server went away mid-show: said in the program's words, then
// the show stopped without touching the window (sound closed, frame log and
// run report written); the platform ends the process with status 1.
void onDisplayLost(void* context, const char* display) {
  auto& player = *static_cast<DesktopPlayer*>(context);
  std::fprintf(stderr,
               "zentrova: lost the display %s (its X server stopped or the connection to it broke); "
               "the show cannot go on: start the player again once the display is back\n",
               display);
  show::stop(player.show);
}

// A stop signal's name for the viewer.
const char* stopSignalName(int number) {
  switch (number) {
    case SIGINT: return "SIGINT (Ctrl+C)";
    case SIGTERM: return "SIGTERM";
#ifdef SIGHUP
    case SIGHUP: return "SIGHUP (the terminal closed)";
#endif
    default: return "a stop signal";
  }
}

// After the show stopped on a stop signal: one line and 128 + the signal's
// number as the exit status, as a shell reports a program the signal ended.
ShowFailure stoppedBySignal(int number) {
  ShowFailure failure;
  failure.message = std::string("stopped by ") + stopSignalName(number) +
                    "; the sound is closed and what the show recorded is written";
  failure.withBox = false;
  failure.status = 128 + number;
  return failure;
}

}  // namespace

double wallSeconds() {
  return static_cast<double>(platform::performanceCounter()) / static_cast<double>(platform::performanceFrequency());
}

show::FrameEnd idlePass(DesktopPlayer& player) {
  const show::FrameEnd end = player.active ? show::frame(player.show) : show::FrameEnd::Continue;
  if (end == show::FrameEnd::ShowEnded) return end;
  player.redraw = false;
  if (player.active) {
    const show::PictureView& view = player.show.view;
    player.drawnOpacity = timeDisplayOpacity(player.timeDisplay, wallSeconds());
    if (player.drawnOpacity > 0.0)
      drawTimeDisplay(show::demoTime(player.show), show::showLength(player.show), player.drawnOpacity,
                      view.placed.width, view.placed.height);
  }
  if (player.keys[platform::keyIndex(platform::Key::Escape)]) show::requestEnd(player.show);
  return end;
}

bool runPlayer(const PlayerOptions& options, ShowFailure& failure) {
  // On the heap: the show's texture table is large.
  const auto player = std::make_unique<DesktopPlayer>();
  show::Show& state = player->show;
  applyOptions(options, state.settings);
  if (!enterDataFolder(options, failure)) return false;
  if (!chooseScreen(options, state, failure)) return false;
  const platform::Size size = windowSize(options, state.frameInfo);
  if (!createWindow(player->window, state, " = Zentrova 2006  . Vyq / Halvo 2006 = ", size.width, size.height, 32,
                    state.settings.fullscreen, failure)) {
    return false;
  }
  // From here on the display server's loss is told in the program's words.
  platform::watchDisplay(player->window.window, onDisplayLost, player.get());
  // From the show's start on, Ctrl+C, SIGTERM and SIGHUP stop the show
  // between frames; before it and while a box waits they end the program
  // at once, as nothing is recorded yet.
  platform::catchStopSignals();
  if (!startOnWindow(*player, failure)) {
    platform::releaseStopSignals();
    destroyWindow(player->window);  // first, so that the box is not hidden behind the window
    return false;
  }
  runFrameLoop(*player);
  show::stop(state);
  platform::releaseStopSignals();
  destroyWindow(player->window);
  if (const int signal = platform::stopSignal()) {
    failure = stoppedBySignal(signal);
    return false;
  }
  return true;
}

}  // namespace app
