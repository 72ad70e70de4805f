#include "timing/sound.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "timing/music_decode.h"
#include "timing/music_mix.h"
#include "timing/music_stream.h"
#include "timing/play_position.h"

namespace sound {

// A piece of music, held at the device's rate and channel layout (mono or
// stereo), with the file's own rate for positions. Its samples may still be
// growing on its decoding thread while it plays.
struct Music {
  int channels = 0;  // 1 or 2
  int rate = 0;      // the file's rate, frames per second

  // What the mixer may play: changed only under the device lock.
  const float* samples = nullptr;  // interleaved, at the device's rate
  size_t frames = 0;               // frames decoded so far
  bool more = false;               // frames after `frames` are still being decoded

  std::string damage;               // final once `decoded` is set
  std::atomic<bool> decoded{false};  // all decoded (or cut short by damage); `damage` is final

  // Whoever decodes owns these: load, then the decoding thread until joined.
  std::vector<float> buffer;  // `samples` points into it; never reallocated in place
  MusicStream stream;
  std::thread decoder;
  std::atomic<bool> stop{false};

  ~Music() { stopDecoding(); }
  void stopDecoding() {
    stop = true;
    if (decoder.joinable()) decoder.join();
  }
};

namespace {

constexpr int kDeviceChannels = 2;
constexpr int kDeviceBufferFrames = 1024;  // a power of two; about 23 ms at 44.1 kHz

// Decoded before load returns, in seconds of music; decoding runs hundreds of
// times faster than playing, so the rest keeps well ahead of the mixer.
constexpr int kDecodedAheadSeconds = 3;
// The decoding thread yields to the drawing: at this many nice levels below
// the show it still decodes tens of times faster than the music plays.
constexpr int kDecoderNiceSteps = 10;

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
  bool paused = false;     // main thread: pause() holds the position at lastHeard

  // A process that ends with the layer open must not leave the audio thread
  // mixing from music that is being freed: the decoding threads, then the
  // device (and its thread) go before the members.
  ~Layer() {
    for (auto& m : music) m->stopDecoding();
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
  if (mixBlock(layer.voice, static_cast<float>(volume) / 255.0f, out, frames, kDeviceChannels)) {
    publishBlock(layer.clock, start, now);
    layer.mixedVolume = volume;
  } else {
    // Waiting for the decoder: this block is silence, so `start` is heard one
    // block later than it would have been.
    publishBlock(layer.clock, start, now + static_cast<double>(frames) / layer.format.rate);
  }
}

// Makes the music's decoded samples, with `added` appended, what the mixer
// may play (the voice too when this music plays). The buffer grows into a
// new one, never in place, so the mixer never reads freed memory.
void publish(Music& music, std::vector<float>& added) {
  std::vector<float> old;
  if (music.buffer.empty() && music.buffer.capacity() < added.size()) {
    music.buffer.swap(added);  // nothing reads an empty buffer
  } else if (music.buffer.capacity() - music.buffer.size() >= added.size()) {
    music.buffer.insert(music.buffer.end(), added.begin(), added.end());
  } else {
    std::vector<float> grown;
    grown.reserve(std::max(2 * music.buffer.capacity(), music.buffer.size() + added.size()));
    grown.assign(music.buffer.begin(), music.buffer.end());
    grown.insert(grown.end(), added.begin(), added.end());
    old.swap(music.buffer);
    music.buffer.swap(grown);
  }
  platform::lockAudioDevice();
  music.samples = music.buffer.data();
  music.frames = music.buffer.size() / static_cast<size_t>(music.channels);
  music.more = !music.stream.finished;
  if (layer.current == &music) {
    layer.voice.samples = music.samples;
    layer.voice.frames = music.frames;
    layer.voice.more = music.more;
  }
  platform::unlockAudioDevice();
}  // `old` goes only now, when the mixer can no longer be reading it

// The decode is over: the damage is final and the file's bytes go.
void finishDecoding(Music& music) {
  music.damage = describeDamage(music.stream.reader.audio);
  music.stream = MusicStream{};
  music.decoded.store(true, std::memory_order_release);
}

// The decoding thread: the rest of the music, a second at a time. A file
// that is refused now (a length its pages misstated) ends there, as damage
// that stops the decode would.
void decodeRest(Music* music) {
  std::vector<float> added;
  while (!music->stop.load()) {
    added.clear();
    std::string error;
    if (!stepMusicStream(music->stream, static_cast<size_t>(music->rate), added, error))
      cutMusicStream(music->stream, added);
    publish(*music, added);
    if (music->stream.finished) {
      finishDecoding(*music);
      return;
    }
  }
}

void stopPlayback() {
  platform::lockAudioDevice();
  layer.playing = false;
  layer.current = nullptr;
  layer.voice = MixVoice{};
  platform::unlockAudioDevice();
  publishBlock(layer.clock, 0, 0.0);
  layer.lastHeard = 0.0;
  layer.paused = false;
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
  auto music = std::make_unique<Music>();
  MusicStream& stream = music->stream;
  if (!startMusicStream(path, layer.format.rate, stream, error)) return failLoad(error);
  music->channels = stream.reader.audio.channels;
  music->rate = stream.reader.audio.rate;

  // Only a file whose pages are intact, and which declares a length that
  // fits, is decoded beside the show: nothing its pages can show will then
  // fail the load or damage the music later. Any other file is decoded whole
  // here, as its failure or damage must be known now.
  const size_t channels = static_cast<size_t>(music->channels);
  const size_t declared = declaredDeviceFrames(stream);
  const bool beside = declared <= kMaxDecodedSamples / channels;
  if (beside) music->buffer.reserve(std::min(declared + 4096, 16 * stream.bytes.size() / channels) * channels);
  const size_t ahead = beside ? static_cast<size_t>(kDecodedAheadSeconds) * static_cast<size_t>(music->rate) : SIZE_MAX;
  std::vector<float> first;
  if (!stepMusicStream(stream, ahead, first, error)) return failLoad(error);
  publish(*music, first);
  if (stream.finished) {
    finishDecoding(*music);
  } else {
    try {
      music->decoder = std::thread([m = music.get()] {
        platform::lowerThreadPriority(kDecoderNiceSteps);
        decodeRest(m);
      });
    } catch (const std::system_error&) {  // no thread to be had: the rest now
      decodeRest(music.get());
    }
  }
  layer.music.push_back(std::move(music));
  return layer.music.back().get();
}

const char* damage(const Music* music) {
  return music && music->decoded.load(std::memory_order_acquire) ? music->damage.c_str() : "";
}

bool play(Music* sample, double startSeconds) {
  if (!layer.open) return fail("the sound layer is not started");
  if (!sample) return fail("no music");
  const uint32_t startFrame = wholeFramesAt(startSeconds, sample->rate);
  // The file's frames to the device's.
  const auto deviceStart = static_cast<uint64_t>(static_cast<double>(startFrame) * layer.format.rate / sample->rate);
  platform::lockAudioDevice();
  layer.current = sample;
  layer.voice = MixVoice{};
  layer.voice.samples = sample->samples;
  layer.voice.channels = sample->channels;
  layer.voice.frames = sample->frames;
  layer.voice.more = sample->more;
  layer.voice.readFrame = deviceStart;
  layer.voice.gain = static_cast<float>(layer.volume.load()) / 255.0f;
  layer.playing = true;
  // Playback counts from now until the first block is mixed.
  publishBlock(layer.clock, deviceStart, platform::audioClockSeconds());
  platform::unlockAudioDevice();
  layer.lastHeard = static_cast<double>(startFrame);
  layer.paused = false;
  return true;
}

bool pause() {
  if (!layer.open || !layer.current || !layer.playing) return fail("nothing plays");
  heardPosition();  // lastHeard: the frame heard now
  platform::lockAudioDevice();
  layer.playing = false;
  platform::unlockAudioDevice();
  layer.paused = true;
  return true;
}

uint32_t heardPosition() {
  if (!layer.open || !layer.current) return 0;
  if (layer.paused) return static_cast<uint32_t>(static_cast<uint64_t>(layer.lastHeard));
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

bool deviceGone() { return layer.open && platform::audioDeviceGone(); }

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
  for (auto& m : layer.music) m->stopDecoding();  // nothing publishes samples after this
  platform::closeAudioDevice();  // joins the audio thread: nothing reads the samples after this
  layer.playing = false;
  layer.paused = false;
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
