// libFuzzer target: the 3DS reader alone (chunk walk and records, no
// post-processing). Any bytes must be read or refused cleanly, never crash,
// hang, leak or allocate without bound. Small inputs and no baking or
// normals keep it fast, so that long runs reach many millions of inputs.
#include <cstddef>
#include <cstdint>

#include "model3ds/model3ds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Model3ds model;
  model.postProcessing = false;
  model.loadFromMemory(data, size, "fuzz");
  return 0;
}
