/*
 * Finds and opens a font through FreeType and turns strings into coverage masks, along a straight
 * line or round a circle. Text is decoded from UTF-8 and walked glyph by glyph with kerning; each
 * glyph is rendered at a whole-pixel position plus a fractional shift, and the bitmaps are merged
 * into one mask. The face is shared state whose size and transform persist between calls, so each
 * function that loads glyphs sets both first. Those functions need a Font that openFont has
 * filled.
 */
#include "assetgen/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace assetgen {

const char* const kDefaultFontFile = "DejaVuSans-Bold.ttf";
const char* const kDefaultFontPackage = "fonts-dejavu-core";

struct FontFace {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // The face goes before the library, since closing the library also frees its faces. The null
  // checks let openFont drop a partly built object on failure.
  ~FontFace() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

namespace fs = std::filesystem;

namespace {

// Searches a folder tree for a file name, without following links out of it
// and without failing on unreadable folders. Entries are visited in sorted
// order so the choice does not depend on the file system's listing order.
std::string searchTree(const fs::path& root, const std::string& name, int depth) {
  std::error_code ec;
  // Depth counts the levels still allowed below root: 4 searches root and folders down to four
  // levels under it, and -1 ends the recursion. A missing root gives an empty result too.
  if (depth < 0 || !fs::is_directory(root, ec)) return {};
  const fs::path direct = root / name;
  if (fs::is_regular_file(direct, ec)) return direct.string();
  std::vector<fs::path> folders;
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_directory(ec) && !it->is_symlink(ec)) folders.push_back(it->path());
  }
  std::sort(folders.begin(), folders.end());
  for (const fs::path& folder : folders) {
    std::string found = searchTree(folder, name, depth - 1);
    if (!found.empty()) return found;
  }
  return {};
}

// Decodes UTF-8 into code points; a malformed byte becomes U+FFFD.
std::vector<unsigned> decodeUtf8(const std::string& text) {
  std::vector<unsigned> out;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that cannot
    // start a character.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // Also catches a sequence cut short by the end of the text, so the loop below stays within the
    // string.
    if (extra < 0 || extra > static_cast<int>(text.size() - i - 1)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Keeps the payload bits of the lead byte. For C3 A9, extra is 1 and the mask 0x1F, leaving 3;
    // shifting by 6 and adding 0x29 gives U+00E9.
    unsigned cp = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const unsigned char cc = static_cast<unsigned char>(text[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    // After a bad sequence only its first byte is skipped, so C3 41 yields U+FFFD and then still
    // the letter A.
    i += ok ? extra + 1 : 1;
  }
  return out;
}

struct PlacedGlyph {
  int left = 0, top = 0, width = 0, height = 0;  // in mask coordinates relative to the drawing point
  std::vector<float> coverage;
};

// Renders the currently loaded glyph slot with its origin at integer (ix, iy).
PlacedGlyph takeBitmap(FT_GlyphSlot slot, int ix, int iy) {
  PlacedGlyph g;
  // A failed render returns an empty glyph, which compose ignores.
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
  const FT_Bitmap& bm = slot->bitmap;
  g.left = ix + slot->bitmap_left;
  // FreeType measures bitmap_top upward from the baseline while mask rows grow downward: a top of
  // 10 at iy 0 becomes row -10.
  g.top = iy - slot->bitmap_top;
  g.width = static_cast<int>(bm.width);
  g.height = static_cast<int>(bm.rows);
  g.coverage.resize(static_cast<std::size_t>(g.width) * g.height);
  for (int y = 0; y < g.height; ++y) {
    // Rows lie pitch bytes apart, which can differ from the width.
    const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
    for (int x = 0; x < g.width; ++x) {
      g.coverage[static_cast<std::size_t>(y) * g.width + x] = row[x] / 255.0f;
    }
  }
  return g;
}

// Takes the union of the glyph boxes first, then adds each glyph into a mask of that size. The
// origin keeps the box's offset from the drawing point, often negative at the top because letters
// rise above the baseline.
Mask compose(const std::vector<PlacedGlyph>& glyphs) {
  Mask mask;
  if (glyphs.empty()) return mask;
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  for (const PlacedGlyph& g : glyphs) {
    // Blank glyphs such as a space have no ink and must not stretch the box; if all are blank, the
    // empty mask is returned below.
    if (g.width == 0 || g.height == 0) continue;
    left = std::min(left, g.left);
    top = std::min(top, g.top);
    right = std::max(right, g.left + g.width);
    bottom = std::max(bottom, g.top + g.height);
  }
  if (left == INT_MAX) return mask;
  mask.width = right - left;
  mask.height = bottom - top;
  mask.originX = left;
  mask.originY = top;
  mask.coverage.assign(static_cast<std::size_t>(mask.width) * mask.height, 0.0f);
  for (const PlacedGlyph& g : glyphs) {
    for (int y = 0; y < g.height; ++y) {
      for (int x = 0; x < g.width; ++x) {
        float& c = mask.coverage[static_cast<std::size_t>(g.top - top + y) * mask.width + (g.left - left + x)];
        // Neighbouring glyphs may overlap, so coverage adds up and is capped: 0.7 and 0.6 give 1.
        c = std::min(1.0f, c + g.coverage[static_cast<std::size_t>(y) * g.width + x]);
      }
    }
  }
  return mask;
}

void setSize(FT_Face face, double pixelSize) {
  // FreeType takes sizes in 64ths of a point, and at 72 dpi a point is one pixel: 20.5 pixels are
  // passed as 1312.
  FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(pixelSize * 64.0)), 72, 72);
}

// Loads a glyph without hinting (the shapes are scaled and rotated freely).
bool loadGlyph(FT_Face face, FT_UInt index) {
  return FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0;
}

// Calls visit(index, kern) for each character of text, in order: its glyph
// index and the kerning, in unscaled pixels at the face's size, between it
// and the character before (0 for the first, or where the font has none).
template <typename Visit>
void forEachGlyph(FT_Face face, const std::string& text, Visit visit) {
  FT_UInt previous = 0;
  for (unsigned cp : decodeUtf8(text)) {
    const FT_UInt index = FT_Get_Char_Index(face, cp);
    double kern = 0.0;
    // Index 0 is the font's missing glyph, so no kerning is applied on either side of it, though
    // it is still visited.
    if (previous && index && FT_HAS_KERNING(face)) {
      FT_Vector k;
      if (FT_Get_Kerning(face, previous, index, FT_KERNING_UNFITTED, &k) == 0) kern = k.x / 64.0;
    }
    previous = index;
    visit(index, kern);
  }
}

}  // namespace

std::string findDefaultFont() {
  // The order is the priority: the first root that holds the file wins, so system folders come
  // before the user's.
  std::vector<fs::path> roots = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF",
                                 "/usr/share/fonts/dejavu", "/usr/share/fonts", "/usr/local/share/fonts"};
  if (const char* dataHome = std::getenv("XDG_DATA_HOME")) roots.push_back(fs::path(dataHome) / "fonts");
  if (const char* home = std::getenv("HOME")) {
    roots.push_back(fs::path(home) / ".local/share/fonts");
    roots.push_back(fs::path(home) / ".fonts");
  }
  for (const fs::path& root : roots) {
    std::string found = searchTree(root, kDefaultFontFile, 4);
    if (!found.empty()) return found;
  }
  return {};
}

bool openFont(const std::string& path, Font& font, std::string& error) {
  auto face = std::make_shared<FontFace>();
  if (FT_Init_FreeType(&face->library) != 0) {
    error = "cannot start FreeType";
    return false;
  }
  const FT_Error e = FT_New_Face(face->library, path.c_str(), 0, &face->face);
  if (e != 0) {
    error = path + ": " + (e == FT_Err_Cannot_Open_Resource ? "cannot open the font file"
                                                           : "not a font FreeType can read");
    return false;
  }
  if (!FT_IS_SCALABLE(face->face)) {
    error = path + ": not a scalable font";
    return false;
  }
  // Assigned only once every check has passed, so a failed open leaves the caller's font as it
  // was.
  font.face = std::move(face);
  return true;
}

Mask renderText(const Font& font, const std::string& text, const TextStyle& style) {
  FT_Face face = font.face->face;
  setSize(face, style.pixelSize);
  std::vector<PlacedGlyph> glyphs;
  double pen = 0.0;
  forEachGlyph(face, text, [&](FT_UInt index, double kern) {
    pen += kern * style.xScale;
    // The pen keeps its fraction: at 10.25 the bitmap is placed at column 10 and the outline is
    // shifted by 16/64 before rendering, which preserves letter spacing below a pixel.
    const int ix = static_cast<int>(std::floor(pen));
    FT_Matrix matrix{static_cast<FT_Fixed>(std::lround(style.xScale * 65536.0)), 0, 0, 0x10000};
    FT_Vector delta{static_cast<FT_Pos>(std::lround((pen - ix) * 64.0)), 0};
    FT_Set_Transform(face, &matrix, &delta);
    if (loadGlyph(face, index)) {
      glyphs.push_back(takeBitmap(face->glyph, ix, 0));
      // The linear advance is in 16.16 units and ignores the face's transform, so the horizontal
      // scale is applied by hand. Tracking is added unscaled, as fitText assumes.
      pen += face->glyph->linearHoriAdvance / 65536.0 * style.xScale + style.tracking;
    }
  });
  FT_Set_Transform(face, nullptr, nullptr);
  return compose(glyphs);
}

// Walks the text as renderText does but at natural width, without squeeze or tracking; fitText
// accounts for those itself.
double textAdvance(const Font& font, const std::string& text, double pixelSize) {
  FT_Face face = font.face->face;
  setSize(face, pixelSize);
  FT_Set_Transform(face, nullptr, nullptr);
  double pen = 0.0;
  forEachGlyph(face, text, [&](FT_UInt index, double kern) {
    pen += kern;
    if (loadGlyph(face, index)) pen += face->glyph->linearHoriAdvance / 65536.0;
  });
  return pen;
}

double capHeight(const Font& font, double pixelSize) {
  FT_Face face = font.face->face;
  // Measured at 1000 pixels and scaled down, because metrics come in 64ths of a pixel and would be
  // coarse at the size of 1 that fitText asks for. The face is left at this size.
  setSize(face, 1000.0);
  FT_Set_Transform(face, nullptr, nullptr);
  if (!loadGlyph(face, FT_Get_Char_Index(face, 'H'))) return pixelSize * 0.73;
  return face->glyph->metrics.height / 64.0 / 1000.0 * pixelSize;
}

TextStyle fitText(const Font& font, const std::string& text, double capPixels, double maxWidth,
                  double maxXScale, double tracking) {
  TextStyle style;
  // The cap height at size 1 is the ratio of capital to em: with 0.73, capitals of 73 pixels need
  // an em of 100.
  style.pixelSize = capPixels / capHeight(font, 1.0);
  style.tracking = tracking;
  const int letters = static_cast<int>(decodeUtf8(text).size());
  const double natural = textAdvance(font, text, style.pixelSize);
  // Tracking is taken off before scaling, one gap fewer than letters. With a width of 500, 11
  // letters and tracking 4, 460 pixels remain; a natural length of 575 then gives a scale of 0.8.
  const double room = maxWidth - tracking * std::max(0, letters - 1);
  style.xScale = std::min(maxXScale, room / natural);
  return style;
}

TextBox inkBox(const Mask& mask) {
  // Starts inside out so the first inked pixel sets all four sides. Right and bottom are one past
  // the last inked pixel, and a mask without ink returns zeros.
  TextBox box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      if (mask.coverage[static_cast<std::size_t>(y) * mask.width + x] <= 0.0f) continue;
      box.left = std::min(box.left, mask.originX + x);
      box.right = std::max(box.right, mask.originX + x + 1);
      box.top = std::min(box.top, mask.originY + y);
      box.bottom = std::max(box.bottom, mask.originY + y + 1);
    }
  }
  if (box.left == INT_MAX) return TextBox{};
  return box;
}

Mask renderTextOnCircle(const Font& font, const std::string& text, double pixelSize, double radius,
                        double startAngle) {
  FT_Face face = font.face->face;
  setSize(face, pixelSize);
  std::vector<PlacedGlyph> glyphs;
  double angle = startAngle;
  forEachGlyph(face, text, [&](FT_UInt index, double kern) {
    // Distances along the arc become radians when divided by the radius, which must not be zero.
    angle += kern / radius;
    // The advance first, unrotated, to centre the letter on its arc.
    FT_Set_Transform(face, nullptr, nullptr);
    if (!loadGlyph(face, index)) return;
    const double advance = face->glyph->linearHoriAdvance / 65536.0;
    // The letter is turned by the angle at the middle of its advance: with radius 200, advance 20
    // and angle 0, that is 0.05, and the next letter starts at 0.1.
    const double mid = angle + advance / (2.0 * radius);
    // Image coordinates grow downward: the point at angle φ clockwise from
    // the top is r·(sin φ, −cos φ), the reading direction (cos φ, sin φ).
    const double ox = radius * std::sin(mid) - std::cos(mid) * advance / 2.0;
    // Stepping back half an advance from the arc point finds the glyph's origin; at angle 0 that
    // is half an advance left of the top.
    const double oy = -radius * std::cos(mid) - std::sin(mid) * advance / 2.0;
    const int ix = static_cast<int>(std::floor(ox));
    const int iy = static_cast<int>(std::floor(oy));
    const double c = std::cos(mid), s = std::sin(mid);
    // FreeType's y grows upward: rotate the glyph clockwise by φ.
    FT_Matrix matrix{static_cast<FT_Fixed>(std::lround(c * 65536.0)), static_cast<FT_Fixed>(std::lround(s * 65536.0)),
                     static_cast<FT_Fixed>(std::lround(-s * 65536.0)), static_cast<FT_Fixed>(std::lround(c * 65536.0))};
    FT_Vector delta{static_cast<FT_Pos>(std::lround((ox - ix) * 64.0)), static_cast<FT_Pos>(std::lround(-(oy - iy) * 64.0))};
    FT_Set_Transform(face, &matrix, &delta);
    // The second load applies the rotation and shift just set; the first was only for the advance.
    if (loadGlyph(face, index)) glyphs.push_back(takeBitmap(face->glyph, ix, iy));
    angle += advance / radius;
  });
  FT_Set_Transform(face, nullptr, nullptr);
  return compose(glyphs);
}

}  // namespace assetgen
