#pragma once
// The mixing step of the sound layer, free of any device so that it can be
// tested on plain buffers: one voice of decoded music at the device's rate,
// played once from its start, with a volume that ramps across each block.
#include <cstddef>
#include <cstdint>

struct MixVoice {
  const float* samples = nullptr;  // interleaved music at the device's rate
  size_t frames = 0;               // frames in `samples`
  int channels = 0;                // 1 or 2
  uint64_t readFrame = 0;          // next frame to play; keeps counting past the end
  float gain = 1.0f;               // gain reached at the end of the previous block
  bool more = false;               // music after `frames` is still being decoded
};

// Writes `frames` frames of `outChannels` channels to `out`: the voice's next
// frames (mono is copied to every output channel; past the end, silence),
// each multiplied by a gain that moves in a straight line from the voice's
// gain to `targetGain` over the block and reaches it on the last frame, so a
// volume change never steps within a block. The voice's read position
// advances by `frames` whether or not music is left, and true is returned.
// Except when the block needs frames that are still being decoded (`more`):
// then the block is silence, the voice waits where it is (read position and
// gain unchanged) and false is returned, so that the music goes on from the
// same frame once it is there.
bool mixBlock(MixVoice& voice, float targetGain, float* out, int frames, int outChannels);
