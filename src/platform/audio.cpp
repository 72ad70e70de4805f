#include "platform/audio.h"

#include <SDL.h>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace platform {
namespace {

// The one audio device of the process and whom it mixes for.
struct AudioDevice {
  SDL_AudioDeviceID id = 0;  // 0: none open
  AudioCallback callback = nullptr;
  void* callbackData = nullptr;
  int channels = 0;
};

AudioDevice device;

// Keeps the sound libraries under SDL from writing to stderr while a device
// is looked for: without a device ALSA prints a dozen lines of its own
// configuration errors, which bury the one reason SDL gives (and this
// program reports). Only the main thread runs then; stderr is back as it
// was when this goes out of scope.
class QuietStderr {
 public:
  QuietStderr() {
#ifndef _WIN32
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
#endif
  }
  ~QuietStderr() {
#ifndef _WIN32
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
#endif
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

void SDLCALL deviceCallback(void*, Uint8* stream, int bytes) {
  const int frames = bytes / static_cast<int>(sizeof(float) * device.channels);
  device.callback(device.callbackData, reinterpret_cast<float*>(stream), frames);
}

}  // namespace

bool openAudioDevice(int rate, int channels, int bufferFrames, AudioCallback callback,
                     void* user, AudioDeviceFormat& format, std::string& error) {
  if (device.id != 0) {
    error = "the audio device is already open";
    return false;
  }
  if (rate <= 0 || channels <= 0 || channels > 8 || bufferFrames <= 0 || bufferFrames > 65535 ||
      !callback) {
    error = "invalid audio device request";
    return false;
  }
  QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("cannot start audio output: ") + SDL_GetError();
    return false;
  }
  SDL_AudioSpec want;
  SDL_zero(want);
  want.freq = rate;
  want.format = AUDIO_F32SYS;
  want.channels = static_cast<Uint8>(channels);
  want.samples = static_cast<Uint16>(bufferFrames);
  want.callback = deviceCallback;
  SDL_AudioSpec have;
  SDL_zero(have);
  device.callback = callback;
  device.callbackData = user;
  device.channels = channels;
  // No changes allowed: SDL converts to the hardware's format itself, so the
  // callback always produces exactly what was asked for.
  device.id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device.id == 0) {
    error = std::string("cannot open an audio device (driver ") +
            (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "none") +
            "): " + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device = AudioDevice{};
    return false;
  }
  format.rate = have.freq;
  format.channels = have.channels;
  format.bufferFrames = have.samples;
  format.driver = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
  // The dummy and disk drivers consume each buffer the moment the callback
  // returns; a real device plays it after the buffer already queued.
  const bool immediate = format.driver == "dummy" || format.driver == "disk";
  format.latencyFrames = immediate ? 0 : have.samples;
  return true;
}

void startAudioDevice() {
  if (device.id != 0) SDL_PauseAudioDevice(device.id, 0);
}

void lockAudioDevice() {
  if (device.id != 0) SDL_LockAudioDevice(device.id);
}

void unlockAudioDevice() {
  if (device.id != 0) SDL_UnlockAudioDevice(device.id);
}

void closeAudioDevice() {
  if (device.id == 0) return;
  SDL_CloseAudioDevice(device.id);
  device = AudioDevice{};
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

double audioClockSeconds() {
  static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

bool resampleAudio(const float* in, size_t frames, int channels, int inRate, int outRate,
                   std::vector<float>& out, std::string& error) {
  out.clear();
  SDL_AudioStream* stream =
      SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(channels), inRate, AUDIO_F32SYS,
                         static_cast<Uint8>(channels), outRate);
  if (!stream) {
    error = std::string("cannot convert from ") + std::to_string(inRate) + " Hz to " +
            std::to_string(outRate) + " Hz: " + SDL_GetError();
    return false;
  }
  const size_t frameBytes = sizeof(float) * static_cast<size_t>(channels);
  const size_t chunkFrames = 65536;
  std::vector<float> chunk;
  bool ok = true;
  auto drain = [&]() {
    for (;;) {
      const int available = SDL_AudioStreamAvailable(stream);
      if (available <= 0) return;
      chunk.resize(static_cast<size_t>(available) / sizeof(float));
      const int got = SDL_AudioStreamGet(stream, chunk.data(), available);
      if (got < 0) {
        ok = false;
        return;
      }
      out.insert(out.end(), chunk.begin(), chunk.begin() + got / static_cast<int>(sizeof(float)));
    }
  };
  for (size_t pos = 0; ok && pos < frames; pos += chunkFrames) {
    const size_t n = std::min(chunkFrames, frames - pos);
    if (SDL_AudioStreamPut(stream, in + pos * channels, static_cast<int>(n * frameBytes)) != 0) {
      ok = false;
      break;
    }
    drain();
  }
  // SDL's stream keeps back the last few hundred input frames even after a
  // flush; feeding silence behind the music pushes them out. The output is
  // then cut to the converted length.
  const size_t paddingFrames = 4096 + 1024 * (static_cast<size_t>(inRate / outRate) + 1);
  const std::vector<float> padding(std::min(paddingFrames, frames + 4096) * channels, 0.0f);
  if (ok && SDL_AudioStreamPut(stream, padding.data(), static_cast<int>(padding.size() * sizeof(float))) != 0)
    ok = false;
  if (ok && SDL_AudioStreamFlush(stream) != 0) ok = false;
  if (ok) drain();
  const size_t want = static_cast<size_t>(
      std::llround(static_cast<double>(frames) * outRate / inRate));
  out.resize(want * static_cast<size_t>(channels), 0.0f);
  if (!ok) error = std::string("cannot convert the sample rate: ") + SDL_GetError();
  SDL_FreeAudioStream(stream);
  return ok;
}

}  // namespace platform
