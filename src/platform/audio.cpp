#include "platform/audio.h"

#include <SDL.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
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

bool audioDeviceGone() {
  return device.id != 0 && SDL_GetAudioDeviceStatus(device.id) == SDL_AUDIO_STOPPED;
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

void lowerThreadPriority(int steps) {
#ifdef _WIN32
  (void)steps;
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
#elif defined(__linux__)
  // On Linux the nice value is the thread's own.
  const auto thread = static_cast<id_t>(syscall(SYS_gettid));
  errno = 0;
  const int now = getpriority(PRIO_PROCESS, thread);
  if (errno == 0) setpriority(PRIO_PROCESS, thread, std::min(19, now + std::clamp(steps, 1, 19)));
#else
  (void)steps;
#endif
}

double audioClockSeconds() {
  static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

namespace {

// Input frames per hand-over to SDL's converter. Its output depends on where
// the input is split, so every conversion splits it at the same places
// counted from the start, whatever pieces the input comes in.
constexpr size_t kResampleChunkFrames = 65536;

bool convert(AudioResampler& r, const float* in, size_t frames) {
  auto* stream = static_cast<SDL_AudioStream*>(r.stream);
  const size_t frameBytes = sizeof(float) * static_cast<size_t>(r.channels);
  if (frames > 0 && SDL_AudioStreamPut(stream, in, static_cast<int>(frames * frameBytes)) != 0) return false;
  for (;;) {
    const int available = SDL_AudioStreamAvailable(stream);
    if (available <= 0) return true;
    const size_t base = r.converted.size();
    r.converted.resize(base + static_cast<size_t>(available) / sizeof(float));
    const int got = SDL_AudioStreamGet(stream, r.converted.data() + base, available);
    if (got < 0) return false;
    r.converted.resize(base + static_cast<size_t>(got) / sizeof(float));
  }
}

// Moves converted output to `out` until `limit` frames have been given.
void give(AudioResampler& r, size_t limit, std::vector<float>& out) {
  const size_t channels = static_cast<size_t>(r.channels);
  const size_t have = r.converted.size() / channels;
  const size_t n = limit > r.outFrames ? std::min(have, limit - r.outFrames) : 0;
  const auto end = r.converted.begin() + static_cast<std::ptrdiff_t>(n * channels);
  out.insert(out.end(), r.converted.begin(), end);
  r.converted.erase(r.converted.begin(), end);
  r.outFrames += n;
}

bool resampleFailed(AudioResampler& r, std::string& error) {
  error = std::string("cannot convert the sample rate: ") + SDL_GetError();
  stopResampler(r);
  return false;
}

}  // namespace

bool startResampler(int channels, int inRate, int outRate, AudioResampler& r, std::string& error) {
  stopResampler(r);
  r = AudioResampler{};
  r.stream = SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(channels), inRate, AUDIO_F32SYS,
                                static_cast<Uint8>(channels), outRate);
  if (!r.stream) {
    error = std::string("cannot convert from ") + std::to_string(inRate) + " Hz to " +
            std::to_string(outRate) + " Hz: " + SDL_GetError();
    return false;
  }
  r.channels = channels;
  r.inRate = inRate;
  r.outRate = outRate;
  return true;
}

bool resamplePut(AudioResampler& r, const float* in, size_t frames, std::vector<float>& out,
                 std::string& error) {
  if (!r.stream) {
    error = "the sample rate conversion is not started";
    return false;
  }
  const size_t channels = static_cast<size_t>(r.channels);
  r.pending.insert(r.pending.end(), in, in + frames * channels);
  r.inFrames += frames;
  size_t used = 0;
  while (r.pending.size() - used >= kResampleChunkFrames * channels) {
    if (!convert(r, r.pending.data() + used, kResampleChunkFrames)) return resampleFailed(r, error);
    used += kResampleChunkFrames * channels;
  }
  r.pending.erase(r.pending.begin(), r.pending.begin() + static_cast<std::ptrdiff_t>(used));
  give(r, static_cast<size_t>(static_cast<double>(r.inFrames) * r.outRate / r.inRate), out);
  return true;
}

bool resampleFinish(AudioResampler& r, std::vector<float>& out, std::string& error) {
  if (!r.stream) {
    error = "the sample rate conversion is not started";
    return false;
  }
  const size_t channels = static_cast<size_t>(r.channels);
  const size_t want = static_cast<size_t>(
      std::llround(static_cast<double>(r.inFrames) * r.outRate / r.inRate));
  bool ok = convert(r, r.pending.data(), r.pending.size() / channels);
  // SDL's stream keeps back the last few hundred input frames even after a
  // flush; feeding silence behind the music pushes them out. The output is
  // then cut to the converted length.
  const size_t paddingFrames = 4096 + 1024 * (static_cast<size_t>(r.inRate / r.outRate) + 1);
  const std::vector<float> padding(std::min(paddingFrames, r.inFrames + 4096) * channels, 0.0f);
  if (ok) ok = convert(r, padding.data(), padding.size() / channels);
  if (ok) ok = SDL_AudioStreamFlush(static_cast<SDL_AudioStream*>(r.stream)) == 0 && convert(r, nullptr, 0);
  if (!ok) error = std::string("cannot convert the sample rate: ") + SDL_GetError();
  give(r, want, out);
  out.resize(out.size() + (want - r.outFrames) * channels, 0.0f);
  r.outFrames = want;
  stopResampler(r);
  return ok;
}

void stopResampler(AudioResampler& r) {
  if (r.stream) SDL_FreeAudioStream(static_cast<SDL_AudioStream*>(r.stream));
  r.stream = nullptr;
  r.pending.clear();
  r.converted.clear();
}

bool resampleAudio(const float* in, size_t frames, int channels, int inRate, int outRate,
                   std::vector<float>& out, std::string& error) {
  out.clear();
  AudioResampler r;
  if (!startResampler(channels, inRate, outRate, r, error)) return false;
  if (!resamplePut(r, in, frames, out, error)) {
    // As before: a failed conversion still gives the converted length.
    out.resize(static_cast<size_t>(std::llround(static_cast<double>(frames) * outRate / inRate)) *
                   static_cast<size_t>(channels),
               0.0f);
    return false;
  }
  return resampleFinish(r, out, error);
}

}  // namespace platform
