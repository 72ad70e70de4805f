#pragma once
// The show in a web page: the driver that owns a show, the page's canvas
// with its WebGL 2 context, and the browser's frame callback. The page
// (web/page.js) asks the fullscreen question, fetches the show's files into
// the program's file system and then calls one of these; the work is done in
// the browser's frame callbacks, and the page hears of each step through
// platform::tellPage ("preparing", "playing", "ended", "frame-ready",
// "error"). Nothing here waits.
#include <memory>
#include <string>

#include "platform/gl_context.h"
#include "platform/window.h"
#include "show/fixed_step.h"
#include "show/show.h"

namespace app {

enum class WebStage {
  Idle,       // no show (before the first, after the end or an error)
  Preparing,  // the start runs on the next frame callback
  Playing,    // the show with music
  Still,      // the still frame is drawn on the next frame callback
};

// The page's driver: its run, its show, the canvas and its context. The
// page's program holds one for its whole life (app/web_main.cpp).
struct WebDriver {
  WebStage stage = WebStage::Idle;
  bool still = false;       // a still frame (?at=T), no sound
  double stillTime = 0.0;   // its demo time, seconds
  double startAt = 0.0;     // the demo time a played show starts at
  bool fullscreen = false;  // the viewer's answer
  int waitFrames = 0;       // frame callbacks left before the start (the page paints first)
  show::FixedStepCounter counter;  // the still frame's virtual clock
  bool toldPlaying = false;
  bool active = true;  // the page is shown
  bool pictureLost = false;     // the browser took the canvas's context away: no frames until it is back
  bool soundHeld = false;       // the browser holds the audio context (suspended, interrupted)
  bool pausedForSound = false;  // the show is paused for that, and plays on when the sound does
  std::unique_ptr<show::Show> show;
  platform::Window* window = nullptr;
  platform::GlContext glContext = nullptr;
};

// Plays the show from demo time 0 with its music, in the page's canvas,
// whose pixels follow its size on the page. The page has made the audio
// context in the viewer's click. Ignored while a show runs.
// `startAt`: the demo time it starts at (a link to a moment; a time that is
// not one of the show, below 0 or from its end on, starts at 0).
void startWebShow(WebDriver& driver, bool fullscreen, double startAt = 0.0);

// A show in the page goes on through what the browser takes away: a lost
// WebGL context (no frames meanwhile; when the browser gives it back, the
// drawing layer and the show's textures are made again and the next frame
// is the music's) and a held audio context (the show pauses with the music
// and plays on when the sound does). The page hears "picture-lost",
// "picture-back", "sound-held" and "sound-back".

// The page's controls while a show plays: pause or resume (the music too;
// while the sound is held, the viewer's choice is kept for when it is back);
// set it to a demo time (past its end, it ends as its own end does); and
// what the bar shows. Ignored when no show plays.
void setWebShowPaused(WebDriver& driver, bool paused);
bool webShowPaused(const WebDriver& driver);
void seekWebShow(WebDriver& driver, double seconds);
// The show's length, seconds (the demo time of its last frame).
double webShowLength();
// The music heard when the last frame's clock stepped, seconds (negative
// before a frame with music).
double webMusicAtFrame(const WebDriver& driver);
// The demo clock's last step, seconds (0 before a show).
double webFrameStep(const WebDriver& driver);

// Renders the one frame the player shows at demo time `atText` (seconds,
// "0" to "74") as zentrova-capture --at does (the show set to that time on
// the fixed-step rule at 60 frames a second, without sound), into an
// 800 x 600 canvas that keeps it for reading. A value that is not such a
// time is told to the page as an error.
void renderWebFrameAt(WebDriver& driver, const std::string& atText);

// The viewer asked for the end in a way the program cannot see as a key
// (the browser takes Escape to leave fullscreen): the show's end request.
void requestWebShowEnd(WebDriver& driver);

// The running show's demo time and the frames drawn (0 before a show).
double webDemoTime(const WebDriver& driver);
long long webFramesDrawn(const WebDriver& driver);

}  // namespace app
