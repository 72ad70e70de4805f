// libFuzzer target: the 3DS reader alone (chunk walk and records, no
// post-processing). Any bytes must be read or refused cleanly, never crash,
// hang, leak or allocate without bound. Small inputs and no baking or
// normals keep it fast, so that long runs reach many millions of inputs.
#include <cstddef>
#include <cstdint>

#include "model3ds/chunk_reader.h"
#include "model3ds/model3ds.h"
#include "model3ds/parse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Model3ds::loadFromMemory refuses empty input before it reads anything.
  if (size == 0 || size > Model3ds::kMaxInputSize) return 0;
  ChunkReader reader(data, static_cast<uint32_t>(size));
  Model3ds model;
  ModelParse parse(reader, model, model.diagnostics, "fuzz");
  readModelRecords(parse);
  return 0;
}
