/*
 * Turns the music calls into calls to the page's script and keeps no playback state on this side.
 * The script's integer results become bools, and failures to open or load also get an error text
 * for the caller. The number that loading returns is the handle playing takes, so a piece is
 * loaded before it is played.
 */
#include "platform/web/web_audio.h"

#include <emscripten.h>

#include <cstdint>

#include "platform/audio.h"

extern "C" {
// web/platform.js
int zentrova_audio_state();
int zentrova_audio_open();
int zentrova_audio_load(const float* samples, int frames, int channels, int rate);
int zentrova_audio_play(int buffer, double startSeconds);
void zentrova_audio_stop();
double zentrova_audio_heard();
void zentrova_audio_gain(double gain, double rampSeconds);
void zentrova_audio_close();
}

namespace platform {

bool webAudioRuns(std::string& error) {
  switch (zentrova_audio_state()) {
    case 0:
      return true;
    case 1:
      error = "the page has no audio context (this browser has no Web Audio)";
      return false;
    // Every state other than 0 and 1 lands here, so a new state in the script would be reported as
    // blocked sound.
    default:
      error = "the browser does not let the page play sound (its audio context is not running; a "
              "click on the page should allow it, or the browser's settings block sound for this site)";
      return false;
  }
}

bool webAudioRunning() { return zentrova_audio_state() == 0; }

bool openWebAudio(std::string& error) {
  if (!webAudioRuns(error)) return false;
  zentrova_audio_open();
  return true;
}

int loadWebAudio(const float* samples, size_t frames, int channels, int rate, std::string& error) {
  // The script takes the count as an int, so anything above 2147483647 is refused before the cast
  // below could change its value. Frames count per channel: 1000 stereo frames mean 2000 floats in
  // `samples`.
  if (frames == 0 || frames > static_cast<size_t>(INT32_MAX) || channels < 1 || channels > 2 || rate <= 0) {
    error = "no music to play";
    return -1;
  }
  const int buffer = zentrova_audio_load(samples, static_cast<int>(frames), channels, rate);
  // On success `error` keeps whatever it held, so callers go by the sign of the result.
  if (buffer < 0) error = "the browser cannot hold the music at " + std::to_string(rate) + " frames per second";
  return buffer;
}

// The script answers 0 for success, the reverse of this bool.
bool playWebAudio(int buffer, double startSeconds) { return zentrova_audio_play(buffer, startSeconds) == 0; }

void stopWebAudio() { zentrova_audio_stop(); }

double webAudioHeardSeconds() { return zentrova_audio_heard(); }

void setWebAudioGain(double gain, double rampSeconds) { zentrova_audio_gain(gain, rampSeconds); }

void closeWebAudio() { zentrova_audio_close(); }

// audio.h's clock, which the music lock's report reads: the page's
// monotonic clock in seconds.
double audioClockSeconds() { return emscripten_get_now() / 1000.0; }

}  // namespace platform
