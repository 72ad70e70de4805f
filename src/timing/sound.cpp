#include "timing/sound.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "timing/music_decode.h"
#include "timing/music_mix.h"
#include "timing/play_position.h"

namespace sound {

// A decoded piece of music, held at the device's rate and channel layout
// (mono or stereo), with the file's own rate for positions.
struct Music {
  std::vector<float> samples;  // interleaved, at the device's rate
  int channels = 0;            // 1 or 2
  int rate = 0;                // the file's rate, frames per second
  std::string damage;          // what was wrong when decoding; empty when it decoded whole
};

namespace {

constexpr int kDeviceChannels = 2;
constexpr int kDeviceBufferFrames = 1024;  // a power of two; about 23 ms at 44.1 kHz

struct Layer {
  bool open = false;
  platform::AudioDeviceFormat format;
  std::vector<std::unique_ptr<Music>> music;

  // Shared with the audio thread: written only under the device lock.
  bool playing = false;
  const Music* current = nullptr;
  MixVoice voice;

  std::atomic<int> volume{255};
  std::atomic<int> mixedVolume{255};  // the volume the newest mixed block ended at
  PlayClock clock;

  double lastHeard = 0.0;  // main thread: the reported position never goes back

  // A process that ends with the layer open must not leave the audio thread
  // mixing from music that is being freed: the device (and its thread) goes
  // before the members.
  ~Layer() {
    if (open) platform::closeAudioDevice();
  }
};

Layer layer;
std::string lastErrorText;

bool fail(std::string why) {
  lastErrorText = std::move(why);
  return false;
}

void mixCallback(void*, float* out, int frames) {
  const double now = platform::audioClockSeconds();
  if (!layer.playing) {
    std::fill(out, out + static_cast<size_t>(frames) * kDeviceChannels, 0.0f);
    return;
  }
  const uint64_t start = layer.voice.readFrame;
  const int volume = layer.volume.load();
  mixBlock(layer.voice, static_cast<float>(volume) / 255.0f, out, frames, kDeviceChannels);
  publishBlock(layer.clock, start, now);
  layer.mixedVolume = volume;
}

void stopPlayback() {
  platform::lockAudioDevice();
  layer.playing = false;
  layer.current = nullptr;
  layer.voice = MixVoice{};
  platform::unlockAudioDevice();
  publishBlock(layer.clock, 0, 0.0);
  layer.lastHeard = 0.0;
}

}  // namespace

bool open(int mixRate) {
  if (layer.open) return fail("the sound layer is already started");
  if (mixRate <= 0) return fail("invalid mixing rate");
  std::string error;
  if (!platform::openAudioDevice(mixRate, kDeviceChannels, kDeviceBufferFrames, mixCallback,
                                 nullptr, layer.format, error))
    return fail(error);
  layer.open = true;
  layer.volume = 255;
  layer.mixedVolume = 255;
  stopPlayback();
  platform::startAudioDevice();
  return true;
}

Music* load(const char* path) {
  const std::string name = path ? path : "(null)";
  auto failLoad = [&](const std::string& why) -> Music* {
    fail(name + ": " + why);
    return nullptr;
  };
  if (!layer.open) return failLoad("the sound layer is not started");
  if (!path) return failLoad("no file name");

  std::string error;
  DecodedAudio audio;
  if (!decodeMusicFile(path, audio, error)) return failLoad(error);

  auto sample = std::make_unique<Music>();
  sample->channels = audio.channels;
  sample->rate = audio.rate;
  sample->damage = describeDamage(audio);
  if (audio.rate == layer.format.rate) {
    sample->samples = std::move(audio.samples);
  } else {
    if (!fitsDeviceRate(audio, layer.format.rate, error)) return failLoad(error);
    if (!platform::resampleAudio(audio.samples.data(), audio.frames(), audio.channels, audio.rate,
                                 layer.format.rate, sample->samples, error))
      return failLoad(error);
  }

  layer.music.push_back(std::move(sample));
  return layer.music.back().get();
}

const char* damage(const Music* music) { return music ? music->damage.c_str() : ""; }

bool play(Music* sample, double startSeconds) {
  if (!layer.open) return fail("the sound layer is not started");
  if (!sample) return fail("no music");
  const uint32_t startFrame = wholeFramesAt(startSeconds, sample->rate);
  // The file's frames to the device's.
  const auto deviceStart = static_cast<uint64_t>(static_cast<double>(startFrame) * layer.format.rate / sample->rate);
  platform::lockAudioDevice();
  layer.current = sample;
  layer.voice = MixVoice{};
  layer.voice.samples = sample->samples.data();
  layer.voice.channels = sample->channels;
  layer.voice.frames = sample->samples.size() / static_cast<size_t>(sample->channels);
  layer.voice.readFrame = deviceStart;
  layer.voice.gain = static_cast<float>(layer.volume.load()) / 255.0f;
  layer.playing = true;
  // Playback counts from now until the first block is mixed.
  publishBlock(layer.clock, deviceStart, platform::audioClockSeconds());
  platform::unlockAudioDevice();
  layer.lastHeard = static_cast<double>(startFrame);
  return true;
}

uint32_t heardPosition() {
  if (!layer.open || !layer.current) return 0;
  uint64_t blockStart = 0;
  double blockTime = 0.0;
  readBlock(layer.clock, blockStart, blockTime);
  const double device = heardFrame(blockStart, blockTime, platform::audioClockSeconds(),
                                   layer.format.rate, layer.format.bufferFrames,
                                   layer.format.latencyFrames);
  // Device frames to the music's own frames.
  const double heard = device * layer.current->rate / layer.format.rate;
  layer.lastHeard = std::max(layer.lastHeard, heard);
  return static_cast<uint32_t>(static_cast<uint64_t>(layer.lastHeard));
}

int rate() {
  if (!layer.open || !layer.current) {
    fail("nothing plays");
    return 0;
  }
  return layer.current->rate;
}

bool setVolume(int volume) {
  if (!layer.open) return fail("the sound layer is not started");
  layer.volume = std::clamp(volume, 0, 255);
  return true;
}

void close() {
  if (!layer.open) return;
  // A volume set just before closing (the fade-out's last step to 0) still
  // gets its ramp mixed, so that playback ends at that volume instead of
  // being cut off where the previous one left it. Bounded: a few blocks.
  if (layer.playing) {
    const auto blockTime = std::chrono::duration<double>(static_cast<double>(layer.format.bufferFrames) /
                                                         layer.format.rate);
    const auto deadline = std::chrono::steady_clock::now() + 4 * blockTime;
    while (layer.mixedVolume.load() != layer.volume.load() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  platform::closeAudioDevice();  // joins the audio thread: nothing reads the samples after this
  layer.playing = false;
  layer.current = nullptr;
  layer.voice = MixVoice{};
  layer.music.clear();
  layer.music.shrink_to_fit();
  layer.open = false;
  layer.lastHeard = 0.0;
  layer.volume = 255;
}

const char* lastError() { return lastErrorText.c_str(); }

}  // namespace sound
