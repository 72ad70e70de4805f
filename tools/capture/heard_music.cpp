/*
 * Turns a music file into float samples at the mixing rate, then mixes the stretch that belongs to
 * a run of video frames. Both steps meet in MusicSamples, which loading fills and mixing only
 * reads. Frame numbers start at 1 and are mapped to sample positions by one shared formula, so
 * neighbouring frames meet without gap or overlap.
 */
#include "capture/heard_music.h"

#include "platform/audio.h"
#include "timing/music_decode.h"
#include "timing/music_mix.h"

namespace capture {

namespace {
float gainOf(int volume) { return static_cast<float>(volume) / 255.0f; }
}  // namespace

bool loadMusic(const std::string& path, MusicSamples& music, std::string& error) {
  music = MusicSamples{};
  // The sound layer's reading and limits, so that the tool hears what the
  // player would play.
  std::string why;
  DecodedAudio audio;
  if (!decodeMusicFile(path.c_str(), audio, why) || !fitsDeviceRate(audio, kMixRate, why)) {
    error = path + ": " + why;
    return false;
  }
  music.channels = audio.channels;
  if (audio.rate == kMixRate) {
    music.samples = std::move(audio.samples);
    return true;
  }
  if (!platform::resampleAudio(audio.samples.data(), audio.frames(), audio.channels, audio.rate,
                               kMixRate, music.samples, why)) {
    error = path + ": " + why;
    return false;
  }
  return true;
}

// Multiplies before dividing, so rounding never adds up: at 24 fps frames 1, 2 and 3 start at 0,
// 1837 and 3675, giving blocks of 1837 and 1838 samples.
int64_t frameAudioStart(int64_t frame, int fps) { return (frame - 1) * kMixRate / fps; }

void mixFrames(const MusicSamples& music, int fps, int64_t first, int64_t last,
               const std::vector<int>& volumes, std::vector<float>& out) {
  out.clear();
  if (last < first || first < 1) return;
  // The end is the start of the frame after `last`, so runs mixed separately join exactly.
  const int64_t begin = frameAudioStart(first, fps), end = frameAudioStart(last + 1, fps);
  out.assign(static_cast<size_t>(end - begin) * kMixChannels, 0.0f);
  MixVoice voice;
  voice.samples = music.samples.data();
  voice.channels = music.channels;
  voice.frames = music.channels ? music.samples.size() / static_cast<size_t>(music.channels) : 0;
  voice.readFrame = static_cast<uint64_t>(begin);
  // volumes[first - 1] is the level before this run, where the first ramp begins.
  voice.gain = gainOf(volumes[static_cast<size_t>(first - 1)]);
  for (int64_t k = first; k <= last; ++k) {
    const int64_t from = frameAudioStart(k, fps), to = frameAudioStart(k + 1, fps);
    mixBlock(voice, gainOf(volumes[static_cast<size_t>(k)]),
             out.data() + static_cast<size_t>(from - begin) * kMixChannels, static_cast<int>(to - from),
             kMixChannels);
  }
}

}  // namespace capture
