// Textures in the Engine's table on a real GL context: empty textures, JPEG
// pairs (upright, alpha from green), re-creation, unknown ids, and every way
// a texture file can be refused.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "jpeg_writer.h"
#include "scene/engine.h"
#include "support/gl_fixture.h"

namespace {

// The tests call Engine to create, load or bind a texture and then ask GL about whatever is bound
// to GL_TEXTURE_2D. The query helpers take no texture name, so their answers concern the right
// texture only while it is still bound. Loaded pairs are checked texel by texel against a separate
// decode of the same JPEG bytes. Two parameterised suites feed this: one runs over accepted kinds
// of JPEG, the other over a table of bad files, each tried in both the colour and the alpha
// position.
GLint boundTexture() {
  GLint name = -1;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
  return name;
}

GLint levelParameter(GLint level, GLenum which) {
  // A GL query that fails leaves its output untouched, so starting at -1 keeps an error from
  // passing as the 0 that some checks expect.
  GLint value = -1;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, which, &value);
  return value;
}

GLint textureParameter(GLenum which) {
  GLint value = -1;
  glGetTexParameteriv(GL_TEXTURE_2D, which, &value);
  return value;
}

// Level 0 of the bound texture as RGBA, row 0 first.
std::vector<uint8_t> readBackRgba() {
  const GLint w = levelParameter(0, GL_TEXTURE_WIDTH), h = levelParameter(0, GL_TEXTURE_HEIGHT);
  // The 0x55 fill is neither 0 nor 255, so texels that GL never wrote fail the black and opaque
  // checks.
  std::vector<uint8_t> texels(static_cast<size_t>(w) * h * 4, 0x55);
  // Alignment 1 packs the rows without gaps, which the index arithmetic of the callers assumes.
  // The 4 set afterwards is GL's default, not a saved value.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  return texels;
}

// The bound texture has linear filters, default wraps and no level 1.
void expectLinearWithoutMipmaps() {
  // GL's initial minifying filter needs mipmaps, and a texture with level 0 alone would be
  // incomplete under it, so the linear filter must have been set explicitly.
  EXPECT_EQ(textureParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
  EXPECT_EQ(textureParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
  EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
  EXPECT_EQ(textureParameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
  // GL reports width 0 for a level that was never specified.
  EXPECT_EQ(levelParameter(1, GL_TEXTURE_WIDTH), 0);
}

// Googletest builds a new fixture for each test, so ids and table entries do not carry over
// between tests. The engine is declared last and is therefore destroyed before the scratch
// directory.
class TextureTest : public GlErrorCheckedTest {
 protected:
  // Writes a JPEG made from top-first pixels and returns its path.
  std::string writeJpeg(const std::string& name, int w, int h, const std::vector<uint8_t>& pixels,
                        const JpegOptions& options = {}) {
    const std::string path = dir_.path(name);
    writeBytes(path, encodeJpeg(w, h, pixels, options));
    return path;
  }

  ScratchDir dir_;
  std::unique_ptr<Engine> engine_ = std::make_unique<Engine>();
};

TEST_F(TextureTest, EmptyTextureIsBlackRgbWithLinearFilters) {
  // 3 x 5 and 1 x 1 have RGB rows that are not a multiple of four bytes long.
  const int sizes[][2] = {{512, 512}, {3, 5}, {1, 1}};
  GLint alignment = 0;
  // A row of 3 RGB texels is 9 bytes, but GL steps 12 under its default alignment of 4. An upload
  // from tightly packed rows must change that state, so the value is noted here and compared after
  // each creation.
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size[0]) + " x " + std::to_string(size[1]));
    // The same id serves all three sizes, so the second and third rounds also replace an existing
    // entry.
    engine_->createEmptyTexture(7, size[0], size[1]);
    const uint32_t name = engine_->textureNames[7];
    ASSERT_NE(name, 0u);
    // Creation must leave the new texture bound; the level and filter queries below depend on it.
    EXPECT_EQ(boundTexture(), static_cast<GLint>(name));
    EXPECT_EQ(levelParameter(0, GL_TEXTURE_WIDTH), size[0]);
    EXPECT_EQ(levelParameter(0, GL_TEXTURE_HEIGHT), size[1]);
    EXPECT_EQ(levelParameter(0, GL_TEXTURE_ALPHA_SIZE), 0) << "an RGB texture has no alpha";
    // The driver chooses the actual bit depth, so only its presence is checked.
    EXPECT_GT(levelParameter(0, GL_TEXTURE_RED_SIZE), 0);
    expectLinearWithoutMipmaps();
    const std::vector<uint8_t> texels = readBackRgba();
    for (size_t i = 0; i < texels.size(); i += 4) {
      // The OR of the three channels is 0 only when each of them is 0.
      ASSERT_EQ(texels[i] | texels[i + 1] | texels[i + 2], 0) << "texel " << i / 4;
      // GL supplies full alpha, 255 as a byte, when a texture without alpha is read back as RGBA.
      ASSERT_EQ(texels[i + 3], 255) << "texel " << i / 4;
    }
    GLint after = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &after);
    EXPECT_EQ(after, alignment) << "the unpack state is left as it was";
  }
}

// A texture loaded from a pair equals libjpeg's own decode of the colour file
// turned upside down, with alpha = green of the alpha file's decode.
void expectPairTexture(const std::vector<uint8_t>& colourJpeg, const std::vector<uint8_t>& alphaJpeg) {
  DecodedJpeg colour, alpha;
  // A failed ASSERT returns from this helper only; the calling test is marked failed but carries
  // on after the call.
  ASSERT_TRUE(referenceDecode(colourJpeg, colour));
  ASSERT_TRUE(referenceDecode(alphaJpeg, alpha));
  EXPECT_EQ(levelParameter(0, GL_TEXTURE_WIDTH), colour.width);
  EXPECT_EQ(levelParameter(0, GL_TEXTURE_HEIGHT), colour.height);
  EXPECT_EQ(levelParameter(0, GL_TEXTURE_ALPHA_SIZE), 8);
  expectLinearWithoutMipmaps();
  const std::vector<uint8_t> texels = readBackRgba();
  for (int row = 0; row < colour.height; ++row) {
    // JPEG rows run from the top while texture row 0 is the bottom. At height 29, texture row 0 is
    // compared with picture row 28 and row 28 with picture row 0.
    const int pictureRow = colour.height - 1 - row;
    for (int i = 0; i < colour.width; ++i) {
      const uint8_t* t = &texels[(static_cast<size_t>(row) * colour.width + i) * 4];
      const uint8_t* c = &colour.rgb[(static_cast<size_t>(pictureRow) * colour.width + i) * 3];
      // The alpha picture is indexed with the colour picture's width and height, so callers must
      // pass two files of equal size.
      const uint8_t* a = &alpha.rgb[(static_cast<size_t>(pictureRow) * colour.width + i) * 3];
      ASSERT_TRUE(t[0] == c[0] && t[1] == c[1] && t[2] == c[2] && t[3] == a[1])
          << "texture row " << row << " texel " << i;
    }
  }
}

TEST_F(TextureTest, PairLandsUprightWithAlphaFromGreen) {
  // Top half red, bottom half white; the alpha picture is white on the left
  // and black on the right.
  const int w = 32, h = 32;
  std::vector<uint8_t> colour(w * h * 3), alpha(w * h * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* c = &colour[(y * w + x) * 3];
      c[0] = 255;
      // Red stays at 255 in both halves, so green and blue alone separate red (255, 0, 0) from
      // white.
      c[1] = c[2] = y < h / 2 ? 0 : 255;
      uint8_t* a = &alpha[(y * w + x) * 3];
      a[0] = a[1] = a[2] = x < w / 2 ? 255 : 0;
    }
  }
  const std::string colourPath = writeJpeg("colour.jpg", w, h, colour);
  const std::string alphaPath = writeJpeg("alpha.jpg", w, h, alpha);
  std::string error;
  ASSERT_TRUE(engine_->loadTexturePair(colourPath.c_str(), alphaPath.c_str(), 21, error)) << error;
  EXPECT_EQ(boundTexture(), static_cast<GLint>(engine_->textureNames[21]));

  const std::vector<uint8_t> texels = readBackRgba();
  // The texels sampled below lie well away from the edges at row and column 16, where JPEG loss
  // could mix the two sides. The tolerance of 6 covers the loss inside the flat areas.
  auto texel = [&](int row, int i) { return &texels[(row * w + i) * 4]; };
  // Row 0 (t = 0) is the picture's bottom: white. The top row is red.
  EXPECT_NEAR(texel(0, 3)[1], 255, 6);
  EXPECT_NEAR(texel(h - 1, 3)[0], 255, 6);
  // Red is 255 in the white half too, so it is this green value that proves the top row is red.
  EXPECT_NEAR(texel(h - 1, 3)[1], 0, 6);
  // Alpha follows the alpha picture: opaque left, transparent right.
  EXPECT_NEAR(texel(5, 2)[3], 255, 6);
  EXPECT_NEAR(texel(5, w - 3)[3], 0, 6);

  // The pictures are encoded again with the default options that writeJpeg used, so the reference
  // decode sees the same input as the loaded files.
  expectPairTexture(encodeJpeg(w, h, colour), encodeJpeg(w, h, alpha));
}

struct KindCase {
  // Used unchanged as the test name suffix, so it must be unique and hold only letters and digits,
  // which is all the suite's name generator leaves room for.
  const char* name;
  int width, height;
  JpegOptions options;
};

// Googletest finds this by argument type when it prints a parameter; without it a failure would
// show the struct's raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class TexturePairKinds : public TextureTest, public ::testing::WithParamInterface<KindCase> {};

// Every accepted kind of file, loaded as the show does it (same file for
// colour and alpha), matches libjpeg's decode exactly.
TEST_P(TexturePairKinds, SameFileForColourAndAlphaMatchesTheDecode) {
  const KindCase& c = GetParam();
  const bool grey = c.options.input == JCS_GRAYSCALE;
  std::vector<uint8_t> pixels = patternRgb(c.width, c.height);
  if (grey) {
    // Packs the green values to the front in place. The read position i * 3 + 1 is always ahead of
    // the write position i, so no value is overwritten before it is read: pixel 2 moves from index
    // 7 to index 2.
    for (size_t i = 0; i < pixels.size() / 3; ++i) pixels[i] = pixels[i * 3 + 1];
    pixels.resize(pixels.size() / 3);
  }
  const std::vector<uint8_t> jpeg = encodeJpeg(c.width, c.height, pixels, c.options);
  if (!c.options.forceBaseline) {
    ASSERT_NE(std::search_n(jpeg.begin(), jpeg.end(), 1, 0xC1), jpeg.end()) << "an SOF1 frame";
  }
  const std::string path = dir_.path("kind.jpg");
  writeBytes(path, jpeg);
  std::string error;
  // With one path in both places, each texel's alpha must equal its own green.
  ASSERT_TRUE(engine_->loadTexturePair(path.c_str(), path.c_str(), 50, error)) << error;
  expectPairTexture(jpeg, jpeg);
  if (grey) {
    const std::vector<uint8_t> texels = readBackRgba();
    for (size_t i = 0; i < texels.size(); i += 4) {
      // A grey picture decodes to equal red, green and blue, and alpha is copied from green, so
      // all four channels agree.
      ASSERT_TRUE(texels[i] == texels[i + 1] && texels[i + 1] == texels[i + 2] &&
                  texels[i + 3] == texels[i + 1]);
    }
  }
}

JpegOptions kind(int lumaH, int lumaV) {
  JpegOptions o;
  o.lumaH = lumaH;
  o.lumaV = lumaV;
  return o;
}
JpegOptions progressive() {
  JpegOptions o;
  o.progressive = true;
  return o;
}
JpegOptions extended() {
  JpegOptions o;
  // Below quality 50 libjpeg scales its tables by 5000 / quality percent. Quality 2 gives 2500 %,
  // so a table entry of 16 becomes 400, too large for a baseline table's single byte.
  o.quality = 2;
  o.forceBaseline = false;  // quantiser values above 255: an SOF1 frame
  return o;
}
JpegOptions greyscale() {
  JpegOptions o;
  o.input = JCS_GRAYSCALE;
  return o;
}

// 45 x 29 is a multiple of neither 8 nor 16, so the last blocks in each direction are only partly
// used: 45 is 2 * 16 + 13. Side8192 sits exactly on the largest accepted side, and the bad-file
// table holds 8193.
INSTANTIATE_TEST_SUITE_P(
    Accepted, TexturePairKinds,
    ::testing::Values(KindCase{"Luma2x2", 45, 29, kind(2, 2)}, KindCase{"Luma2x1", 45, 29, kind(2, 1)},
                      KindCase{"Luma1x2", 45, 29, kind(1, 2)}, KindCase{"Luma1x1", 45, 29, kind(1, 1)},
                      KindCase{"Progressive", 64, 48, progressive()},
                      KindCase{"ExtendedSequential", 40, 24, extended()},
                      KindCase{"Greyscale", 33, 17, greyscale()}, KindCase{"OneByOne", 1, 1, {}},
                      KindCase{"OneRow", 300, 1, {}}, KindCase{"Side8192", 8192, 2, kind(1, 1)}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST_F(TextureTest, RecreatingUnderAnIdLeavesItNamingTheNewTexture) {
  engine_->createEmptyTexture(20, 512, 512);
  const uint32_t empty = engine_->textureNames[20];
  const std::string path = writeJpeg("pic.jpg", 24, 8, patternRgb(24, 8));
  std::string error;
  ASSERT_TRUE(engine_->loadTexturePair(path.c_str(), path.c_str(), 20, error)) << error;
  const uint32_t loaded = engine_->textureNames[20];
  // Loading must make a new GL name rather than refill the old one.
  EXPECT_NE(loaded, empty);

  // The load could have left the new texture bound already, so the old name is bound first to make
  // bindTexture do real work.
  glBindTexture(GL_TEXTURE_2D, empty);
  engine_->bindTexture(20);
  EXPECT_EQ(boundTexture(), static_cast<GLint>(loaded));
  EXPECT_EQ(levelParameter(0, GL_TEXTURE_WIDTH), 24);
}

TEST_F(TextureTest, BindTextureUsesTheBaseAndAnUnknownIdBindsNameZero) {
  engine_->createEmptyTexture(105, 4, 4);
  const uint32_t name = engine_->textureNames[105];
  // The texture under id 105 was bound by its creation, so reading 0 shows that an unknown id
  // replaces the binding instead of being ignored.
  engine_->bindTexture(999);
  EXPECT_EQ(boundTexture(), 0);

  engine_->textureBase = 100;
  // The lookup uses base plus id: 100 + 5 finds the texture created as 105, while 6 leads to 106,
  // which was never created.
  engine_->bindTexture(5);
  EXPECT_EQ(boundTexture(), static_cast<GLint>(name));
  engine_->bindTexture(6);
  EXPECT_EQ(boundTexture(), 0);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "binding does not enable texturing";
}

// ---- Files that are refused ------------------------------------------------

struct BadFile {
  // Also becomes the test name, with every character that is not a letter or digit turned into an
  // underscore, so names must still differ after that.
  const char* name;
  const char* reason;  // part of the message
  // Writes the bad file (colour and alpha alike) and returns its path.
  std::string (*make)(TextureTest& test, const std::string& path);
};

std::vector<uint8_t> smallJpeg(const JpegOptions& options = {}) {
  return encodeJpeg(16, 16, patternRgb(16, 16), options);
}
std::string put(const std::string& path, const std::vector<uint8_t>& bytes) {
  writeBytes(path, bytes);
  return path;
}

// The lambdas capture nothing, which lets them convert to the plain function pointer in make. Each
// reason is matched as a substring, and some contain the wording of the system or of libjpeg, so
// those entries depend on it.
const BadFile kBadFiles[] = {
    {"missing", "cannot open the file (No such file or directory)",
     [](TextureTest&, const std::string& path) { return path; }},
    {"directory", "read error (Is a directory)",
     [](TextureTest&, const std::string& path) {
       // A directory can be opened for reading on Linux and fails only at the read, which sets
       // this entry apart from the missing file. The returned path differs from the one passed in.
       const std::string dir = path + ".d";
       mkdir(dir.c_str(), 0700);
       return dir;
     }},
    {"empty", "the file is empty", [](TextureTest&, const std::string& path) { return put(path, {}); }},
    {"truncated in the header", "truncated",
     [](TextureTest&, const std::string& path) {
       std::vector<uint8_t> bytes = smallJpeg();
       // A single quantisation table already takes more than 64 bytes, so 30 bytes cannot reach
       // the scan.
       bytes.resize(30);
       return put(path, bytes);
     }},
    {"truncated in the scan", "truncated",
     [](TextureTest&, const std::string& path) {
       std::vector<uint8_t> bytes = smallJpeg();
       // Cutting from the end removes the end-of-image marker and leaves the headers whole.
       bytes.resize(bytes.size() - 30);
       return put(path, bytes);
     }},
    {"not a JPEG", "Not a JPEG file",
     [](TextureTest&, const std::string& path) {
       return put(path, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13});
     }},
    {"corrupt scan data", "Corrupt JPEG data",
     [](TextureTest&, const std::string& path) {
       std::vector<uint8_t> bytes = smallJpeg();
       // An unexpected restart marker in the middle of the entropy-coded data.
       bytes[bytes.size() - 20] = 0xFF;
       // libjpeg itself merely warns about damaged scan data and carries on, so a refusal requires
       // the loader to treat that warning as an error.
       bytes[bytes.size() - 19] = 0xD3;
       return put(path, bytes);
     }},
    {"arithmetic-coded", "arithmetic-coded",
     [](TextureTest&, const std::string& path) {
       JpegOptions o;
       o.arithmetic = true;
       return put(path, smallJpeg(o));
     }},
    {"12-bit samples", "precision 12",
     [](TextureTest&, const std::string& path) {
       std::vector<uint8_t> bytes = smallJpeg();
       // The frame header's precision byte follows FF C0 and its length.
       for (size_t i = 0; i + 4 < bytes.size(); ++i) {
         if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
           // The marker takes two bytes and the length two more, so the precision is at offset 4.
           // Only the header changes; the scan still holds 8-bit data.
           bytes[i + 4] = 12;
           break;
         }
       }
       return put(path, bytes);
     }},
    {"CMYK", "4 component(s) in CMYK colour space",
     [](TextureTest&, const std::string& path) {
       JpegOptions o;
       o.input = JCS_CMYK;
       return put(path, encodeJpeg(8, 8, std::vector<uint8_t>(8 * 8 * 4, 100), o));
     }},
    {"RGB components", "3 component(s) in RGB colour space",
     [](TextureTest&, const std::string& path) {
       JpegOptions o;
       // The file has the usual three components but no conversion to YCbCr, so the component
       // count alone cannot be what refuses it.
       o.stored = JCS_RGB;
       return put(path, smallJpeg(o));
     }},
    {"luma sampled 4x1", "sampling factors 4x1, 1x1, 1x1",
     [](TextureTest&, const std::string& path) { return put(path, smallJpeg(kind(4, 1))); }},
    {"chroma not 1x1", "sampling factors 2x2, 2x1, 2x1",
     [](TextureTest&, const std::string& path) {
       JpegOptions o = kind(2, 2);
       o.chromaH = 2;
       o.chromaV = 1;
       return put(path, smallJpeg(o));
     }},
    {"largest sides declared by a small file", "declares 8192 x 8192 pixels, more than the file's",
     [](TextureTest&, const std::string& path) {
       std::vector<uint8_t> bytes = smallJpeg();
       for (size_t i = 0; i + 8 < bytes.size(); ++i) {
         if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
           // Height occupies offsets 5 and 6 and width 7 and 8, high byte first, so 0x20 0x00 is
           // 8192. Both sides are within the limit, which leaves the mismatch with the file's size
           // as the reason for refusal.
           bytes[i + 5] = bytes[i + 7] = 0x20;  // height and width 0x2000
           bytes[i + 6] = bytes[i + 8] = 0x00;
           break;
         }
       }
       return put(path, bytes);
     }},
    {"wider than 8192", "8193 x 1 pixels; each side must be 1 to 8192",
     [](TextureTest&, const std::string& path) {
       return put(path, encodeJpeg(8193, 1, patternRgb(8193, 1), kind(1, 1)));
     }},
};

void PrintTo(const BadFile& bad, std::ostream* os) { *os << bad.name; }

class TextureFileRefused : public TextureTest, public ::testing::WithParamInterface<BadFile> {};

// The bad file as the colour image and as the alpha image: the call reports
// the file and the reason, and nothing is created or bound.
TEST_P(TextureFileRefused, ClearErrorAndNothingCreated) {
  const BadFile& bad = GetParam();
  // The returned path must be used from here on, because a maker may place its file elsewhere, as
  // the directory entry does.
  const std::string badPath = bad.make(*this, dir_.path("bad.jpg"));
  const std::string goodPath = writeJpeg("good.jpg", 16, 16, patternRgb(16, 16));

  // Id 3 already names a texture, so the checks below can show that a failed load keeps the old
  // entry as well as the old binding.
  engine_->createEmptyTexture(3, 8, 8);
  const uint32_t before = engine_->textureNames[3];
  const struct {
    std::string colour, alpha;
  } pairs[] = {{badPath, goodPath}, {goodPath, badPath}};
  for (const auto& pair : pairs) {
    SCOPED_TRACE(pair.colour + " / " + pair.alpha);
    glBindTexture(GL_TEXTURE_2D, before);
    std::string error;
    EXPECT_FALSE(engine_->loadTexturePair(pair.colour.c_str(), pair.alpha.c_str(), 3, error));
    // A prefix test: rfind with position 0 can match only at the start. The message must name the
    // bad file even when it is the alpha image and the colour image was good.
    EXPECT_EQ(error.rfind("cannot load texture \"" + badPath + "\": ", 0), 0u) << error;
    EXPECT_NE(error.find(bad.reason), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    EXPECT_EQ(engine_->textureNames[3], before);
    EXPECT_EQ(boundTexture(), static_cast<GLint>(before));
  }
}

INSTANTIATE_TEST_SUITE_P(Table, TextureFileRefused, ::testing::ValuesIn(kBadFiles),
                         [](const ::testing::TestParamInfo<BadFile>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name) {
                             // Googletest allows only letters, digits and underscores here, so
                             // "12-bit samples" becomes "12_bit_samples". The cast is needed
                             // because isalnum is undefined for negative char values.
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           }
                           return name;
                         });

TEST_F(TextureTest, PairOfDifferentSizesIsRefused) {
  const std::string colour = writeJpeg("c.jpg", 8, 8, patternRgb(8, 8));
  // Both files are ordinary pictures of the same height, so the differing width is the only ground
  // for refusal.
  const std::string alpha = writeJpeg("a.jpg", 16, 8, patternRgb(16, 8));
  std::string error;
  EXPECT_FALSE(engine_->loadTexturePair(colour.c_str(), alpha.c_str(), 4, error));
  EXPECT_EQ(error, "cannot load texture pair \"" + colour + "\" / \"" + alpha +
                       "\": the alpha image is 16 x 8 pixels but the colour image is 8 x 8");
  // Id 4 was never created in this test, so 0 means the failed call stored no name.
  EXPECT_EQ(engine_->textureNames[4], 0u);
  EXPECT_EQ(boundTexture(), 0);
}

}  // namespace
