// zentrova on the web: the functions the page's script (web/page.js) calls.
#include <emscripten.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/web_driver.h"
#include "show/show_end.h"
#include "show/show.h"
#include "scene/scene.h"
#include "timing/music_lock.h"

namespace {

// The page's one driver, made on the page's first call: the page's script
// calls the functions below without a handle, and the program lives as long
// as the page.
app::WebDriver& pageDriver() {
  static const auto driver = std::make_unique<app::WebDriver>();
  return *driver;
}

}  // namespace

extern "C" {

// The files the page must put into the program's file system before a show,
// one path a line, relative to its working directory.
EMSCRIPTEN_KEEPALIVE const char* zentrova_show_files() {
  static std::string list;
  list = std::string(show::kMusicFile) + "\n";
  for (const std::string& file : sceneTextureFiles()) list += file + "\n";
  return list.c_str();
}

// Plays the show from demo time `startAt` (0 for the beginning; a link to a
// moment, or the time bar from the end page).
EMSCRIPTEN_KEEPALIVE void zentrova_start(int fullscreen, double startAt) {
  app::startWebShow(pageDriver(), fullscreen != 0, startAt);
}

// The page's controls: pause and resume, set to a demo time, and what they show.
EMSCRIPTEN_KEEPALIVE void zentrova_set_paused(int paused) { app::setWebShowPaused(pageDriver(), paused != 0); }
EMSCRIPTEN_KEEPALIVE int zentrova_paused() { return app::webShowPaused(pageDriver()) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void zentrova_seek(double seconds) { app::seekWebShow(pageDriver(), seconds); }
EMSCRIPTEN_KEEPALIVE double zentrova_show_length() { return app::webShowLength(); }
EMSCRIPTEN_KEEPALIVE double zentrova_latest_start() { return show::kShowEnd; }
// The music heard when the last frame's clock stepped (negative before one).
EMSCRIPTEN_KEEPALIVE double zentrova_music_at_frame() { return app::webMusicAtFrame(pageDriver()); }
// The last frame's step of the demo clock, seconds.
EMSCRIPTEN_KEEPALIVE double zentrova_frame_step() { return app::webFrameStep(pageDriver()); }

EMSCRIPTEN_KEEPALIVE void zentrova_render_at(const char* atText) { app::renderWebFrameAt(pageDriver(), atText ? atText : ""); }

EMSCRIPTEN_KEEPALIVE void zentrova_request_end() { app::requestWebShowEnd(pageDriver()); }

EMSCRIPTEN_KEEPALIVE double zentrova_demo_time() { return app::webDemoTime(pageDriver()); }

EMSCRIPTEN_KEEPALIVE double zentrova_frames_drawn() { return static_cast<double>(app::webFramesDrawn(pageDriver())); }

// The music being heard, seconds (what the demo clock follows); 0 when none plays.
EMSCRIPTEN_KEEPALIVE double zentrova_music_time() {
  return std::max(0.0, heardSeconds(heardMusicSource()));
}

}
