// The classic renderer in the web build: WebGL 2 has no fixed-function
// pipeline to forward to, so it refuses to start and the shader renderer
// draws (defaultRenderer). Its other entries are the shader backend's, so
// that the table is whole; nothing calls them without a started backend.
#include "gfx/backend.h"

namespace gfx {

namespace {

bool refuse(std::string& error) {
  error = "the classic renderer needs desktop OpenGL's fixed-function pipeline, which WebGL 2 lacks";
  return false;
}

}  // namespace

const Backend& classicBackend() {
  static const Backend table = [] {
    Backend backend = shaderBackend();
    backend.start = refuse;
    return backend;
  }();
  return table;
}

}  // namespace gfx
