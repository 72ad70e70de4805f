#pragma once
// The player's one window with its double-buffered GL context: creation
// (with the drawing layer started on the context), Alt+Return, presenting a
// frame, and the teardown. The window plays the role of the show's output:
// the show draws into its back buffer, presentFrame shows it.
#include <string>

#include "app/show_failure.h"
#include "platform/gl_context.h"
#include "platform/window.h"
#include "show/run_report.h"
#include "show/show.h"

namespace app {

struct DesktopWindow {
  // Null before they are made and after the teardown.
  platform::Window* window = nullptr;
  platform::GlContext glContext = nullptr;
  show::SurfaceFacts surface;  // vsync and multisampling the driver gave
};

// Creates the window and its GL context, current, with the drawing layer
// started for show.settings.renderer (falling back to classic with a note,
// which settings.renderer then says) and the first view set from the
// show's corners; nothing of the show starts here. Fullscreen as
// `fullscreenRequest` asks, unless the display has no such mode and the
// viewer takes a window instead (show.settings.fullscreen says which). False
// with `failure` (the window, if one was made, already gone) when the window
// system refuses.
bool createWindow(DesktopWindow& window, show::Show& show, const char* title, int width, int height, int bits,
                  bool fullscreenRequest, ShowFailure& failure);

// Tears down in the reverse order of creation; each step runs whatever the
// others did, and each failure is reported with the caption "SHUTDOWN ERROR".
void destroyWindow(DesktopWindow& window);

// Alt+Return: a window becomes desktop fullscreen and desktop fullscreen (or
// a fullscreen display mode) a window, with the same GL context, scene and
// clock; the picture follows the new drawable from the next frame. A refusal
// of the window system is written to stderr and the show goes on.
void toggleDesktopFullscreen(DesktopWindow& window, show::PictureView& view);

// Shows the frame drawn into the back buffer.
void presentFrame(DesktopWindow& window);

}  // namespace app
