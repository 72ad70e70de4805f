// libFuzzer target: any bytes given to the 3DS loader must load or be refused
// cleanly, never crash, hang, leak or allocate without bound; a model that
// loads is written as glTF in memory, both forms, with an image reader that
// hands every texture the same small PNG, so that nothing the loader returns
// can make the writer crash.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model3ds/gltf.h"
#include "model3ds/model3ds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Model3ds model;
  if (!model.loadFromMemory(data, size, "fuzz")) return 0;
  GltfOptions options;
  options.readImage = [](const std::string&, std::vector<uint8_t>& bytes) {
    bytes = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return true;
  };
  writeGltf(model, "fuzz", options);
  options.binary = false;
  writeGltf(model, "fuzz", options);
  return 0;
}
