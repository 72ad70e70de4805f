#pragma once
// GL textures from nothing (black) and from a colour and an alpha JPEG. Both
// functions generate a new GL name, leave it bound to GL_TEXTURE_2D with
// linear min and mag filters, no mipmaps and default wrap modes, and set no
// other GL state. They need a current GL context.
#include <cstdint>
#include <string>

// A width x height RGB texture, every texel black. Returns its GL name.
uint32_t makeEmptyTexture(int32_t width, int32_t height);

// An RGBA texture: R, G, B from colourPath, A from the green sample of
// alphaPath (the same path for both is the usual case: the file is then
// read and decoded once), the picture's bottom
// row at texture row 0, uploaded at its own size. Takes 8-bit Huffman-coded
// JPEGs (baseline, extended, progressive), sides 1 .. 8192, three YCbCr
// components or one greyscale component (read as R = G = B); both files must
// have the same size.
// On success stores the new GL name in `name` and returns true. On any
// failure it returns false, makes no GL name, leaves `name` as it was and
// sets `error` to one line naming the file(s) and the reason.
bool makeJpegPairTexture(const char* colourPath, const char* alphaPath, uint32_t& name,
                         std::string& error);
