#pragma once
// The show's top-level window: a double-buffered GL surface of a plain size,
// optionally in a fullscreen display mode or covering the desktop at its own
// mode, its GL context, and the few window-system settings the show changes
// (topmost placement, the screen saver, the mouse cursor, the swap
// interval). Events come from platform/events.h.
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
  int multisamples = 0;  // samples a pixel asked for (2, 4, 8); 0: no multisampling
  // Compatibility for the classic renderer; Core33 or Es30 for the shader
  // renderer.
  GlProfile profile = GlProfile::Compatibility;
  bool keepFrame = false;  // web: the shown frame stays readable (preserveDrawingBuffer)
};

struct WindowSettings {
  std::string title;
  Size size;                // the client area (with desktopFullscreen: its size as a window)
  bool fullscreen = false;  // switch the display to a mode of `size` (hasDisplayMode)
  // Borderless over the whole main display at the display's own mode: no
  // mode change. Wins over `fullscreen`.
  bool desktopFullscreen = false;
  bool framed = true;       // a title bar; fullscreen windows have none
  bool resizable = false;   // a framed window the viewer may resize and maximise
  Size minimumSize;         // the smallest the viewer may make it, when it can be resized (0 x 0: no limit)
  bool inTaskbar = true;    // false keeps the window out of the taskbar
  bool followPage = false;  // web: the canvas's pixels follow its size on the page (Resized events)
  SurfaceFormat surface;
};

// Makes a hidden window at (0, 0) with a GL surface of the given format and,
// when asked, the display in the fullscreen mode. The surface is HiDPI
// aware: its drawable may have more pixels than the window has points
// (drawableSize). When the driver has no surface with the samples asked
// for, fewer are tried (8, 4, 2), down to none (surfaceSamples says what the
// context got). Null on failure, with lastWindowError() naming the step and
// the window system's reason.
Window* createWindow(const WindowSettings& settings);

// The window's GL drawable in pixels (on HiDPI screens larger than the
// window's size in points).
Size drawableSize(Window* window);

// Switches between a window and desktop fullscreen (borderless over the
// display it is on, at the display's own mode) while the GL context stays.
// Leaving desktop fullscreen gives back the window's last windowed place and
// size, framed and resizable as `windowed` says. A window in a fullscreen
// display mode leaves it (the display's own mode comes back) when asked for
// a window. False with lastWindowError() when the window system refused.
bool setDesktopFullscreen(Window* window, bool on, bool resizable);

enum class WindowMode {
  Window,       // a window on the desktop
  DisplayMode,  // fullscreen in a display mode of its own
  Desktop,      // desktop fullscreen
};
// What the window is now (Window for null).
WindowMode windowMode(const Window* window);

// "window", "fullscreen display mode", "desktop fullscreen".
const char* windowModeName(WindowMode mode);

// Puts the display's own mode back (when the window holds a fullscreen mode)
// and frees the window. Null is ignored.
void destroyWindow(Window* window);

// Leaves the fullscreen display mode (the display's own mode is back) or
// desktop fullscreen. True when nothing was changed or the switch back
// worked.
bool leaveFullscreen(Window* window);

// Shows the window, raises it and gives it the keyboard focus.
void showAndFocus(Window* window);

// Keeps the window above all others and places its outer frame (the client
// area plus the window manager's frame, unknown and taken as none before the
// window manager has framed it) at (x, y) with the given outer size.
void placeOnTop(Window* window, int x, int y, Size outerSize);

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

// Samples a pixel of the current context's surface; 0 without multisampling.
int surfaceSamples();

// How buffer swaps wait for the display's vertical refresh.
enum class SwapSync {
  Off,       // never: frames are shown at once (may tear)
  On,        // every swap waits (swap interval 1)
  Adaptive,  // waits unless the frame is late, then shows it at once (interval -1)
};

// Asks for vertical sync on the current context: with `wanted`, adaptive
// where the driver offers it, else on; without, off. Returns what the driver
// took (Off when it refused both; lastWindowError() then says why).
SwapSync setSwapSync(bool wanted);

// "off", "on", "adaptive".
const char* swapSyncName(SwapSync sync);

// Allows or forbids the screen saver and the monitor's power saving.
void allowScreenSaver(bool allowed);

// Hides or shows the mouse cursor over the program's windows.
void setCursorVisible(bool visible);

// Why the last failing call of this header failed.
const char* lastWindowError();

}  // namespace platform
