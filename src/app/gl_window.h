#pragma once
// The one window with its double-buffered GL context: creation (which runs
// the start-up), the view that follows its size, its message handler, and
// the teardown.
#include <cstdint>

#include "platform/gl_context.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace app {

extern platform::Window* window;
extern platform::GlDevice windowDC;
extern platform::GlContext glContext;

// Creates the window, its pixel format and GL context and runs initGraphics
// (and with it the whole start-up). False after a failure, which has been
// shown in a message box and written to stderr.
bool createWindow(const char* title, int width, int height, int bits, bool fullscreenRequest);

// Tears down in the reverse order of creation; each step runs whatever the
// others did, and each failure is reported with the caption "SHUTDOWN ERROR".
void destroyWindow();

// Viewport from the window corners of frameInfo (800 x 600), projection of
// 45 degrees with aspect width / height (height 0 counts as 1), identity
// model-view.
void resizeView(int width, int height);

// The context's first state, then the start-up (initDemo). Returns true.
bool initGraphics();

// The context's first state without the start-up: smooth shading, clear
// colour (0, 0, 0, 0.5), clear depth 1, depth test less-or-equal, nicest
// perspective correction.
void setInitialGraphicsState();

// The window's message handler: activation, screen-saver and monitor-power
// commands, close, keys and size.
int64_t windowProcedure(platform::Window* window, platform::MessageType type, uint64_t first,
                        int64_t second);

}  // namespace app
