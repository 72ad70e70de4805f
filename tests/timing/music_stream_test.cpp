// Music decoded in steps beside the show: the same samples and damage as the
// whole decode, the page check that decides which files may be decoded so,
// and the sound layer playing such music before its decoding has finished.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "platform/audio.h"
#include "timing/music_decode.h"
#include "timing/music_stream.h"
#include "timing/sound.h"
#include "../support/test_env.h"
#include "vorbis_writer.h"

namespace {

constexpr int kDeviceRate = 44100;

// Noise: many pages of audio, so that damage lands inside the audio.
TestTone noise(int rate, int channels, double seconds) {
  TestTone tone;
  tone.rate = rate;
  tone.channels = channels;
  tone.samples.resize(static_cast<size_t>(rate * seconds) * static_cast<size_t>(channels));
  uint32_t x = 7;
  for (float& v : tone.samples) v = static_cast<float>((x = x * 1664525u + 1013904223u) >> 8) / 16777216.0f - 0.5f;
  return tone;
}

std::vector<uint8_t> cutInHalf(std::vector<uint8_t> bytes) {
  bytes.resize(bytes.size() / 2);
  return bytes;
}

std::vector<uint8_t> scribbled(std::vector<uint8_t> bytes) {
  for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 200; ++i) bytes[i] ^= 0x5a;
  return bytes;
}

struct StreamCase {
  const char* name;
  std::vector<uint8_t> bytes;
};

std::vector<StreamCase> streamCases() {
  const std::vector<uint8_t> stereo = encodeVorbis(noise(44100, 2, 6.0));
  const std::vector<uint8_t> mono = encodeVorbis(noise(22050, 1, 7.0));  // converted to 44.1 kHz
  return {{"stereo at the device's rate", stereo},
          {"mono at 22.05 kHz", mono},
          {"cut in half", cutInHalf(stereo)},
          {"cut in half, converted", cutInHalf(mono)},
          {"a stretch scribbled over", scribbled(stereo)},
          {"a stretch scribbled over, converted", scribbled(mono)}};
}

// Stepped to the end in small steps, the stream gives sample for sample the
// whole decode's music at the device's rate, and the same damage.
TEST(MusicStream, StepsGiveTheWholeDecodeSampleForSample) {
  const std::string dir = makeScratchDir("music-stream-steps");
  for (const StreamCase& c : streamCases()) {
    SCOPED_TRACE(c.name);
    ASSERT_GT(c.bytes.size(), 10000u);
    DecodedAudio whole;
    std::string error;
    ASSERT_TRUE(decodeVorbis(c.bytes.data(), c.bytes.size(), whole, error)) << error;
    std::vector<float> want = whole.samples;
    if (whole.rate != kDeviceRate) {
      ASSERT_TRUE(platform::resampleAudio(whole.samples.data(), whole.frames(), whole.channels, whole.rate,
                                          kDeviceRate, want, error))
          << error;
    }

    const std::string path = dir + "/music.ogg";
    ASSERT_TRUE(writeBytes(path, c.bytes));
    for (const size_t step : {size_t(777), size_t(100000)}) {
      MusicStream stream;
      ASSERT_TRUE(startMusicStream(path.c_str(), kDeviceRate, stream, error)) << error;
      std::vector<float> got;
      for (int guard = 0; !stream.finished && guard < 100000; ++guard)
        ASSERT_TRUE(stepMusicStream(stream, step, got, error)) << error;
      ASSERT_TRUE(stream.finished);
      EXPECT_EQ(got.size(), want.size()) << "step " << step;
      EXPECT_TRUE(got == want) << "step " << step;
      EXPECT_EQ(describeDamage(stream.reader.audio), describeDamage(whole)) << "step " << step;
    }
  }
}

// Only files whose pages are whole, checked and in order, of one stream to
// its end mark, are decoded beside the show; the granule position says how
// long they claim to be.
TEST(MusicStream, PageCheckPassesOnlyIntactSingleStreams) {
  const TestTone tone = makeTone(44100, 2, 1.5);
  const std::vector<uint8_t> intact = encodeVorbis(tone);
  std::vector<uint8_t> chained = intact;
  chained.insert(chained.end(), intact.begin(), intact.end());
  std::vector<uint8_t> oneBitFlipped = intact;
  oneBitFlipped[oneBitFlipped.size() - 100] ^= 1;
  std::vector<uint8_t> junkAfter = intact;
  junkAfter.push_back(0);
  const std::vector<uint8_t> empty;
  struct Case {
    const char* name;
    const std::vector<uint8_t>& bytes;
    bool intact;
  } cases[] = {{"intact", intact, true},
               {"cut short", cutInHalf(intact), false},
               {"a bit flipped (checksum)", oneBitFlipped, false},
               {"two streams chained", chained, false},
               {"a byte after the end mark", junkAfter, false},
               {"empty", empty, false}};
  for (const Case& c : cases) {
    uint64_t granule = 0;
    EXPECT_EQ(oggPagesIntact(c.bytes.data(), c.bytes.size(), granule), c.intact) << c.name;
    if (c.intact) {
      EXPECT_EQ(granule, tone.frames()) << c.name;
    }
  }
}

// ------------------------------------------------- the layer playing it

std::vector<float> readFloats(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::vector<float> floats(bytes.size() / sizeof(float));
  std::memcpy(floats.data(), bytes.data(), floats.size() * sizeof(float));
  return floats;
}

// Music long enough to be decoded beside the show is played from well past
// what load decoded, at once, as a late start does: the first position
// reported is the start's, the device plays exactly the music from there
// (silence while it waits for the decoder, never anything else), and the
// damage of a file decoded whole is known as soon as load returns.
TEST(MusicStream, LayerPlaysFromAheadOfTheDecoderAndKnowsDamageAtOnce) {
  const std::string dir = makeScratchDir("music-stream-layer");
  const std::string out = dir + "/out.raw";
  setTestEnv("SDL_AUDIODRIVER", "disk");
  setTestEnv("SDL_DISKAUDIOFILE", out.c_str());
  const std::vector<uint8_t> bytes = encodeVorbis(noise(44100, 2, 20.0));
  const std::string path = dir + "/long.ogg";
  ASSERT_TRUE(writeBytes(path, bytes));
  DecodedAudio whole;
  std::string error;
  ASSERT_TRUE(decodeVorbis(bytes.data(), bytes.size(), whole, error)) << error;

  ASSERT_TRUE(sound::open(kDeviceRate)) << sound::lastError();
  sound::Music* music = sound::load(path.c_str());
  ASSERT_NE(music, nullptr) << sound::lastError();
  constexpr double kStart = 15.0;
  ASSERT_TRUE(sound::play(music, kStart));
  const uint32_t startFrame = static_cast<uint32_t>(kStart * kDeviceRate);
  EXPECT_GE(sound::heardPosition(), startFrame);
  EXPECT_EQ(sound::rate(), kDeviceRate);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (sound::heardPosition() < startFrame + kDeviceRate / 2 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_GE(sound::heardPosition(), startFrame + kDeviceRate / 2);
  EXPECT_STREQ(sound::damage(music), "") << "intact music";

  // A damaged file is decoded whole by load: its damage is there at once.
  const std::string damagedPath = dir + "/cut.ogg";
  ASSERT_TRUE(writeBytes(damagedPath, cutInHalf(bytes)));
  sound::Music* damaged = sound::load(damagedPath.c_str());
  ASSERT_NE(damaged, nullptr) << sound::lastError();
  EXPECT_NE(std::string(sound::damage(damaged)).find("ends early"), std::string::npos) << sound::damage(damaged);
  sound::close();

  // Silence (waiting, or before playing), then the music from the start frame.
  const std::vector<float> written = readFloats(out);
  size_t first = 0;
  while (first < written.size() && written[first] == 0.0f) ++first;
  first -= first % 2;
  const size_t frames = kDeviceRate / 4;
  ASSERT_GE(written.size(), first + 2 * frames);
  const auto music15 = whole.samples.begin() + 2 * static_cast<long>(startFrame);
  EXPECT_TRUE(std::equal(music15, music15 + 2 * static_cast<long>(frames), written.begin() + static_cast<long>(first)));
}

}  // namespace
