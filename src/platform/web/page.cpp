#include "platform/web/page.h"

#include <emscripten.h>

extern "C" {
// web/platform.js
void zentrova_tell_page(const char* event, const char* detail);
}

namespace platform {

void startFrameLoop(void (*frame)(void* user), void* user) {
  emscripten_cancel_main_loop();
  // Frame rate 0: the browser's own frame callback. No simulated infinite
  // loop: the call returns and the browser's event loop runs the frames.
  emscripten_set_main_loop_arg(frame, user, 0, 0);
}

void stopFrameLoop() { emscripten_cancel_main_loop(); }

void tellPage(const char* event, const char* detail) { zentrova_tell_page(event, detail ? detail : ""); }

}  // namespace platform
