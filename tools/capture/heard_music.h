#pragma once
// The music of a capture as the player makes it heard: the show's OGG file
// decoded and brought to the mixing rate by the sound layer's own steps, then
// mixed frame by frame with the volume the fade-out sets on each frame.
#include <cstdint>
#include <string>
#include <vector>

namespace capture {

// The player's mixing rate and channel count (the sound layer is started at
// 44.1 kHz stereo).
constexpr int kMixRate = 44100;
constexpr int kMixChannels = 2;

struct MusicSamples {
  std::vector<float> samples;  // interleaved at kMixRate, nominal range -1 .. 1
  int channels = 0;            // 1 or 2
};

// Reads and decodes `path` as the sound layer does (libvorbisfile; more than
// two channels folded into stereo; other rates resampled to kMixRate).
// Returns false with `error` naming the file and the reason.
bool loadMusic(const std::string& path, MusicSamples& music, std::string& error);

// First sample (at kMixRate) of the music interval of frame k: frame k covers
// the music from (k - 1) / fps to k / fps seconds, the position the clock
// reads when it draws frame k up to the next frame's.
int64_t frameAudioStart(int64_t frame, int fps);

// Mixes frames first .. last into `out` (interleaved stereo at kMixRate):
// the music of each frame's interval, past its end silence, with the gain
// moving in a straight line from the previous frame's volume to this frame's
// across the interval, as the sound layer ramps a volume change across a
// mixing block. volumes[k] is the 0 .. 255 volume in force after frame k
// (volumes[0]: before the first frame); it must hold entries up to `last`.
void mixFrames(const MusicSamples& music, int fps, int64_t first, int64_t last,
               const std::vector<int>& volumes, std::vector<float>& out);

}  // namespace capture
