// Compares what SDL's disk audio driver wrote during a whole show with the
// decoded music: the music sample for sample from its start until the fade,
// silence before it, and a fall to near silence over the fade.
//   compare_music_output MUSIC.ogg WRITTEN.raw
// WRITTEN.raw: 32-bit float stereo frames at 44.1 kHz. Prints the figures;
// exits 1 with a reason when the output is not the music.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "timing/music_decode.h"

namespace {

int fail(const std::string& why) {
  std::fprintf(stderr, "FAIL: %s\n", why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: compare_music_output MUSIC.ogg WRITTEN.raw");
  std::vector<uint8_t> bytes;
  std::string error;
  if (!readWholeFile(argv[1], size_t(1) << 28, bytes, error)) return fail(std::string(argv[1]) + ": " + error);
  DecodedAudio music;
  if (!decodeVorbis(bytes.data(), bytes.size(), music, error)) return fail(std::string(argv[1]) + ": " + error);
  if (music.rate != 44100 || music.channels != 2)
    return fail("the comparison needs stereo music at 44.1 kHz");
  if (!readWholeFile(argv[2], size_t(1) << 30, bytes, error)) return fail(std::string(argv[2]) + ": " + error);
  std::vector<float> written(bytes.size() / sizeof(float));
  std::memcpy(written.data(), bytes.data(), written.size() * sizeof(float));
  const size_t writtenFrames = written.size() / 2, musicFrames = music.frames();
  const float* m = music.samples.data();
  const float* w = written.data();

  // The start by search: where the music's first 1024 frames after its first
  // non-zero frame appear in the output.
  size_t first = 0;
  while (first < musicFrames && m[2 * first] == 0.0f && m[2 * first + 1] == 0.0f) ++first;
  if (first + 1024 > musicFrames) return fail("the music is silent");
  long start = -1;
  for (size_t k = 0; k + 1024 <= writtenFrames && start < 0; ++k)
    if (std::memcmp(w + 2 * k, m + 2 * first, 1024 * 2 * sizeof(float)) == 0)
      start = static_cast<long>(k) - static_cast<long>(first);
  if (start < 0) return fail("the music's opening is not in the output");
  for (long i = 0; i < 2 * start; ++i)
    if (w[i] != 0.0f) return fail("sound before the music started");

  const size_t played = writtenFrames - static_cast<size_t>(start);
  size_t same = 0;
  while (same < played && same < musicFrames && w[2 * (start + same)] == m[2 * same] &&
         w[2 * (start + same) + 1] == m[2 * same + 1])
    ++same;
  std::printf("music %.3f s; output %.3f s, music from frame %ld (%.3f s in); equal for %.3f s of music\n",
              musicFrames / 44100.0, writtenFrames / 44100.0, start, start / 44100.0, same / 44100.0);
  if (same == played) return fail("the output never faded");

  // After the first changed frame: a gain that only falls, ending near 0.
  double gain = 1.0, lastGain = 1.0;
  for (size_t i = same; i < played && i < musicFrames; ++i) {
    const float* wi = w + 2 * (start + i);
    const float* mi = m + 2 * i;
    for (int ch = 0; ch < 2; ++ch) {
      if (std::fabs(mi[ch]) < 0.02f) continue;
      const double g = wi[ch] / mi[ch];
      if (g > gain + 1e-3) return fail("the volume rose during the fade at " + std::to_string(i / 44100.0) + " s");
      if (g < -1e-6) return fail("the output is not the music during the fade");
      gain = g;
    }
    lastGain = gain;
  }
  for (size_t i = musicFrames; i < played; ++i)
    if (w[2 * (start + i)] != 0.0f || w[2 * (start + i) + 1] != 0.0f) return fail("sound after the music's end");
  const double fadeSeconds = (played - same) / 44100.0;
  std::printf("fade over %.3f s of output to a gain of %.4f (%.1f dB)\n", fadeSeconds, lastGain,
              lastGain > 0 ? 20.0 * std::log10(lastGain) : -INFINITY);
  if (lastGain > 0.03) return fail("the fade did not fall to silence");
  return 0;
}
