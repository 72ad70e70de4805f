#pragma once
// The desktop icon: the show's title card (textures/a1.jpg) scaled down to a
// square PNG, for the hicolor icon theme.
#include <string>

#include "assetgen/font.h"
#include "assetgen/raster.h"

namespace assetgen {

// The title card resampled to size × size pixels (each output pixel the mean
// of the source area it covers). size is 16 … 512.
Canvas paintIcon(const Font& font, int size);

// Writes paintIcon(font, size) to `path` as an 8-bit RGB PNG; the same font
// and size always give the same bytes. Returns false with `error` naming the
// file and the reason.
bool writeIcon(const Font& font, int size, const std::string& path, std::string& error);

}  // namespace assetgen
