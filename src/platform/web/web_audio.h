#pragma once
// Music through the page's Web Audio context: a whole decoded piece handed
// to the browser once, played by the browser's own audio thread (so slow
// frames never starve it), with a gain that ramps, and the position being
// heard read from the audio output's clock.
//
// The page makes the AudioContext when the viewer clicks (browsers allow
// sound only after a gesture), before the show starts.
#include <cstddef>
#include <string>

namespace platform {

// Whether the page has an AudioContext that runs. False with `error` in
// plain words when the page has none or the browser keeps it from running
// (sound blocked).
bool webAudioRuns(std::string& error);

// Whether the page's AudioContext runs now: false while the browser holds
// it (suspended, or interrupted by a call, another app, a headset pulled).
bool webAudioRunning();

// Takes the page's AudioContext for playing (webAudioRuns must hold).
// False with `error` as webAudioRuns says it.
bool openWebAudio(std::string& error);

// Hands interleaved float frames (1 or 2 channels) at `rate` frames per
// second to the browser, which resamples them to its output. Returns the
// buffer's number (>= 0), or -1 with `error` filled.
int loadWebAudio(const float* samples, size_t frames, int channels, int rate, std::string& error);

// Plays buffer `buffer` once from `startSeconds` into it (past its end:
// silence), replacing whatever played.
bool playWebAudio(int buffer, double startSeconds);

// Seconds into the playing buffer that the listener hears now: the output
// device's own timestamp (latency taken off), moving on smoothly between
// the audio thread's blocks, and on at the same pace after the buffer's end.
// 0 when nothing plays.
double webAudioHeardSeconds();

// Stops the playing music at once (until playWebAudio starts it again).
void stopWebAudio();

// Gain 0 .. 1, ramped over `rampSeconds` so that it never clicks.
void setWebAudioGain(double gain, double rampSeconds);

// Stops playback after the gain's last ramp and forgets every buffer.
void closeWebAudio();

}  // namespace platform
