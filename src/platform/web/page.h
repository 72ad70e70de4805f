#pragma once
// What only a program in a web page has: the browser's frame callback as the
// main loop, and messages to the page's own script (web/page.js), which shows
// the question, the errors and the end of the show around the canvas.
namespace platform {

// Calls `frame(user)` once per frame the browser draws (requestAnimationFrame:
// the display's rate, none while the page is hidden). Returns at once; the
// browser calls back from its own event loop. A running loop is replaced.
void startFrameLoop(void (*frame)(void* user), void* user);

// No further frame callbacks. Safe when none runs.
void stopFrameLoop();

// Tells the page that something happened: `event` is a name the page knows
// ("preparing", "playing", "ended", "frame-ready", "error"), `detail` its
// text (an error's words; may be empty).
void tellPage(const char* event, const char* detail = "");

}  // namespace platform
