// libFuzzer target: any bytes given as the music file must decode or be
// refused cleanly, never crash, hang, leak or allocate more than the bytes
// can justify. Runs the sound layer's own steps on memory: the page check
// that picks music to decode while it plays, the decode through vorbisfile's
// memory callbacks with its rate, channel and length checks and the fold to
// stereo, then the length check for the device's rate.
#include <cstddef>
#include <cstdint>
#include <string>

#include "timing/music_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr int kDeviceRate = 44100;  // the rate the show opens its device at
  uint64_t declaredFrames = 0;
  oggPagesIntact(data, size, declaredFrames);
  DecodedAudio audio;
  std::string error;
  if (!decodeVorbis(data, size, audio, error)) return 0;
  fitsDeviceRate(audio, kDeviceRate, error);
  return 0;
}
