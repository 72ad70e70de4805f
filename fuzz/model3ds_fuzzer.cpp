// libFuzzer target: any bytes given to the 3DS loader must load or be refused
// cleanly, never crash, hang, leak or allocate without bound.
#include <cstddef>
#include <cstdint>

#include "model3ds/model3ds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Model3ds model;
  model.loadFromMemory(data, size, "fuzz");
  return 0;
}
