// The sound layer on the web (sound.h): the music is decoded here with
// libvorbisfile, as on the desktop, and handed whole to the page's Web Audio
// context, which plays it on the browser's audio thread. The position is the
// audio output's own clock.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/web/web_audio.h"
#include "timing/music_decode.h"
#include "timing/sound.h"

namespace sound {

struct Music {
  int buffer = -1;      // the browser's copy (platform/web/web_audio.h)
  int rate = 0;         // the file's rate, frames per second
  std::string damage;   // what was wrong when decoding; empty when it decoded whole
};

namespace {

// The volume ramp, as long as the desktop device's mixing block (1024
// frames at 44.1 kHz).
constexpr double kVolumeRampSeconds = 1024.0 / 44100.0;

struct Layer {
  bool open = false;
  std::vector<std::unique_ptr<Music>> music;
  const Music* current = nullptr;
  double lastHeard = 0.0;  // the reported position never goes back, music frames
  bool paused = false;     // pause() holds the position at lastHeard
};

Layer layer;
std::string lastErrorText;

bool fail(std::string why) {
  lastErrorText = std::move(why);
  return false;
}

}  // namespace

bool open(int mixRate) {
  if (layer.open) return fail("the sound layer is already started");
  if (mixRate <= 0) return fail("invalid mixing rate");
  std::string error;
  if (!platform::openWebAudio(error)) return fail(error);
  layer.open = true;
  layer.current = nullptr;
  layer.lastHeard = 0.0;
  platform::setWebAudioGain(1.0, 0.0);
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

  auto music = std::make_unique<Music>();
  music->rate = audio.rate;
  music->damage = describeDamage(audio);
  // The browser keeps its own copy and resamples it to its output.
  music->buffer = platform::loadWebAudio(audio.samples.data(), audio.frames(), audio.channels, audio.rate, error);
  if (music->buffer < 0) return failLoad(error);
  layer.music.push_back(std::move(music));
  return layer.music.back().get();
}

const char* damage(const Music* music) { return music ? music->damage.c_str() : ""; }

bool play(Music* music, double startSeconds) {
  if (!layer.open) return fail("the sound layer is not started");
  if (!music) return fail("no music");
  // Whole frames of the file, as the desktop layer starts.
  const double startFrame = wholeFramesAt(startSeconds, music->rate);
  if (!platform::playWebAudio(music->buffer, startFrame / music->rate)) return fail("the browser cannot play the music");
  layer.current = music;
  layer.lastHeard = startFrame;
  layer.paused = false;
  return true;
}

bool pause() {
  if (!layer.open || !layer.current || layer.paused) return fail("nothing plays");
  heardPosition();  // lastHeard: the frame heard now
  platform::stopWebAudio();
  layer.paused = true;
  return true;
}

uint32_t heardPosition() {
  if (!layer.open || !layer.current) return 0;
  if (layer.paused) return static_cast<uint32_t>(static_cast<uint64_t>(layer.lastHeard));
  const double heard = platform::webAudioHeardSeconds() * layer.current->rate;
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
  platform::setWebAudioGain(std::clamp(volume, 0, 255) / 255.0, kVolumeRampSeconds);
  return true;
}

// The page's audio output does not go away under the show.
bool deviceGone() { return false; }

void close() {
  if (!layer.open) return;
  platform::closeWebAudio();
  layer.current = nullptr;
  layer.paused = false;
  layer.music.clear();
  layer.open = false;
  layer.lastHeard = 0.0;
}

const char* lastError() { return lastErrorText.c_str(); }

}  // namespace sound
