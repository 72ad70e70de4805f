#pragma once
// A music file decoded in steps and converted to the audio device's rate as
// it goes, so that the music can start playing before all of it is decoded.
// Stepping to the end gives, sample for sample, what decoding the whole file
// (decodeVorbis) and converting it in one piece (platform::resampleAudio)
// gives, damage included. One thread at a time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "timing/music_decode.h"

struct MusicStream {
  std::vector<uint8_t> bytes;  // the whole file, read by `reader`
  VorbisReader reader;         // reader.audio: the file's rate, channels and damage so far
  platform::AudioResampler resampler;  // started when the file's rate is not the device's
  int deviceRate = 0;
  bool finished = false;  // every frame has been given out; the damage is final
  bool tooLong = false;   // already too long for the device's rate: decoded on, not converted
};

// Reads the file at `path` (at most kMaxMusicFileBytes) and opens its Vorbis
// stream for the device's rate. False with decodeMusicFile's reasons for a
// file that cannot be read or opened.
bool startMusicStream(const char* path, int deviceRate, MusicStream& stream, std::string& error);

// Decodes at least `fileFrames` more of the file's frames (fewer at its end)
// and appends what is final of them at the device's rate (interleaved, the
// decode's channels) to `out`. At the end the rest follows and the music's
// length at the device's rate is checked (fitsDeviceRate). False with
// decodeVorbis's or fitsDeviceRate's reason when the file is refused.
bool stepMusicStream(MusicStream& stream, size_t fileFrames, std::vector<float>& out,
                     std::string& error);

// Ends the decode where it is, as damage that stops it would (the music
// "ends early"): appends the converter's last frames to `out`.
void cutMusicStream(MusicStream& stream, std::vector<float>& out);

// The music's length in the device's frames as the file declares it
// (rounded up), or SIZE_MAX when its pages are not intact (oggPagesIntact):
// then only decoding it says how long it is or what is wrong with it.
size_t declaredDeviceFrames(const MusicStream& stream);
