#pragma once
// Top-level windows with a double-buffered GL surface, their classes, the
// fullscreen display mode, and the window's GL context.
//
// On this window system a window's GL pixel format is fixed when the window
// is made, so createWindow takes it; choosePixelFormat and setPixelFormat
// then confirm it for the window's device.
#include "platform/gl_context.h"
#include "platform/messages.h"

namespace platform {

struct Window;  // opaque

// Registers a class: windows created with `name` deliver their messages to
// `procedure`. Starts the window system on first use. False when the name is
// taken or no window system can be started (lastWindowError() says why).
bool registerWindowClass(const char* name, WindowProcedure procedure);

// False when the class is unknown or windows of it still exist. The window
// system itself stays started until the process ends.
bool unregisterWindowClass(const char* name);

// Asks for a fullscreen display mode of width x height at bitsPerPixel (a
// 32-bit mode is one with 4 bytes per pixel) on the main display. False when
// the display offers no such mode. The display switches when the next pop-up
// window is made and keeps the mode until restoreDisplayMode or that
// window's end.
bool changeDisplayMode(int width, int height, int bitsPerPixel);

// Back to the display's own mode. True when nothing was changed.
bool restoreDisplayMode();

enum class WindowStyle {
  Popup,       // no frame; fullscreen when a display mode was asked for
  SystemMenu,  // a title bar with the system menu, not resizable
};

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// Grows a client rectangle to the window's outer rectangle. The frame belongs
// to the window manager and is not known before a window exists, so the
// rectangle is kept as it is; placeWindowTopmost corrects for the real frame.
bool adjustWindowRect(Rect& rect, WindowStyle style);

// The pixel format of a window's GL surface.
struct PixelFormat {
  bool drawToWindow = true;
  bool supportOpenGL = true;
  bool doubleBuffer = true;
  bool rgba = true;  // false: colour-index pixels, which this layer cannot make
  int colourBits = 32;
  int alphaBits = 0;
  int accumBits = 0;
  int depthBits = 24;
  int stencilBits = 8;
  int auxBuffers = 0;
};

// Creates a hidden window of class `className` with the outer rectangle
// (x, y, width, height) and a GL surface of the given pixel format.
// toolWindow keeps it out of the taskbar. Null on failure.
Window* createWindow(const char* className, const char* title, WindowStyle style, bool toolWindow,
                     int x, int y, int width, int height, const PixelFormat& format);
bool destroyWindow(Window* window);

void showWindow(Window* window);
bool setForegroundWindow(Window* window);
bool setFocus(Window* window);

// Keeps the window above all others and places its outer frame at (x, y)
// with the given outer size.
bool placeWindowTopmost(Window* window, int x, int y, int outerWidth, int outerHeight);

// The window's own drawing surface for GL; null for no window.
GlDevice getWindowDevice(Window* window);
bool releaseWindowDevice(Window* window, GlDevice device);

// 1 when the device's surface has the requested format (the only one it
// offers), 0 when not.
int choosePixelFormat(GlDevice device, const PixelFormat& request);
bool setPixelFormat(GlDevice device, int format);

// A GL compatibility context for the device. SDL also makes it current.
GlContext createGlContext(GlDevice device);
bool deleteGlContext(GlContext context);

// Shows the back buffer.
bool swapBuffers(GlDevice device);

// Why the last call of this header failed.
const char* lastWindowError();

}  // namespace platform
