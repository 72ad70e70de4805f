// Small drawings through gfx:: with each renderer, 64 x 64, compared pixel by
// pixel: the shader renderer must draw what the classic renderer draws, and
// the comparison must tell a real fault (a wrong matrix, a missing blend, a
// dropped quad, a wrong texture) from the two renderers' rounding.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "backend_pair.h"
#include "gfx/draw.h"
#include "gfx/gl_api.h"
#include "gfx/texture.h"
#include "jpeg_writer.h"

namespace {

using gfx::BlendFactor;
using gfx::Capability;
using gfx::Primitive;

// What a scene may do wrong on purpose, to show the comparison catches it.
enum class Fault { None, Matrix, NoBlend, DroppedQuad, Texture };

struct Scene {
  const char* name;
  std::function<void(Fault)> draw;
};

// A 16 x 16 colour and alpha pair on disk, written once per process, and a
// second colour picture for the wrong-texture fault.
struct TextureFiles {
  ScratchDir dir;
  std::string colour, alpha, other;
  TextureFiles() {
    colour = dir.path("colour.jpg");
    alpha = dir.path("alpha.jpg");
    other = dir.path("other.jpg");
    writeBytes(colour, encodeJpeg(16, 16, patternRgb(16, 16)));
    std::vector<uint8_t> grey = patternRgb(16, 16);
    for (size_t i = 0; i < grey.size(); i += 3) grey[i + 1] = static_cast<uint8_t>(255 - grey[i]);
    writeBytes(alpha, encodeJpeg(16, 16, grey));
    std::vector<uint8_t> flipped = patternRgb(16, 16);
    for (size_t i = 0; i < flipped.size(); i += 3) std::swap(flipped[i], flipped[i + 1]);
    writeBytes(other, encodeJpeg(16, 16, flipped));
  }
};

const TextureFiles& textureFiles() {
  static const TextureFiles files;
  return files;
}

uint32_t loadTexture(bool wrong) {
  const TextureFiles& f = textureFiles();
  uint32_t name = 0;
  std::string error;
  EXPECT_TRUE(makeJpegPairTexture(wrong ? f.other.c_str() : f.colour.c_str(), f.alpha.c_str(), name, error)) << error;
  return name;
}

// The camera every scene starts from: a perspective looking down -z.
void camera() {
  gfx::viewport(0, 0, kPictureSide, kPictureSide);
  gfx::clearColour(0.1f, 0.2f, 0.3f, 1.0f);
  gfx::clear(gfx::kClearColour | gfx::kClearDepth);
  gfx::matrixMode(gfx::MatrixStack::Projection);
  gfx::loadIdentity();
  gfx::perspective(60.0, 1.0, 0.1, 20.0);
  gfx::matrixMode(gfx::MatrixStack::ModelView);
  gfx::loadIdentity();
  gfx::lookAt(0.3, 0.2, 3.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
}

// A square of side 2 in the z = 0 plane with a colour at each corner.
void colouredSquare(float alpha) {
  gfx::begin(Primitive::Quads);
  gfx::colour(1.0f, 0.0f, 0.0f, alpha);
  gfx::vertex(-1.0f, -1.0f);
  gfx::colour(0.0f, 1.0f, 0.0f, alpha);
  gfx::vertex(1.0f, -1.0f);
  gfx::colour(0.0f, 0.0f, 1.0f, alpha);
  gfx::vertex(1.0f, 1.0f);
  gfx::colour(1.0f, 1.0f, 1.0f, alpha);
  gfx::vertex(-1.0f, 1.0f);
  gfx::end();
}

void texturedSquare(float size) {
  gfx::begin(Primitive::Quads);
  gfx::texCoord(0.0f, 0.0f);
  gfx::vertex(-size, -size);
  gfx::texCoord(1.0f, 0.0f);
  gfx::vertex(size, -size);
  gfx::texCoord(1.0f, 1.0f);
  gfx::vertex(size, size);
  gfx::texCoord(0.0f, 1.0f);
  gfx::vertex(-size, size);
  gfx::end();
}

// An opaque square, then a second one over half of it with the blend.
void blendedPair(BlendFactor source, BlendFactor destination, Fault fault) {
  camera();
  colouredSquare(1.0f);
  if (fault != Fault::NoBlend) gfx::enable(Capability::Blend);
  gfx::blendFunc(source, destination);
  gfx::translate(0.6f, 0.4f, 0.1f);
  gfx::rotate(30.0f, 0.0f, 0.0f, 1.0f);
  gfx::begin(Primitive::Quads);
  gfx::colour(0.9f, 0.8f, 0.2f, 0.6f);
  gfx::vertex(-0.8f, -0.8f);
  gfx::colour(0.2f, 0.9f, 0.9f, 0.3f);
  gfx::vertex(0.8f, -0.8f);
  gfx::vertex(0.8f, 0.8f);
  gfx::colour(0.7f, 0.3f, 0.9f, 0.8f);
  gfx::vertex(-0.8f, 0.8f);
  gfx::end();
  gfx::disable(Capability::Blend);
}

// A small quad inside the view, `between`, then a quad reaching past it:
// whether GL splits the first quad as part of one run with the second
// depends on what lies between.
void quadRunAcross(const std::function<void()>& between) {
  camera();
  auto square = [](float x, float y, float size) {
    gfx::begin(Primitive::Quads);
    gfx::colour(1.0f, 0.0f, 0.0f);
    gfx::vertex(x - size, y - size);
    gfx::colour(0.0f, 1.0f, 0.0f);
    gfx::vertex(x + size, y - size);
    gfx::colour(0.0f, 0.0f, 1.0f);
    gfx::vertex(x + size, y + size);
    gfx::colour(1.0f, 1.0f, 1.0f);
    gfx::vertex(x - size, y + size);
    gfx::end();
  };
  square(-0.6f, 0.0f, 0.6f);
  between();
  square(3.0f, 0.0f, 2.6f);
}

const Scene kScenes[] = {
    {"runAcrossNothing", [](Fault) { quadRunAcross([] {}); }},
    {"runAcrossPushPop",
     [](Fault) {
       quadRunAcross([] {
         gfx::pushMatrix();
         gfx::popMatrix();
         gfx::pushState();
         gfx::clearColour(0.5f, 0.5f, 0.5f, 1.0f);
         gfx::matrixMode(gfx::MatrixStack::Projection);
         gfx::matrixMode(gfx::MatrixStack::ModelView);
         float same[16];
         gfx::modelViewMatrix(same);
         gfx::loadMatrix(same);
       });
       gfx::popState();
     }},
    {"runBrokenByTranslate", [](Fault) { quadRunAcross([] { gfx::translate(0.0f, 0.0f, 0.0f); }); }},
    {"runBrokenByPopState",
     [](Fault) {
       quadRunAcross([] {
         gfx::pushState();
         gfx::popState();
       });
     }},
    {"runBrokenByBlendFunction",
     [](Fault) { quadRunAcross([] { gfx::blendFunc(BlendFactor::SrcAlpha, BlendFactor::One); }); }},

    {"quad",
     [](Fault fault) {
       camera();
       gfx::rotate(fault == Fault::Matrix ? 28.0f : 25.0f, 0.3f, 1.0f, 0.2f);
       colouredSquare(1.0f);
     }},
    {"quadStrip",
     [](Fault fault) {
       camera();
       gfx::rotate(-35.0f, 1.0f, 0.0f, 0.0f);
       gfx::begin(Primitive::QuadStrip);
       for (int i = 0; i <= 6; ++i) {
         if (fault == Fault::DroppedQuad && i == 6) break;
         const float x = -1.2f + 0.4f * static_cast<float>(i);
         const float wave = 0.3f * static_cast<float>((i % 2) * 2 - 1);
         gfx::colour(0.15f * static_cast<float>(i), 0.9f - 0.1f * static_cast<float>(i), 0.5f);
         gfx::vertex(x, -0.8f + wave, 0.2f * wave);
         gfx::colour(1.0f, 0.1f * static_cast<float>(i), 0.2f);
         gfx::vertex(x, 0.8f + wave, -0.2f * wave);
       }
       gfx::end();
     }},
    // One run of quads with one quad past the view: GL splits every quad of
    // the run along the other diagonal; after a matrix change a new run.
    {"clippedQuadRun",
     [](Fault fault) {
       camera();
       gfx::begin(Primitive::Quads);
       for (int i = 0; i < 3; ++i) {
         if (fault == Fault::DroppedQuad && i == 0) continue;
         const float x = -1.0f + 0.7f * static_cast<float>(i);
         const float size = i == 2 ? 2.5f : 0.3f;
         gfx::colour(1.0f, 0.0f, 0.0f);
         gfx::vertex(x, -size);
         gfx::colour(0.0f, 1.0f, 0.0f);
         gfx::vertex(x + size, -size);
         gfx::colour(0.0f, 0.0f, 1.0f);
         gfx::vertex(x + size, size);
         gfx::colour(1.0f, 1.0f, 1.0f);
         gfx::vertex(x, size);
       }
       gfx::end();
       gfx::translate(0.0f, -0.9f, 0.0f);
       colouredSquare(1.0f);
     }},
    {"quadsAndTriangles",
     [](Fault fault) {
       camera();
       gfx::begin(Primitive::Quads);
       for (int i = 0; i < 4; ++i) {
         if (fault == Fault::DroppedQuad && i == 2) continue;
         const float x = -1.0f + 0.55f * static_cast<float>(i);
         gfx::colour(0.2f * static_cast<float>(i), 0.5f, 1.0f - 0.2f * static_cast<float>(i));
         gfx::vertex(x, -1.0f);
         gfx::vertex(x + 0.4f, -1.0f);
         gfx::colour(1.0f, 1.0f, 0.0f);
         gfx::vertex(x + 0.4f, -0.2f);
         gfx::vertex(x, -0.2f);
       }
       gfx::end();
       gfx::begin(Primitive::Triangles);
       gfx::colour(1.0f, 0.0f, 1.0f);
       gfx::vertex(-1.0f, 0.0f);
       gfx::vertex(0.0f, 0.0f);
       gfx::colour(0.0f, 1.0f, 1.0f);
       gfx::vertex(-0.5f, 1.0f);
       gfx::end();
       gfx::begin(Primitive::TriangleStrip);
       for (int i = 0; i < 6; ++i) {
         gfx::colour(0.1f * static_cast<float>(i), 1.0f, 0.3f);
         gfx::vertex(0.1f + 0.18f * static_cast<float>(i), static_cast<float>(i % 2) * 0.9f);
       }
       gfx::end();
     }},
    {"blendSrcAlphaOneMinusSrcAlpha",
     [](Fault fault) { blendedPair(BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, fault); }},
    {"blendZeroOneMinusSrcColor",
     [](Fault fault) { blendedPair(BlendFactor::Zero, BlendFactor::OneMinusSrcColor, fault); }},
    {"blendOneOne", [](Fault fault) { blendedPair(BlendFactor::One, BlendFactor::One, fault); }},
    {"texturedModulate",
     [](Fault fault) {
       camera();
       const uint32_t texture = loadTexture(fault == Fault::Texture);
       gfx::enable(Capability::Texture2D);
       gfx::bindTexture(texture);
       gfx::enable(Capability::Blend);
       gfx::blendFunc(BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha);
       gfx::rotate(-20.0f, 0.2f, 1.0f, 0.0f);
       gfx::colour(1.0f, 0.7f, 0.9f, 1.0f);
       texturedSquare(1.1f);
       gfx::disable(Capability::Blend);
       gfx::disable(Capability::Texture2D);
       gfx::finish();
       glDeleteTextures(1, &texture);
     }},
    // Loading a texture leaves it bound, on both renderers.
    {"textureBoundByLoading",
     [](Fault fault) {
       camera();
       const uint32_t texture = loadTexture(fault == Fault::Texture);
       gfx::enable(Capability::Texture2D);
       gfx::colour(0.8f, 1.0f, 0.9f);
       texturedSquare(1.0f);
       gfx::disable(Capability::Texture2D);
       gfx::finish();
       glDeleteTextures(1, &texture);
     }},
    // A texture deleted while its quad waits to be drawn: the quad is drawn
    // with it first.
    {"textureDeletedWhileItsQuadWaits",
     [](Fault fault) {
       camera();
       const uint32_t texture = loadTexture(fault == Fault::Texture);
       gfx::enable(Capability::Texture2D);
       gfx::bindTexture(texture);
       gfx::colour(1.0f, 0.9f, 0.8f);
       texturedSquare(1.0f);
       gfx::deleteTexture(texture);
       gfx::disable(Capability::Texture2D);
     }},
    // Under rasterizer discard neither drawing nor clearing reaches a pixel.
    {"rasterizerDiscard",
     [](Fault) {
       camera();
       gfx::enable(Capability::RasterizerDiscard);
       colouredSquare(1.0f);
       gfx::clearColour(1.0f, 1.0f, 1.0f, 1.0f);
       gfx::clear(gfx::kClearColour);
       gfx::disable(Capability::RasterizerDiscard);
       gfx::scale(0.5f, 0.5f, 1.0f);
       colouredSquare(1.0f);
     }},
    {"depthTest",
     [](Fault fault) {
       camera();
       gfx::enable(Capability::DepthTest);
       gfx::depthFunc(gfx::DepthFunc::LessEqual);
       gfx::rotate(fault == Fault::Matrix ? 38.0f : 40.0f, 0.0f, 1.0f, 0.0f);
       colouredSquare(1.0f);
       gfx::rotate(-80.0f, 0.0f, 1.0f, 0.0f);
       gfx::colour(0.9f, 0.9f, 0.1f);
       gfx::begin(Primitive::Quads);
       gfx::vertex(-0.9f, -0.5f);
       gfx::vertex(0.9f, -0.5f);
       gfx::vertex(0.9f, 0.5f);
       gfx::vertex(-0.9f, 0.5f);
       gfx::end();
       gfx::disable(Capability::DepthTest);
     }},
    // Blend, texture and colour set, saved, changed and drawn with, then
    // restored: the last square must be drawn with the first settings.
    {"pushAndPopState",
     [](Fault fault) {
       camera();
       const uint32_t texture = loadTexture(false);
       gfx::enable(Capability::Texture2D);
       gfx::bindTexture(texture);
       gfx::enable(Capability::Blend);
       gfx::blendFunc(BlendFactor::One, BlendFactor::One);
       gfx::colour(0.6f, 0.3f, 0.3f, 1.0f);
       gfx::pushState();
       gfx::disable(Capability::Texture2D);
       gfx::blendFunc(BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha);
       gfx::colour(0.2f, 0.9f, 0.2f, 0.5f);
       gfx::viewport(0, 0, kPictureSide / 2, kPictureSide);
       texturedSquare(0.8f);
       if (fault != Fault::NoBlend) gfx::popState();
       gfx::translate(0.2f, 0.1f, 0.0f);
       texturedSquare(0.9f);
       gfx::disable(Capability::Blend);
       gfx::disable(Capability::Texture2D);
       gfx::finish();
       glDeleteTextures(1, &texture);
     }},
};

// The picture a renderer draws for a scene (the shader renderer on OpenGL
// ES 3 when `es`); GL must report no error.
std::vector<uint8_t> render(gfx::Renderer renderer, const Scene& scene, Fault fault, bool es = false) {
  std::string error;
  EXPECT_TRUE(useRenderer(renderer, error, es)) << error;
  scene.draw(fault);
  std::vector<uint8_t> picture = readPicture();
  EXPECT_EQ(glErrorNow(), 0u) << gfx::rendererName(renderer) << " left a GL error";
  std::string message;
  EXPECT_EQ(debugErrorsSinceLastCall(message), 0) << "the debug context reported: " << message;
  gfx::stopDrawing();
  return picture;
}

// Measured on Mesa's llvmpipe: on the 3.3 core context the shader renderer
// differs from the classic one by at most one level (textured, depth-tested
// and state scenes; the others are identical), on the ES 3 context by at most
// two levels at two pixels of a blended layer; no pixel is covered by one and
// not the other. The tolerance: two levels, and up to four pixels past that
// for a coverage that rounding of a vertex could move at an edge.
constexpr int kLevelTolerance = 2;     // per channel, in 1/255
constexpr int kEdgePixelsAllowed = 4;  // pixels past kLevelTolerance

struct Comparison {
  int maxLevel = 0;      // the largest channel difference
  int pixelsOver = 0;    // pixels with a channel past kLevelTolerance
  bool same() const { return pixelsOver <= kEdgePixelsAllowed; }
};

Comparison compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  Comparison c;
  for (size_t p = 0; p < a.size(); p += 4) {
    int worst = 0;
    for (size_t k = 0; k < 3; ++k) worst = std::max(worst, std::abs(a[p + k] - b[p + k]));
    c.maxLevel = std::max(c.maxLevel, worst);
    if (worst > kLevelTolerance) ++c.pixelsOver;
  }
  return c;
}

class DrawBackendsTest : public ::testing::TestWithParam<Scene> {};

TEST_P(DrawBackendsTest, ShaderRendererDrawsWhatClassicDraws) {
  const Scene& scene = GetParam();
  const std::vector<uint8_t> classic = render(gfx::Renderer::Classic, scene, Fault::None);
  for (const bool es : {false, true}) {
    const std::vector<uint8_t> shader = render(gfx::Renderer::Shader, scene, Fault::None, es);
    const Comparison c = compare(classic, shader);
    const char* context = es ? "OpenGL ES 3" : "3.3 core";
    EXPECT_TRUE(c.same()) << context << ": " << c.pixelsOver << " pixels differ by more than " << kLevelTolerance
                          << " levels (largest " << c.maxLevel << ")";
    std::printf("%s on %s: largest difference %d levels, %d pixels over %d\n", scene.name, context, c.maxLevel,
                c.pixelsOver, kLevelTolerance);
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, DrawBackendsTest, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<Scene>& info) { return info.param.name; });

struct FaultCase {
  const char* scene;
  Fault fault;
};

const FaultCase kFaults[] = {
    {"quad", Fault::Matrix},
    {"depthTest", Fault::Matrix},
    {"quadStrip", Fault::DroppedQuad},
    {"quadsAndTriangles", Fault::DroppedQuad},
    {"clippedQuadRun", Fault::DroppedQuad},
    {"blendSrcAlphaOneMinusSrcAlpha", Fault::NoBlend},
    {"blendZeroOneMinusSrcColor", Fault::NoBlend},
    {"blendOneOne", Fault::NoBlend},
    {"pushAndPopState", Fault::NoBlend},
    {"texturedModulate", Fault::Texture},
    {"textureBoundByLoading", Fault::Texture},
};

class DrawBackendsFaultTest : public ::testing::TestWithParam<FaultCase> {};

// The shader renderer drawing the scene with the fault must not pass for the
// classic renderer's picture: the tolerance is tighter than the faults.
TEST_P(DrawBackendsFaultTest, ComparisonCatchesTheFault) {
  const FaultCase& f = GetParam();
  const Scene* scene = nullptr;
  for (const Scene& s : kScenes) {
    if (std::string(s.name) == f.scene) scene = &s;
  }
  ASSERT_NE(scene, nullptr);
  const std::vector<uint8_t> classic = render(gfx::Renderer::Classic, *scene, Fault::None);
  const std::vector<uint8_t> faulty = render(gfx::Renderer::Shader, *scene, f.fault);
  const Comparison c = compare(classic, faulty);
  EXPECT_FALSE(c.same()) << "only " << c.pixelsOver << " pixels differ";
}

INSTANTIATE_TEST_SUITE_P(Faults, DrawBackendsFaultTest, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                           return std::string(info.param.scene) + "_" + std::to_string(static_cast<int>(info.param.fault));
                         });

}  // namespace

namespace {

// The debug check above is live: a fixed-function call on the core context
// is reported.
TEST(DrawBackendsDebugContextTest, ReportsAnInvalidCall) {
  std::string error;
  ASSERT_TRUE(useRenderer(gfx::Renderer::Shader, error)) << error;
  std::string message;
  debugErrorsSinceLastCall(message);
  glEnable(GL_LIGHTING);
  EXPECT_EQ(debugErrorsSinceLastCall(message), 1);
  EXPECT_EQ(glErrorNow(), static_cast<unsigned>(GL_INVALID_ENUM));
  gfx::stopDrawing();
}

}  // namespace

namespace {

// Texture upload on the core context: no client attribute stack there, so
// the unpack state is saved and restored by hand, and rows of any length
// are read tightly packed.
TEST(ShaderTextureUploadTest, KeepsTheCallersUnpackStateAndMakesTheTexture) {
  std::string error;
  ASSERT_TRUE(useRenderer(gfx::Renderer::Shader, error)) << error;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 7);
  const uint32_t name = makeEmptyTexture(3, 5);
  EXPECT_NE(name, 0u);
  GLint alignment = 0, rowLength = 0, width = 0, height = 0;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
  EXPECT_EQ(alignment, 8);
  EXPECT_EQ(rowLength, 7);
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 5);
  EXPECT_EQ(glErrorNow(), 0u);
  std::string message;
  EXPECT_EQ(debugErrorsSinceLastCall(message), 0) << message;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glDeleteTextures(1, &name);
  gfx::stopDrawing();
}

}  // namespace
