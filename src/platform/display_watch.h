#pragma once
// The display server going away under a window (the X server killed or its
// connection cut). The X library reports it from inside whichever call
// found it and does not let the program go on: `onLost` is called there,
// with the display's name, to say so and keep what it can (no drawing, no
// window calls: the connection is gone); the process then ends with status
// 1. Where the window system is not X11, nothing is watched.
#include "platform/window.h"

namespace platform {

using DisplayLostHandler = void (*)(void* context, const char* displayName);

// Watches the display connection of `window` until stopWatchingDisplay or
// the window's teardown (the window's Window record keeps handler and
// context); then the X library's own handling is back.
void watchDisplay(Window* window, DisplayLostHandler onLost, void* context);
void stopWatchingDisplay(Window* window);

}  // namespace platform
