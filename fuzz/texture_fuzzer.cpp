// libFuzzer target: any bytes given as a texture file must decode into an
// RGBA texture or be refused cleanly, never crash, hang, leak or allocate
// more than the bytes can justify. Runs the texture loader's own steps on
// memory: the guarded JPEG decode with every check it makes, then the
// colour/alpha pairing (alpha from green).
#include <cstddef>
#include <cstdint>
#include <string>

#include "gfx/input_stream.h"
#include "gfx/texture_pixels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The show names one file as both colour and alpha. The loader decodes it
  // twice, and the decode is deterministic, so one decode paired with itself
  // is the same work without its repetition.
  MemoryInputStream stream(data, size);
  RgbImage picture;
  std::string error;
  if (!decodeTexturePicture(stream, "fuzz.jpg", picture, error)) return 0;
  RgbaImage texture;
  pairColourAlpha(picture, picture, "fuzz.jpg", "fuzz.jpg", texture, error);
  return 0;
}
