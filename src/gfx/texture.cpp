#include "gfx/texture.h"

#include <GL/gl.h>

#include <string>
#include <type_traits>
#include <vector>

#include "gfx/jpeg_decoder.h"
#include "gfx/texture_pixels.h"

static_assert(std::is_same_v<GLuint, uint32_t>, "texture names are passed as uint32_t");

namespace {

// Makes a new texture name, binds it and sets linear filters without
// mipmaps; wrap modes stay at GL's defaults.
GLuint makeBoundTexture() {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return name;
}

// Defines level 0 from tightly packed rows. The unpack state is set for tight
// packing and restored afterwards, so rows whose length is not a multiple of
// four bytes are read where they are and never past the buffer's end.
void uploadLevel0(GLint components, GLenum format, int32_t width, int32_t height,
                  const uint8_t* pixels) {
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_SWAP_BYTES, GL_FALSE);
  glTexImage2D(GL_TEXTURE_2D, 0, components, width, height, 0, format, GL_UNSIGNED_BYTE,
               pixels);
  glPopClientAttrib();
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
  uploadLevel0(3, GL_RGB, width, height, black.data());
  return name;
}

bool makeJpegPairTexture(const char* colourPath, const char* alphaPath, uint32_t& name,
                         std::string& error) {
  RgbImage colour, alpha;
  if (!decodeFile(colourPath, colour, error) || !decodeFile(alphaPath, alpha, error)) return false;
  RgbaImage rgba;
  if (!pairColourAlpha(colour, alpha, colourPath, alphaPath, rgba, error)) return false;
  colour = RgbImage{};
  alpha = RgbImage{};

  name = makeBoundTexture();
  uploadLevel0(4, GL_RGBA, rgba.width, rgba.height, rgba.texels.data());
  return true;
}
