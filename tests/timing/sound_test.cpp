// The sound layer: decoding, mixing and the heard position on plain buffers,
// then the whole layer on SDL's dummy and disk audio drivers (no sound
// hardware needed; each test picks its driver before SDL's audio starts).
#include <gtest/gtest.h>

#include <dirent.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <thread>

#include <ogg/ogg.h>

#include "assetgen/vorbis_encode.h"
#include "timing/sound.h"
#include "timing/music_decode.h"
#include "timing/music_mix.h"
#include "timing/play_position.h"
#include "../support/test_env.h"
#include "vorbis_writer.h"

namespace {

double rmsError(const std::vector<float>& got, int gotChannels, int gotChannel,
                const std::vector<float>& want, int wantChannels, int wantChannel, size_t frames) {
  double sum = 0;
  for (size_t i = 0; i < frames; ++i) {
    const double d = got[i * gotChannels + gotChannel] - want[i * wantChannels + wantChannel];
    sum += d * d;
  }
  return std::sqrt(sum / static_cast<double>(frames));
}

DecodedAudio decodeOrFail(const std::vector<uint8_t>& bytes) {
  DecodedAudio audio;
  std::string error;
  EXPECT_TRUE(decodeVorbis(bytes.data(), bytes.size(), audio, error)) << error;
  return audio;
}

// ---------------------------------------------------------------- decoding

TEST(VorbisDecode, KeepsRateChannelsLengthAndContent) {
  struct Case {
    int rate, channels;
    double seconds;
  } cases[] = {{44100, 2, 3.0}, {22050, 1, 2.0}, {48000, 2, 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels");
    const TestTone tone = makeTone(c.rate, c.channels, c.seconds);
    const DecodedAudio audio = decodeOrFail(encodeVorbis(tone));
    EXPECT_EQ(audio.rate, c.rate);
    EXPECT_EQ(audio.sourceChannels, c.channels);
    EXPECT_EQ(audio.channels, c.channels);
    ASSERT_EQ(audio.frames(), tone.frames());
    // Each channel carries its own tone (a swap or a wrong interleave would
    // put 440 Hz against 660 Hz: an error of about 0.5).
    for (int ch = 0; ch < c.channels; ++ch)
      EXPECT_LT(rmsError(audio.samples, audio.channels, ch, tone.samples, tone.channels, ch, tone.frames()), 0.02);
  }
}

TEST(VorbisDecode, FoldsSurroundIntoStereo) {
  for (int channels = 3; channels <= 12; ++channels) {
    const auto w = stereoFoldWeights(channels);
    ASSERT_EQ(static_cast<int>(w.size()), channels);
    float left = 0, right = 0;
    for (const auto& p : w) {
      left += p.first;
      right += p.second;
    }
    EXPECT_NEAR(left, 1.0f, 1e-6f) << channels;
    EXPECT_NEAR(right, 1.0f, 1e-6f) << channels;
  }
  // 7.1 in Vorbis order: FL C FR SL SR RL RR LFE. The LFE stays out; the
  // centre reaches both sides. (An 8-channel file: libvorbisenc leaks in its
  // 5.1 set-up, which would trip the leak checker.)
  const auto w8 = stereoFoldWeights(8);
  EXPECT_EQ(w8[7].first + w8[7].second, 0.0f);
  EXPECT_GT(w8[1].first, 0.0f);
  EXPECT_EQ(w8[1].first, w8[1].second);
  EXPECT_EQ(w8[2].first, 0.0f);
  EXPECT_EQ(w8[5].second, 0.0f);

  const TestTone tone = makeTone(44100, 8, 1.0);
  const DecodedAudio audio = decodeOrFail(encodeVorbis(tone));
  EXPECT_EQ(audio.sourceChannels, 8);
  ASSERT_EQ(audio.channels, 2);
  ASSERT_EQ(audio.frames(), tone.frames());
  std::vector<float> want(tone.frames() * 2, 0.0f);
  for (size_t i = 0; i < tone.frames(); ++i)
    for (int ch = 0; ch < 8; ++ch) {
      want[2 * i] += w8[ch].first * tone.samples[i * 8 + ch];
      want[2 * i + 1] += w8[ch].second * tone.samples[i * 8 + ch];
    }
  EXPECT_LT(rmsError(audio.samples, 2, 0, want, 2, 0, tone.frames()), 0.02);
  EXPECT_LT(rmsError(audio.samples, 2, 1, want, 2, 1, tone.frames()), 0.02);
}

TEST(VorbisDecode, RejectsBytesThatAreNotVorbis) {
  const std::vector<uint8_t> valid = encodeVorbis(makeTone(44100, 2, 0.5));
  ASSERT_GT(valid.size(), 4000u);
  std::vector<uint8_t> random(5000);
  uint32_t x = 1;
  for (auto& b : random) b = static_cast<uint8_t>((x = x * 1664525u + 1013904223u) >> 24);
  std::vector<uint8_t> text(valid.size(), 'a');
  std::vector<uint8_t> cutHeader(valid.begin(), valid.begin() + 100);
  std::vector<uint8_t> damagedSetup = valid;
  // The codebooks sit in the second page; scribble over its middle.
  for (size_t i = 200; i < 3000; ++i) damagedSetup[i] ^= 0x5a;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {{"empty", {}}, {"random", random}, {"text", text}, {"cut header", cutHeader},
               {"damaged setup", damagedSetup}};
  for (const Case& c : cases) {
    DecodedAudio audio;
    std::string error;
    EXPECT_FALSE(decodeVorbis(c.bytes.data(), c.bytes.size(), audio, error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
  DecodedAudio audio;
  std::string error;
  decodeVorbis(random.data(), random.size(), audio, error);
  EXPECT_EQ(error, "not an OGG Vorbis file");
  decodeVorbis(cutHeader.data(), cutHeader.size(), audio, error);
  EXPECT_EQ(error, "truncated inside its Vorbis headers (the file ends after 100 bytes)");
}

TEST(VorbisDecode, DamageAfterTheHeadersKeepsWhatDecodes) {
  // Noise: many pages of audio after the headers (a pure tone fits in a few).
  TestTone noise;
  noise.samples.resize(44100 * 2 * 3);
  uint32_t x = 7;
  for (float& v : noise.samples) v = static_cast<float>((x = x * 1664525u + 1013904223u) >> 8) / 16777216.0f - 0.5f;
  const std::vector<uint8_t> valid = encodeVorbis(noise);
  ASSERT_GT(valid.size(), 50000u);
  DecodedAudio whole;
  std::string error;
  ASSERT_TRUE(decodeVorbis(valid.data(), valid.size(), whole, error)) << error;
  EXPECT_FALSE(whole.stoppedEarly);
  EXPECT_EQ(whole.gaps, 0);
  EXPECT_EQ(describeDamage(whole), "");

  // Cut short in the middle of the audio.
  const std::vector<uint8_t> cut(valid.begin(), valid.begin() + static_cast<long>(valid.size() / 2));
  DecodedAudio half;
  ASSERT_TRUE(decodeVorbis(cut.data(), cut.size(), half, error)) << error;
  EXPECT_TRUE(half.stoppedEarly);
  EXPECT_GT(half.frames(), 0u);
  EXPECT_LT(half.frames(), whole.frames());
  const std::string damage = describeDamage(half);
  EXPECT_EQ(damage.rfind("the music ends early or is damaged near its end; ", 0), 0u) << damage;
  EXPECT_NE(damage.find(" s of music could be decoded"), std::string::npos) << damage;

  // A page in the middle scribbled over: skipped, the rest plays.
  std::vector<uint8_t> scribbled = valid;
  for (size_t i = valid.size() / 2; i < valid.size() / 2 + 200; ++i) scribbled[i] ^= 0x5a;
  DecodedAudio patched;
  ASSERT_TRUE(decodeVorbis(scribbled.data(), scribbled.size(), patched, error)) << error;
  EXPECT_GT(patched.gaps, 0);
  EXPECT_NE(describeDamage(patched).find("skipped"), std::string::npos) << describeDamage(patched);
}

// The file with the granule position of its last page set to `granule` and
// that page's checksum made anew: a file that declares another length.
std::vector<uint8_t> withLastGranule(std::vector<uint8_t> bytes, int64_t granule) {
  size_t at = bytes.size() - 4;
  while (at > 0 && std::memcmp(&bytes[at], "OggS", 4) != 0) --at;
  ogg_page page;
  page.header = &bytes[at];
  page.header_len = 27 + bytes[at + 26];
  page.body = page.header + page.header_len;
  page.body_len = 0;
  for (int i = 0; i < bytes[at + 26]; ++i) page.body_len += bytes[at + 27 + i];
  EXPECT_EQ(at + page.header_len + page.body_len, bytes.size()) << "the last page ends the file";
  for (int i = 0; i < 8; ++i) bytes[at + 6 + i] = static_cast<uint8_t>(static_cast<uint64_t>(granule) >> (8 * i));
  ogg_page_checksum_set(&page);
  return bytes;
}

// A file may declare any length in its last granule position; the decode
// does not believe it, so a few kilobytes never reserve a gigabyte: the
// samples grow as they are decoded.
TEST(VorbisDecode, DeclaredLengthIsNotBelieved) {
  // Several audio pages: vorbisfile believes the last page's granule
  // position only when earlier pages carry the packets before it.
  const TestTone tone = makeTone(44100, 2, 2.0);
  const std::vector<uint8_t> honest = encodeVorbis(tone);
  const int64_t declared[] = {int64_t(1) << 27, (int64_t(1) << 27) - 4096, int64_t(1) << 40,
                              INT64_MAX};
  for (const int64_t frames : declared) {
    SCOPED_TRACE("declares " + std::to_string(frames) + " frames");
    const std::vector<uint8_t> bytes = withLastGranule(honest, frames);
    DecodedAudio audio;
    std::string error;
    if (!decodeVorbis(bytes.data(), bytes.size(), audio, error)) {
      // A length beyond 32 bits may be refused; a plausible one decodes.
      EXPECT_GE(frames, int64_t(1) << 32) << error;
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_LE(audio.samples.capacity(), 2 * 2 * (tone.frames() + 4096)) << "grown as decoded";
    EXPECT_LE(audio.frames(), tone.frames() + 4096);
  }
}

// Found by the music fuzzer: a chained file whose second stream has damaged
// headers. Opened as a seekable file, libvorbisfile leaked while bisecting
// for the streams; read front to back it keeps the first stream's audio up
// to the damage and says so, and nothing leaks (checked in the sanitizer
// build).
TEST(VorbisDecode, ChainedFileWithADamagedLaterStreamKeepsTheFirst) {
  auto link = [](int serial) {
    const TestTone tone = makeTone(22050, 2, 0.05);
    assetgen::VorbisSettings settings;
    settings.channels = 2;
    settings.sampleRate = 22050;
    settings.serialNumber = serial;
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_TRUE(assetgen::encodeVorbis(tone.samples, settings, out, error)) << error;
    return out;
  };
  const std::vector<uint8_t> first = link(1), second = link(2);
  std::vector<uint8_t> chained = first;
  chained.insert(chained.end(), second.begin(), second.end());
  ASSERT_TRUE(decodeVorbis(chained.data(), chained.size(), *std::make_unique<DecodedAudio>(),
                           *std::make_unique<std::string>()));
  // The fuzzer's input: one byte of the second stream's setup header
  // (its codebooks) changed; and the same header scribbled over.
  ASSERT_EQ(chained.size(), 7252u) << "the encoder's bytes changed: the fuzzer's byte is elsewhere";
  std::vector<uint8_t> oneByte = chained;
  ASSERT_EQ(oneByte[4828], 0x14);
  oneByte[4828] = 0x29;
  std::vector<uint8_t> scribbled = chained;
  for (size_t i = first.size() + 200; i < first.size() + 2000; ++i) scribbled[i] ^= 0x5a;
  DecodedAudio firstOnly;
  std::string error;
  ASSERT_TRUE(decodeVorbis(first.data(), first.size(), firstOnly, error)) << error;
  for (const auto* damaged : {&oneByte, &scribbled}) {
    DecodedAudio audio;
    ASSERT_TRUE(decodeVorbis(damaged->data(), damaged->size(), audio, error)) << error;
    EXPECT_GE(audio.frames(), firstOnly.frames());
    EXPECT_FALSE(describeDamage(audio).empty());
  }
}

// The channel count is the file's; the decoded music is stereo whatever it
// says, so many channels never multiply the memory the samples take.
TEST(VorbisDecode, ManyChannelsFoldIntoStereoWithinTheSameMemory) {
  const TestTone tone = makeTone(22050, 40, 0.2);
  const std::vector<uint8_t> bytes = encodeVorbis(tone);
  ASSERT_FALSE(bytes.empty());
  const DecodedAudio audio = decodeOrFail(bytes);
  EXPECT_EQ(audio.sourceChannels, 40);
  EXPECT_EQ(audio.channels, 2);
  EXPECT_EQ(audio.frames(), tone.frames());
  EXPECT_LE(audio.samples.capacity(), 2 * (2 * tone.frames() + 2 * 4096)) << "grown as decoded, stereo";
}

TEST(VorbisDecode, LengthAtTheDeviceRateIsChecked) {
  DecodedAudio audio;
  audio.channels = 2;
  audio.samples.resize(2 * 44100);  // one second
  struct Case {
    int fileRate, deviceRate;
    bool fits;
  } cases[] = {{44100, 44100, true}, {22050, 44100, true}, {96000, 44100, true},
               // One second at 1 Hz is 44100 seconds at the device's rate.
               {1, 44100, false}, {0, 44100, false}, {44100, 0, false}};
  for (const Case& c : cases) {
    audio.rate = c.fileRate;
    std::string error;
    EXPECT_EQ(fitsDeviceRate(audio, c.deviceRate, error), c.fits) << c.fileRate << " -> " << c.deviceRate;
    EXPECT_EQ(error.empty(), c.fits) << error;
  }
}

// ------------------------------------------------------------------ mixing

TEST(MixBlock, FullVolumeCopiesStereoAndSpreadsMono) {
  const std::vector<float> stereo = {0.1f, -0.2f, 0.3f, -0.4f, 0.5f, -0.6f};
  MixVoice voice{stereo.data(), 3, 2, 0, 1.0f};
  std::vector<float> out(4 * 2, 9.0f);
  mixBlock(voice, 1.0f, out.data(), 4, 2);
  EXPECT_EQ(out, (std::vector<float>{0.1f, -0.2f, 0.3f, -0.4f, 0.5f, -0.6f, 0.0f, 0.0f}));
  EXPECT_EQ(voice.readFrame, 4u);

  const std::vector<float> mono = {0.25f, -0.75f};
  MixVoice monoVoice{mono.data(), 2, 1, 0, 1.0f};
  std::vector<float> monoOut(2 * 2);
  mixBlock(monoVoice, 1.0f, monoOut.data(), 2, 2);
  EXPECT_EQ(monoOut, (std::vector<float>{0.25f, 0.25f, -0.75f, -0.75f}));
}

TEST(MixBlock, VolumeRampsAcrossTheBlockWithoutSteps) {
  const int n = 1024;
  const std::vector<float> ones(4 * n, 1.0f);
  MixVoice voice{ones.data(), 2 * n, 2, 0, 1.0f};
  std::vector<float> out(2 * n);
  mixBlock(voice, 0.0f, out.data(), n, 2);
  // Gain from 1 to 0 in equal steps of 1/n, the same on both channels.
  EXPECT_NEAR(out[0], 1.0f - 1.0f / n, 1e-6f);
  EXPECT_EQ(out[2 * n - 2], 0.0f);
  for (int i = 1; i < n; ++i) {
    EXPECT_EQ(out[2 * i], out[2 * i + 1]);
    EXPECT_NEAR(out[2 * (i - 1)] - out[2 * i], 1.0f / n, 1e-5f) << i;
  }
  EXPECT_EQ(voice.gain, 0.0f);
  // The next block at the same volume is silent; 255 -> 128 lands exactly.
  mixBlock(voice, 0.0f, out.data(), n / 2, 2);
  for (int i = 0; i < n; ++i) EXPECT_EQ(out[i], 0.0f);
  voice.gain = 128.0f / 255.0f;
  mixBlock(voice, 128.0f / 255.0f, out.data(), 4, 2);
  EXPECT_EQ(out[7], 128.0f / 255.0f);
}

// Music still being decoded: a block that needs frames not yet there is
// silence and the voice waits where it is, then goes on from that frame.
TEST(MixBlock, WaitsForFramesStillBeingDecoded) {
  const std::vector<float> music = {1, -1, 2, -2, 3, -3, 4, -4, 5, -5, 6, -6};
  MixVoice voice{music.data(), 2, 2, 0, 1.0f, true};
  std::vector<float> out(4, 9.0f);
  EXPECT_TRUE(mixBlock(voice, 0.5f, out.data(), 2, 2));  // two frames there: plays
  EXPECT_EQ(out, (std::vector<float>{0.75f, -0.75f, 1.0f, -1.0f}));
  EXPECT_EQ(voice.readFrame, 2u);
  EXPECT_FALSE(mixBlock(voice, 1.0f, out.data(), 2, 2));  // frames 2 and 3 not decoded yet
  EXPECT_EQ(out, (std::vector<float>(4, 0.0f)));
  EXPECT_EQ(voice.readFrame, 2u);
  EXPECT_EQ(voice.gain, 0.5f);
  voice.frames = 6;  // the decoder got further
  EXPECT_TRUE(mixBlock(voice, 0.5f, out.data(), 2, 2));
  EXPECT_EQ(out, (std::vector<float>{1.5f, -1.5f, 2.0f, -2.0f}));
  voice.more = false;  // all decoded: past the end is silence, counting on
  voice.readFrame = 5;
  EXPECT_TRUE(mixBlock(voice, 0.5f, out.data(), 2, 2));
  EXPECT_EQ(out, (std::vector<float>{3.0f, -3.0f, 0.0f, 0.0f}));
  EXPECT_EQ(voice.readFrame, 7u);
}

TEST(MixBlock, PastTheEndGivesSilenceAndKeepsCounting) {
  const std::vector<float> music(2 * 10, 0.5f);
  MixVoice voice{music.data(), 10, 2, 8, 1.0f};
  std::vector<float> out(2 * 16, 9.0f);
  mixBlock(voice, 1.0f, out.data(), 16, 2);
  for (int i = 0; i < 2 * 16; ++i) EXPECT_EQ(out[i], i < 4 ? 0.5f : 0.0f) << i;
  mixBlock(voice, 1.0f, out.data(), 16, 2);
  EXPECT_EQ(voice.readFrame, 8u + 32u);
}

// ---------------------------------------------------------- heard position

TEST(HeardFrame, InterpolatesWithinOneBlockAndTakesOffLatency) {
  struct Case {
    uint64_t blockStart;
    double blockTime, now;
    int latency;
    double want;
  } cases[] = {
      {44100, 10.0, 10.0, 0, 44100},          // at the callback: the block's first frame
      {44100, 10.0, 10.01, 0, 44100 + 441},   // 10 ms later
      {44100, 10.0, 10.5, 0, 44100 + 1024},   // a late callback: at most one block on
      {44100, 10.0, 9.9, 0, 44100},           // a reading from before the block
      {44100, 10.0, 10.01, 1024, 44100 + 441 - 1024},
      {0, 10.0, 10.0, 1024, 0},               // never below the start
  };
  for (const Case& c : cases)
    EXPECT_NEAR(heardFrame(c.blockStart, c.blockTime, c.now, 44100.0, 1024, c.latency), c.want, 1e-6)
        << c.blockStart << " " << c.now << " " << c.latency;

  PlayClock clock;
  publishBlock(clock, 123456789012ull, 42.5);
  uint64_t start = 0;
  double time = 0;
  readBlock(clock, start, time);
  EXPECT_EQ(start, 123456789012ull);
  EXPECT_EQ(time, 42.5);
}

// ------------------------------------------- the layer on SDL audio drivers

using Clock = std::chrono::steady_clock;

void useDummyAudio() {
  setTestEnv("SDL_AUDIODRIVER", "dummy");
}

// The disk driver writes every frame the device plays to `file`.
void useDiskAudio(const std::string& file) {
  setTestEnv("SDL_AUDIODRIVER", "disk");
  setTestEnv("SDL_DISKAUDIOFILE", file.c_str());
}

std::string writeTone(const std::string& dir, const TestTone& tone) {
  const std::string path = dir + "/tone.ogg";
  EXPECT_TRUE(writeBytes(path, encodeVorbis(tone)));
  return path;
}

sound::Music* startMusic(const std::string& path) {
  EXPECT_TRUE(sound::open(44100)) << sound::lastError();
  sound::Music* sample = sound::load(path.c_str());
  EXPECT_NE(sample, nullptr) << sound::lastError();
  EXPECT_TRUE(sound::play(sample)) << sound::lastError();
  return sample;
}

// Polls until the heard position reaches `frames` (bounded wait).
void waitForPosition(unsigned int frames, double maxSeconds) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(maxSeconds);
  while (sound::heardPosition() < frames && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_GE(sound::heardPosition(), frames) << "the position did not get there in time";
}

std::vector<float> readFloats(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::vector<float> floats(bytes.size() / sizeof(float));
  std::memcpy(floats.data(), bytes.data(), floats.size() * sizeof(float));
  return floats;
}

// The first stereo frame of `written` from which `music` follows exactly for
// `frames` frames (the device plays silence before the music starts), or -1.
long findStart(const std::vector<float>& written, const std::vector<float>& music, size_t frames) {
  const size_t writtenFrames = written.size() / 2;
  for (size_t k = 0; k + frames <= writtenFrames; ++k)
    if (std::equal(music.begin(), music.begin() + 2 * frames, written.begin() + 2 * k))
      return static_cast<long>(k);
  return -1;
}

// What the C runtime says when a folder is opened as a file.
#ifdef _WIN32
const char* const kFolderReason = "Permission denied";
#else
const char* const kFolderReason = "Is a directory";
#endif

// Threads of this process, where the system lists them (/proc on Linux);
// -1 elsewhere.
int threadCount() {
#ifdef _WIN32
  return -1;
#endif
  int n = 0;
  if (DIR* d = opendir("/proc/self/task")) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') ++n;
    closedir(d);
  }
  return n;
}

TEST(SoundLayer, ReportsPositionAndRateOfWhatPlays) {
  useDummyAudio();
  const std::string dir = makeScratchDir("sound-position");
  struct Case {
    int rate, channels;
  } cases[] = {{44100, 2}, {22050, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + " Hz");
    startMusic(writeTone(dir, makeTone(c.rate, c.channels, 1.5)));
    EXPECT_EQ(sound::rate(), c.rate);
    const auto t0 = Clock::now();
    unsigned int previous = 0;
    for (int i = 0; i < 60; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      const unsigned int position = sound::heardPosition();
      EXPECT_GE(position, previous);
      previous = position;
    }
    // Music seconds against wall seconds: loose bounds, for a loaded machine;
    // a position in device frames or a wrong rate is off by a factor of 2.
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    const double music = static_cast<double>(sound::heardPosition()) / sound::rate();
    EXPECT_GT(music, wall * 0.75 - 0.05);
    EXPECT_LT(music, wall * 1.25 + 0.05);
    sound::close();
  }
}

TEST(SoundLayer, PlaysFromAStartInsideTheMusic) {
  useDummyAudio();
  const TestTone tone = makeTone(22050, 1, 2.0);
  const std::string path = writeTone(makeScratchDir("sound-start"), tone);
  ASSERT_TRUE(sound::open(44100)) << sound::lastError();
  sound::Music* music = sound::load(path.c_str());
  ASSERT_NE(music, nullptr) << sound::lastError();
  ASSERT_TRUE(sound::play(music, 1.5));
  // Positions count from the music's start: the first is the start's frame.
  const uint32_t first = sound::heardPosition();
  EXPECT_GE(first, 33075u);
  EXPECT_LT(first, 33075u + 22050u / 2);
  waitForPosition(33075u + 2205u, 10.0);
  EXPECT_EQ(sound::rate(), 22050);
  // Again from the start, as a restart does.
  ASSERT_TRUE(sound::play(music));
  EXPECT_LT(sound::heardPosition(), 22050u / 2);
  sound::close();
}

TEST(SoundLayer, PauseHoldsThePositionUntilPlayedAgain) {
  useDummyAudio();
  const TestTone tone = makeTone(22050, 1, 2.0);
  sound::Music* music = startMusic(writeTone(makeScratchDir("sound-pause"), tone));
  waitForPosition(22050u / 4, 10.0);
  ASSERT_TRUE(sound::pause()) << sound::lastError();
  const uint32_t held = sound::heardPosition();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(sound::heardPosition(), held) << "the position moved while paused";
  EXPECT_FALSE(sound::pause()) << "a second pause found something playing";
  // Played again from where it was held, it goes on from there (a start in
  // seconds lands on a whole frame, at most one before).
  ASSERT_TRUE(sound::play(music, static_cast<double>(held) / 22050.0));
  EXPECT_GE(sound::heardPosition() + 1, held);
  waitForPosition(held + 22050u / 10, 10.0);
  sound::close();
}

TEST(SoundLayer, PositionKeepsAdvancingAfterTheEnd) {
  useDummyAudio();
  const TestTone tone = makeTone(22050, 1, 0.3);
  startMusic(writeTone(makeScratchDir("sound-past-end"), tone));
  const unsigned int end = static_cast<unsigned int>(tone.frames());
  waitForPosition(end + 22050 / 10, 10.0);
  const unsigned int first = sound::heardPosition();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const unsigned int later = sound::heardPosition();
  // 0.3 s at 22050 frames per second, with room for a loaded machine.
  EXPECT_GT(later - first, 22050u * 15 / 100);
  EXPECT_EQ(sound::rate(), 22050);
  sound::close();
}

TEST(SoundLayer, DiskDriverWritesTheDecodedMusicAtTheSetVolume) {
  const std::string dir = makeScratchDir("sound-disk-volume");
  const std::string out = dir + "/out.raw";
  useDiskAudio(out);
  const TestTone tone = makeTone(44100, 2, 1.0);
  const std::string path = writeTone(dir, tone);
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(readWholeFile(path.c_str(), 1 << 24, bytes, error));
  const DecodedAudio music = decodeOrFail(bytes);

  ASSERT_TRUE(sound::open(44100)) << sound::lastError();
  EXPECT_TRUE(sound::setVolume(128));
  sound::Music* sample = sound::load(path.c_str());
  ASSERT_NE(sample, nullptr) << sound::lastError();
  ASSERT_TRUE(sound::play(sample));
  waitForPosition(static_cast<unsigned int>(music.frames()) + 4096, 10.0);
  sound::close();

  std::vector<float> scaled = music.samples;
  for (float& s : scaled) s *= 128.0f / 255.0f;
  const std::vector<float> written = readFloats(out);
  const long start = findStart(written, scaled, 256);
  ASSERT_GE(start, 0) << "the music is not in the device output";
  ASSERT_GE(written.size(), 2 * (start + music.frames()));
  // Every frame of the music at 128/255, then silence.
  EXPECT_TRUE(std::equal(scaled.begin(), scaled.end(), written.begin() + 2 * start));
  for (size_t i = 2 * (start + music.frames()); i < written.size(); ++i) ASSERT_EQ(written[i], 0.0f) << i;
}

TEST(SoundLayer, DiskDriverRampsToSilenceWhenTheVolumeDrops) {
  const std::string dir = makeScratchDir("sound-disk-ramp");
  const std::string out = dir + "/out.raw";
  useDiskAudio(out);
  const TestTone tone = makeTone(44100, 2, 2.0);
  const std::string path = writeTone(dir, tone);
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(readWholeFile(path.c_str(), 1 << 24, bytes, error));
  const DecodedAudio music = decodeOrFail(bytes);

  startMusic(path);
  waitForPosition(44100 / 2, 10.0);
  sound::setVolume(0);
  waitForPosition(44100, 10.0);
  sound::close();

  const std::vector<float> written = readFloats(out);
  const long start = findStart(written, music.samples, 256);
  ASSERT_GE(start, 0);
  const size_t frames = std::min(music.frames(), written.size() / 2 - start);
  // Exact music up to the drop; then a gain that only falls, by at most one
  // 1024th per frame, to exactly 0, and stays there.
  size_t k = 0;
  while (k < frames && written[2 * (start + k)] == music.samples[2 * k] &&
         written[2 * (start + k) + 1] == music.samples[2 * k + 1])
    ++k;
  EXPECT_GT(k, 44100u / 4) << "the music changed before the volume did";
  ASSERT_LT(k, frames) << "the volume change never reached the output";
  double gain = 1.0;
  size_t gainFrame = k;
  size_t silentFrom = 0;
  for (size_t i = k; i < frames; ++i) {
    const float* w = &written[2 * (start + i)];
    const float* m = &music.samples[2 * i];
    if (w[0] == 0.0f && w[1] == 0.0f) {
      if (!silentFrom) silentFrom = i;
      continue;
    }
    ASSERT_EQ(silentFrom, 0u) << "sound again after silence at frame " << i;
    if (std::fabs(m[0]) > 0.05f) {
      const double g = w[0] / m[0];
      EXPECT_LE(g, gain + 1e-4) << i;
      EXPECT_GE(g, gain - (i - gainFrame + 1) / 1024.0 - 1e-4) << "a step in the volume at frame " << i;
      gain = g;
      gainFrame = i;
    }
  }
  ASSERT_GT(silentFrom, k);
  EXPECT_LE(silentFrom - k, 1024u + 1);
}

TEST(SoundLayer, CloseRightAfterSilencingEndsOnTheRampNotMidSound) {
  const std::string dir = makeScratchDir("sound-disk-close-ramp");
  const std::string out = dir + "/out.raw";
  useDiskAudio(out);
  startMusic(writeTone(dir, makeTone(44100, 2, 2.0)));
  waitForPosition(44100 / 4, 10.0);
  sound::setVolume(0);  // the fade-out's last step, then at once:
  sound::close();
  const std::vector<float> written = readFloats(out);
  ASSERT_GT(written.size(), 2u * 44100 / 4);
  // The output ends silent, after a ramp rather than a jump.
  size_t last = written.size() / 2;
  while (last > 0 && written[2 * last - 2] == 0.0f && written[2 * last - 1] == 0.0f) --last;
  ASSERT_GT(last, 0u);
  EXPECT_LT(last, written.size() / 2) << "the output stops mid-sound";
  float peakBefore = 0, peakAtEnd = 0;
  for (size_t i = last - 1024; i < last - 768; ++i) peakBefore = std::max(peakBefore, std::fabs(written[2 * i]));
  for (size_t i = last - 64; i < last; ++i) peakAtEnd = std::max(peakAtEnd, std::fabs(written[2 * i]));
  EXPECT_LT(peakAtEnd, peakBefore * 0.1f);
}

TEST(SoundLayer, ResamplesToTheDeviceRateAndSpreadsMono) {
  const std::string dir = makeScratchDir("sound-disk-mono");
  const std::string out = dir + "/out.raw";
  useDiskAudio(out);
  const TestTone tone = makeTone(22050, 1, 0.5);
  startMusic(writeTone(dir, tone));
  waitForPosition(static_cast<unsigned int>(tone.frames()) + 4096, 10.0);
  sound::close();
  const std::vector<float> written = readFloats(out);
  // 440 Hz at 44.1 kHz on both channels: count rising zero crossings of the
  // whole output (the rest is silence).
  size_t crossings = 0;
  for (size_t i = 1; i < written.size() / 2; ++i) {
    ASSERT_EQ(written[2 * i], written[2 * i + 1]) << i;
    if (written[2 * (i - 1)] < 0.0f && written[2 * i] >= 0.0f) ++crossings;
  }
  EXPECT_NEAR(static_cast<double>(crossings), 440 * 0.5, 3);
}

TEST(SoundLayer, CloseEndsTheDeviceThreadAndCanStartAgain) {
  useDummyAudio();
  const std::string path = writeTone(makeScratchDir("sound-close"), makeTone(44100, 2, 0.5));
  const int before = threadCount();
  startMusic(path);
  waitForPosition(4410, 10.0);
  if (before >= 0) {
    EXPECT_GT(threadCount(), before);
  }
  sound::close();
  EXPECT_EQ(threadCount(), before);
  EXPECT_EQ(sound::heardPosition(), 0u);
  EXPECT_EQ(sound::rate(), 0);
  sound::close();  // a second close does nothing
  startMusic(path);
  EXPECT_EQ(sound::rate(), 44100);
  sound::close();
  EXPECT_EQ(threadCount(), before);
}

TEST(SoundLayer, NoDeviceFailsTheStart) {
  const std::string dir = makeScratchDir("sound-no-device");
  struct Case {
    const char* driver;
    std::string file;
  } cases[] = {{"no-such-driver", ""}, {"disk", dir + "/missing-dir/out.raw"}};
  for (const Case& c : cases) {
    setTestEnv("SDL_AUDIODRIVER", c.driver);
    setTestEnv("SDL_DISKAUDIOFILE", c.file.c_str());
    EXPECT_FALSE(sound::open(44100)) << c.driver;
    EXPECT_STRNE(sound::lastError(), "") << c.driver;
    EXPECT_EQ(sound::load("music.ogg"), nullptr);
    sound::close();
  }
}

TEST(SoundLayer, BadMusicFilesNameTheFileAndTheReason) {
  useDummyAudio();
  const std::string dir = makeScratchDir("sound-bad-file");
  const std::string corrupt = dir + "/corrupt.ogg";
  ASSERT_TRUE(writeBytes(corrupt, std::vector<uint8_t>(3000, 0x42)));
  const std::string missing = dir + "/missing.ogg";
  ASSERT_TRUE(sound::open(44100)) << sound::lastError();
  struct Case {
    std::string path;
    const char* reason;
  } cases[] = {{missing, "No such file or directory"}, {corrupt, "not an OGG Vorbis file"}, {dir, kFolderReason}};
  for (const Case& c : cases) {
    EXPECT_EQ(sound::load(c.path.c_str()), nullptr);
    EXPECT_EQ(std::string(sound::lastError()), c.path + ": " + c.reason);
  }
  EXPECT_FALSE(sound::play(nullptr));
  EXPECT_EQ(sound::heardPosition(), 0u);
  sound::close();
}

}  // namespace
