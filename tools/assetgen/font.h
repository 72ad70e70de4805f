#pragma once
// Text for the textures, rasterised by FreeType from DejaVu Sans Bold (Debian
// package fonts-dejavu-core).
#include <memory>
#include <string>
#include <vector>

#include "assetgen/raster.h"

namespace assetgen {

// The font file the generator uses, looked up in the usual font folders
// (Debian, other Linux layouts, /usr/local, the user's folders). Empty when
// none holds it.
std::string findDefaultFont();

// The font's file name and the package that ships it, for error messages.
extern const char* const kDefaultFontFile;
extern const char* const kDefaultFontPackage;

struct FontFace;  // FreeType library + face, owned

struct Font {
  std::shared_ptr<FontFace> face;
};

// Opens a font file. Returns false and fills `error` (naming the file) when
// FreeType cannot read it.
bool openFont(const std::string& path, Font& font, std::string& error);

struct TextStyle {
  double pixelSize = 64;  // the em size in pixels
  double xScale = 1.0;    // horizontal squeeze (< 1) or stretch (> 1)
  double tracking = 0.0;  // extra space between letters, in pixels
};

// Renders one line of text. The mask's origin is set so that drawing it at
// (x, y) puts the start of the baseline at (x, y).
Mask renderText(const Font& font, const std::string& text, const TextStyle& style);

// The height of a capital letter in pixels at the given em size.
double capHeight(const Font& font, double pixelSize);

// A style whose capitals are `capPixels` tall and whose line is at most
// `maxWidth` wide: the letters are squeezed horizontally when the line would
// be wider, and never stretched beyond `maxXScale` (1 = natural shape).
TextStyle fitText(const Font& font, const std::string& text, double capPixels, double maxWidth,
                  double maxXScale = 1.0, double tracking = 0.0);

// Ink extent of a rendered mask relative to its drawing point.
struct TextBox {
  int left = 0, top = 0, right = 0, bottom = 0;
};
TextBox inkBox(const Mask& mask);

// Renders text along a circle of `radius` pixels around the mask's origin,
// reading clockwise with the letters' tops pointing outward; the text starts
// at `startAngle` radians (0 = top, growing clockwise) and each letter
// advances the angle by its width over the radius.
Mask renderTextOnCircle(const Font& font, const std::string& text, double pixelSize, double radius,
                        double startAngle);

// The length of a line of text in pixels (unhinted advances).
double textAdvance(const Font& font, const std::string& text, double pixelSize);

}  // namespace assetgen
