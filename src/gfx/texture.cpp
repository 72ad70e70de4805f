#include "gfx/texture.h"

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "gfx/draw.h"
#include "gfx/gl_api.h"
#include "gfx/jpeg_decoder.h"
#include "gfx/shader_backend.h"
#include "gfx/texture_pixels.h"

static_assert(std::is_same_v<GLuint, uint32_t>, "texture names are passed as uint32_t");

namespace {

// Makes a new texture name, binds it and sets linear filters without
// mipmaps; wrap modes stay at GL's defaults.
GLuint makeBoundTexture() {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  if (gfx::activeRenderer() == gfx::Renderer::Shader) gfx::shaderTextureBound(name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return name;
}

// Defines level 0 from tightly packed rows, RGB or RGBA. The unpack state is
// set for tight packing and restored afterwards, so rows whose length is not
// a multiple of four bytes are read where they are and never past the
// buffer's end.
void uploadLevel0(bool withAlpha, int32_t width, int32_t height, const uint8_t* pixels) {
  const GLenum format = withAlpha ? GL_RGBA : GL_RGB;
#if !defined(__EMSCRIPTEN__)
  if (gfx::activeRenderer() == gfx::Renderer::Classic) {
    // The fixed-function context's own calls, kept as the classic path has
    // always sent them: component counts as the internal format.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
    glTexImage2D(GL_TEXTURE_2D, 0, withAlpha ? 4 : 3, width, height, 0, format, GL_UNSIGNED_BYTE,
                 pixels);
    glPopClientAttrib();
    return;
  }
#endif
  // Core and ES contexts have no client attribute stack and no component
  // counts as formats: sized formats (valid on both) and the unpack state
  // saved by hand.
  const GLenum names[] = {GL_UNPACK_ALIGNMENT, GL_UNPACK_ROW_LENGTH, GL_UNPACK_SKIP_ROWS,
                          GL_UNPACK_SKIP_PIXELS};
  const GLint tight[] = {1, 0, 0, 0};
  GLint saved[4] = {};
  for (int i = 0; i < 4; ++i) {
    glGetIntegerv(names[i], &saved[i]);
    glPixelStorei(names[i], tight[i]);
  }
  glTexImage2D(GL_TEXTURE_2D, 0, withAlpha ? GL_RGBA8 : GL_RGB8, width, height, 0, format,
               GL_UNSIGNED_BYTE, pixels);
  for (int i = 0; i < 4; ++i) glPixelStorei(names[i], saved[i]);
}

bool decodeFile(const char* path, RgbImage& image, std::string& error) {
  std::string reason;
  if (decodeJpegFile(path, image, reason)) return true;
  error = textureLoadError(path, reason);
  return false;
}

}  // namespace

uint32_t makeEmptyTexture(int32_t width, int32_t height) {
  const GLuint name = makeBoundTexture();
  const size_t bytes =
      width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) * 3 : 0;
  const std::vector<uint8_t> black(bytes, 0);
  uploadLevel0(false, width, height, black.data());
  return name;
}

bool makeJpegPairTexture(const char* colourPath, const char* alphaPath, uint32_t& name,
                         std::string& error) {
  // One file as both pictures (the show's every texture) is decoded once.
  const bool onePicture = std::strcmp(colourPath, alphaPath) == 0;
  RgbImage colour, alpha;
  if (!decodeFile(colourPath, colour, error) || (!onePicture && !decodeFile(alphaPath, alpha, error)))
    return false;
  RgbaImage rgba;
  if (!pairColourAlpha(colour, onePicture ? colour : alpha, colourPath, alphaPath, rgba, error)) return false;
  colour = RgbImage{};
  alpha = RgbImage{};

  name = makeBoundTexture();
  uploadLevel0(true, rgba.width, rgba.height, rgba.texels.data());
  return true;
}
