/*
 * Mixes one block of a voice into the output buffer, carrying read position and gain over to the
 * next call through the voice.
 */
#include "timing/music_mix.h"

bool mixBlock(MixVoice& voice, float targetGain, float* out, int frames, int outChannels) {
  // The whole block must be there: with 1000 frames decoded, readFrame 900 and a block of 256, it
  // waits rather than play the 100 that are ready.
  if (voice.more && frames > 0 && voice.readFrame + static_cast<uint64_t>(frames) > voice.frames) {
    for (size_t i = 0; i < static_cast<size_t>(frames) * static_cast<size_t>(outChannels); ++i) out[i] = 0.0f;
    return false;
  }
  const float start = voice.gain;
  // From gain 1 to 0 over 4 frames, the frames get 0.75, 0.5, 0.25 and 0.
  const float step = (targetGain - start) / static_cast<float>(frames > 0 ? frames : 1);
  for (int i = 0; i < frames; ++i) {
    const uint64_t frame = voice.readFrame + static_cast<uint64_t>(i);
    // The last frame lands exactly on the target; a constant gain stays exact.
    const float gain = i + 1 == frames ? targetGain : start + step * static_cast<float>(i + 1);
    float* dst = out + static_cast<size_t>(i) * static_cast<size_t>(outChannels);
    if (frame >= voice.frames || !voice.samples) {
      for (int ch = 0; ch < outChannels; ++ch) dst[ch] = 0.0f;
      continue;
    }
    const float* src = voice.samples + frame * static_cast<uint64_t>(voice.channels);
    for (int ch = 0; ch < outChannels; ++ch) {
      const int from = voice.channels == 1 ? 0 : ch;
      dst[ch] = from < voice.channels ? src[from] * gain : 0.0f;
    }
  }
  voice.readFrame += static_cast<uint64_t>(frames > 0 ? frames : 0);
  voice.gain = targetGain;
  return true;
}
