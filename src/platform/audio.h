#pragma once
// The audio output device: one SDL2 device playing interleaved 32-bit float
// frames that a callback supplies from SDL's audio thread. Thin on purpose:
// decoding, mixing and position keeping belong to the sound layer (timing/).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Fills `frames` interleaved float frames at `out`; runs on the audio thread.
using AudioCallback = void (*)(void* user, float* out, int frames);

struct AudioDeviceFormat {
  int rate = 0;            // frames per second the callback produces
  int channels = 0;        // interleaved channels per frame
  int bufferFrames = 0;    // frames asked for by each callback
  int latencyFrames = 0;   // frames written but not yet audible when a callback runs
  std::string driver;      // SDL's audio driver name ("pulseaudio", "alsa", "dummy", "disk", ...)
};

// Starts SDL's audio subsystem and opens the one output device, paused, with
// the given rate, channel count and buffer size (a power of two: SDL's dummy
// driver paces badly otherwise). SDL converts to whatever the hardware takes,
// so `format` holds what was asked for. Returns false with `error` filled
// when no device can be opened.
bool openAudioDevice(int rate, int channels, int bufferFrames, AudioCallback callback,
                     void* user, AudioDeviceFormat& format, std::string& error);

// Starts the callbacks (unpauses the device).
void startAudioDevice();

// True when the open device has gone away (unplugged, its sound server
// stopped). SDL then goes on calling the callback at the device's pace, with
// the output dropped, so positions keep counting.
bool audioDeviceGone();

// Keeps the callback from running between lock and unlock.
void lockAudioDevice();
void unlockAudioDevice();

// Closes the device (joins SDL's audio thread) and stops the subsystem.
// Safe when nothing is open.
void closeAudioDevice();

// Lowers the calling thread's scheduling priority by `steps` nice levels
// (1 .. 19; on Windows one level below normal), for work beside the show
// that must not slow its drawing, such as decoding music ahead of the mixer.
// Best effort: a refusal leaves the priority as it was.
void lowerThreadPriority(int steps);

// Monotonic clock shared by the audio thread and the main thread, in seconds.
double audioClockSeconds();

// Resamples interleaved float frames from inRate to outRate with SDL's
// converter; `out` gets exactly round(frames * outRate / inRate) frames,
// aligned with the input. Returns false with `error` filled on failure.
bool resampleAudio(const float* in, size_t frames, int channels, int inRate, int outRate,
                   std::vector<float>& out, std::string& error);

// The same conversion in steps, for music converted while it is decoded:
// the input may come in pieces of any size, and the output is, sample for
// sample, what resampleAudio gives for all of it in one piece.
struct AudioResampler {
  void* stream = nullptr;      // SDL's converter; null when not started
  int channels = 0;
  int inRate = 0;
  int outRate = 0;
  std::vector<float> pending;    // input not yet handed to the converter
  std::vector<float> converted;  // output made but not yet given
  size_t inFrames = 0;           // input frames taken so far
  size_t outFrames = 0;        // output frames given so far
};

// Starts a conversion; false with `error` when SDL cannot convert.
bool startResampler(int channels, int inRate, int outRate, AudioResampler& r, std::string& error);

// Takes `frames` more input frames and appends the output that is final so
// far to `out`: never more than floor(input so far * outRate / inRate)
// frames in all, so none of it is cut at the end.
bool resamplePut(AudioResampler& r, const float* in, size_t frames, std::vector<float>& out,
                 std::string& error);

// Ends the input and appends the rest of the output, which then comes to
// round(input frames * outRate / inRate) frames in all, and frees the
// converter (as does stopResampler, which is safe to call at any time).
bool resampleFinish(AudioResampler& r, std::vector<float>& out, std::string& error);
void stopResampler(AudioResampler& r);

}  // namespace platform
