#pragma once
// Reading the current context's GL_VERSION string, written once for every
// part of src/gfx that decides by it. Internal to src/gfx.
#include <cstdio>
#include <string>

namespace gfx {

struct GlVersion {
  bool es = false;  // OpenGL ES (also WebGL 2: "OpenGL ES 3.0 (WebGL 2.0 ...)")
  int major = 0;
  int minor = 0;
};

// Parses "4.5 (Compatibility Profile) Mesa ..." or "OpenGL ES 3.0 ...".
// False when no "major.minor" can be read.
inline bool parseGlVersion(const std::string& text, GlVersion& version) {
  const std::string esPrefix = "OpenGL ES ";
  const size_t esAt = text.find(esPrefix);
  version = GlVersion{};
  version.es = esAt != std::string::npos;
  const char* numbers = text.c_str() + (version.es ? esAt + esPrefix.size() : 0);
  return std::sscanf(numbers, "%d.%d", &version.major, &version.minor) == 2;
}

}  // namespace gfx
