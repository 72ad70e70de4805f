#pragma once
// Decoding of a whole OGG Vorbis file held in memory into float frames.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Largest decoded music the sound layer accepts: 1 GiB of float samples
// (about 50 minutes of stereo at 44.1 kHz). Keeps a hostile file from
// claiming unbounded memory.
constexpr size_t kMaxDecodedSamples = size_t(1) << 28;

struct DecodedAudio {
  int rate = 0;             // frames per second, as stored in the file
  int sourceChannels = 0;   // channels stored in the file (1 .. 255)
  int channels = 0;         // channels in `samples`: 1 for mono files, else 2
  std::vector<float> samples;  // interleaved, nominal range -1 .. 1
  size_t takenFrames = 0;      // frames decoded before `samples` and taken out of it (stepwise decoding)
  int gaps = 0;                // damaged stretches skipped
  bool stoppedEarly = false;   // the stream ends before its end mark, or damage ended decoding
  // Every frame decoded so far, taken ones included.
  size_t frames() const { return takenFrames + (channels ? samples.size() / static_cast<size_t>(channels) : 0); }
};

// Decodes every logical stream of the file in order. Mono stays mono; two
// channels stay as they are; more are folded into stereo (see
// stereoFoldWeights). Returns false with a short reason in `error` when the
// bytes are not OGG Vorbis (or are cut short inside the Vorbis headers:
// "truncated inside its Vorbis headers ..."), have damaged headers, change
// rate or channel count between chained streams, are damaged before any
// audio could be decoded, or decode to more than kMaxDecodedSamples. Damage after the headers keeps
// what can be decoded: skipped stretches are counted in `gaps`, and a stream
// that is cut short or stops decoding sets `stoppedEarly`.
bool decodeVorbis(const uint8_t* data, size_t size, DecodedAudio& out, std::string& error);

// The same decode in steps, for music that starts playing before it is all
// decoded. The bytes must outlive the reader. decodeVorbis is openVorbis and
// then readVorbis until `finished`, so both give the same frames, counts and
// errors.
struct VorbisState;  // libvorbisfile's state over the bytes
struct VorbisReader {
  VorbisReader();
  ~VorbisReader();
  VorbisReader(VorbisReader&&) noexcept;
  VorbisReader& operator=(VorbisReader&&) noexcept;
  std::unique_ptr<VorbisState> state;
  DecodedAudio audio;     // rate and channels once open; samples decoded and not yet taken
  bool finished = false;  // the end (or damage that ends the decode) was reached
};

// Opens the stream and reads its headers; false with decodeVorbis's reasons
// for bytes it refuses before any audio.
bool openVorbis(const uint8_t* data, size_t size, VorbisReader& reader, std::string& error);

// Decodes at least `frames` more frames (fewer at the end) onto
// reader.audio.samples; the caller may take them out, adding them to
// takenFrames. False with decodeVorbis's reasons when it refuses the file.
bool readVorbis(VorbisReader& reader, size_t frames, std::string& error);

// True when the bytes are whole Ogg pages from the first byte to the last,
// each with a correct checksum, of one logical stream whose page numbers run
// without a gap from its first page to the page that marks its end: then
// nothing in the file's framing can make the decode skip, stop early or
// refuse it. `lastGranule` is the last page's granule position (the length
// the file declares, in frames; a claim, not checked against the audio).
bool oggPagesIntact(const uint8_t* data, size_t size, uint64_t& lastGranule);

// Whether the decoded music, converted to `deviceRate`, still fits in
// kMaxDecodedSamples. Returns false with a short reason in `error` when not.
bool fitsDeviceRate(const DecodedAudio& audio, int deviceRate, std::string& error);

// For music that decoded with damage: what was wrong and how many seconds
// could be decoded, e.g. "the music ends early or is damaged near its end;
// 41.3 s of music could be decoded". Empty for music that decoded whole.
std::string describeDamage(const DecodedAudio& audio);

// Weights (left, right) with which each of `channels` source channels, in
// Vorbis channel order, enters the stereo fold. Each output's weights sum to 1
// so the fold cannot clip. Only used for three or more channels.
std::vector<std::pair<float, float>> stereoFoldWeights(int channels);

// Largest music file the sound layer reads: 256 MiB.
constexpr size_t kMaxMusicFileBytes = size_t(256) << 20;

// Reads and decodes a music file (at most kMaxMusicFileBytes) for the sound
// layer: false with the reason in `error` (without the file's name) when the
// file cannot be read or decodeVorbis refuses it.
bool decodeMusicFile(const char* path, DecodedAudio& audio, std::string& error);

// The check of a music file before the show starts: it can be read, is OGG
// Vorbis that openVorbis takes, and its first audio decodes. False with the
// reason in `error` (without the file's name). Damage later in the file is
// found as it plays, as before.
bool checkMusicFile(const char* path, std::string& error);

// Where playing from `seconds` starts: whole frames of music at `rate`,
// truncated toward zero; a negative start is 0.
uint32_t wholeFramesAt(double seconds, int rate);

// Reads a whole file. Returns false with the system's reason in `error`.
bool readWholeFile(const char* path, size_t maxBytes, std::vector<uint8_t>& bytes,
                   std::string& error);
