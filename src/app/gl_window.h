#pragma once
// The one window with its double-buffered GL context: creation, the view that follows its size, its event handler, and the
// teardown. The handles live in the show record (app/show_state.h).
#include <string>

#include "app/show_failure.h"
#include "gfx/draw.h"
#include "gfx/renderer_start.h"
#include "platform/events.h"

namespace app {

// Creates the window and its GL context, current, with the first view set;
// nothing of the show starts here. False with `failure` (the window, if one
// was made, already gone) when the window system refuses.
bool createWindow(const char* title, int width, int height, int bits, bool fullscreenRequest,
                  ShowFailure& failure);

// Tears down in the reverse order of creation; each step runs whatever the
// others did, and each failure is reported with the caption "SHUTDOWN ERROR".
void destroyWindow();

// The picture placed in the show record's view (its drawable: the window's,
// or the headless frame's), projection of 45 degrees with aspect width /
// height (height 0 counts as 1), identity model-view.
void resizeView(int width, int height);

// The window's projection, the one rule for the view and the fade-out: 45
// degrees vertically with `aspect` (width / height), near 0.1 (single
// precision), far 100; identity model-view selected.
void loadWindowProjection(double aspect);

// Alt+Return: a window becomes desktop fullscreen and desktop fullscreen (or
// a fullscreen display mode) a window, with the same GL context, scene and
// clock; the picture follows the new drawable from the next frame. A refusal
// of the window system is written to stderr and the show goes on.
void toggleDesktopFullscreen();

// The context's first state without the start-up: smooth shading, clear
// colour (0, 0, 0, 0.5), clear depth 1, depth test less-or-equal, nicest
// perspective correction.
void setInitialGraphicsState();

// Makes the context the `wanted` renderer needs (through makeContext) and
// starts the drawing layer on it. When the shader renderer cannot run, one
// line on stderr says why and the classic one draws instead. `started` is
// the renderer in use. False with `error` when no renderer can start.
bool startDrawingLayer(gfx::Renderer wanted, const gfx::MakeGlContext& makeContext, gfx::Renderer& started,
                       std::string& error);

// Shows the frame drawn into the back buffer.
void swapWindowBuffers();

enum class EventResult {
  Handled,
  Quit,  // the viewer closed the window: the program ends with status 0
};

// The window's event handler: the active flag follows minimise and restore,
// the screen saver and monitor power saving stay off while the window has
// the focus, keys fill the key table, Alt+Return toggles desktop
// fullscreen, a size change sets the view to the new drawable, and a close
// request quits.
EventResult windowProcedure(const platform::Event& event);

}  // namespace app
