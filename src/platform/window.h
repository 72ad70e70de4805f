#pragma once
// The show's top-level window: a double-buffered GL surface of a plain size,
// optionally in a fullscreen display mode, its GL context, and the few
// window-system settings the show changes (topmost placement, the screen
// saver, the mouse cursor). Events come from platform/events.h.
#include <string>

#include "platform/gl_context.h"

namespace platform {

struct Window;  // opaque; made by createWindow, freed by destroyWindow

struct Size {
  int width = 0;   // pixels
  int height = 0;  // pixels
};

// Starts the window system. False when no display can be reached
// (lastWindowError() says why); SDL's drivers that show nothing count only
// when asked for by name (SDL_VIDEODRIVER). Calling it again is harmless.
bool startWindowSystem();

// Whether the main display offers a fullscreen mode of this size with
// bitsPerPixel (a 32-bit mode is one with 4 bytes per pixel). Needs the
// window system started.
bool hasDisplayMode(Size size, int bitsPerPixel);

// The GL surface a window is made with.
struct SurfaceFormat {
  int colourBits = 32;  // 16, 24 or 32 (RGB, 8 bits a channel from 24 up)
  int alphaBits = 0;
  int depthBits = 24;
  int stencilBits = 8;
  bool doubleBuffer = true;
  // Compatibility for the classic renderer; Core33 or Es30 for the shader
  // renderer.
  GlProfile profile = GlProfile::Compatibility;
  bool keepFrame = false;  // web: the shown frame stays readable (preserveDrawingBuffer)
};

struct WindowSettings {
  std::string title;
  Size size;                // the client area
  bool fullscreen = false;  // switch the display to a mode of `size` (hasDisplayMode)
  bool framed = true;       // a title bar (never resizable); fullscreen windows have none
  bool inTaskbar = true;    // false keeps the window out of the taskbar
  bool followPage = false;  // web: the canvas's pixels follow its size on the page (Resized events)
  SurfaceFormat surface;
};

// Makes a hidden window at (0, 0) with a GL surface of the given format and,
// when asked, the display in the fullscreen mode. Null on failure, with
// lastWindowError() naming the step and the window system's reason.
Window* createWindow(const WindowSettings& settings);

// Puts the display's own mode back (when the window holds a fullscreen mode)
// and frees the window. Null is ignored.
void destroyWindow(Window* window);

// Leaves the fullscreen mode: the display's own mode is back. True when
// nothing was changed or the switch back worked.
bool leaveFullscreen(Window* window);

// Shows the window, raises it and gives it the keyboard focus.
void showAndFocus(Window* window);

// Keeps the window above all others and places its outer frame (the client
// area plus the window manager's frame, unknown and taken as none before the
// window manager has framed it) at (x, y) with the given outer size.
void placeOnTop(Window* window, int x, int y, Size outerSize);

// The size of the window's GL surface in pixels.
Size windowSize(Window* window);

// The window's GL surface, for gl_context.h and swapBuffers.
GlDevice windowSurface(Window* window);

// A GL context of the window's surface profile (SurfaceFormat::profile) for
// the window's surface, made current. Null on failure (lastWindowError()).
GlContext createGlContext(Window* window);
// The same with another profile than the window was made with (for falling
// back from Core33 to Compatibility on the same window).
GlContext createGlContext(Window* window, GlProfile profile);
void deleteGlContext(GlContext context);

// Shows the back buffer.
void swapBuffers(Window* window);

// Allows or forbids the screen saver and the monitor's power saving.
void allowScreenSaver(bool allowed);

// Hides or shows the mouse cursor over the program's windows.
void setCursorVisible(bool visible);

// Why the last failing call of this header failed.
const char* lastWindowError();

}  // namespace platform
