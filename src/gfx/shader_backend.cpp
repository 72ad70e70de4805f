// The shader backend: placeholder until the batched GL 3.3 / GLES 3 path lands.
#include "gfx/backend.h"

namespace gfx {

const Backend& shaderBackend() {
  static Backend backend = [] {
    Backend b = classicBackend();
    b.start = [](std::string& error) {
      error = "the shader renderer is not available in this build";
      return false;
    };
    return b;
  }();
  return backend;
}

}  // namespace gfx
