// The drawing layer's error on real GL: a fault made through gfx:: calls is
// named at the end of the frame, kept (the first one) until taken, and GL's
// own flags are left clear.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "backend_pair.h"
#include "gfx/draw.h"
#include "gfx/draw_error.h"
#include "gfx/frame_readback.h"
#include "gfx/gl_api.h"

namespace {

constexpr GLenum kNoSuchCapability = 0xFFFF;

struct FaultCase {
  const char* name;
  gfx::Renderer renderer;
  void (*provoke)();
  unsigned code;
  const char* text;
};

const FaultCase kFaults[] = {
    // GL's model-view stack is popped past its bottom.
    {"ClassicStackUnderflow", gfx::Renderer::Classic, [] { gfx::popMatrix(); }, GL_STACK_UNDERFLOW,
     "GL_STACK_UNDERFLOW after endFrame"},
    // A texture name never made: the core context refuses to bind it when
    // the batch is drawn, at the end of the frame.
    {"ShaderUnknownTexture", gfx::Renderer::Shader,
     [] {
       gfx::enable(gfx::Capability::Texture2D);
       gfx::bindTexture(0xBAD);
       gfx::begin(gfx::Primitive::Triangles);
       gfx::vertex(0.0f, 0.0f);
       gfx::vertex(1.0f, 0.0f);
       gfx::vertex(0.0f, 1.0f);
       gfx::end();
       gfx::disable(gfx::Capability::Texture2D);
       gfx::bindTexture(0);
     },
     GL_INVALID_OPERATION, "GL_INVALID_OPERATION after endFrame"},
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class DrawErrorTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(DrawErrorTest, TheFirstFaultIsNamedAtTheEndOfTheFrameAndKeptUntilTaken) {
  const FaultCase& c = GetParam();
  std::string error;
  ASSERT_TRUE(useRenderer(c.renderer, error)) << error;
  gfx::endFrame();
  ASSERT_EQ(gfx::drawError().text, "") << "a clean frame keeps nothing";

  c.provoke();
  gfx::endFrame();
  EXPECT_EQ(gfx::drawError().glError, c.code);
  EXPECT_EQ(gfx::drawError().text, c.text);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "GL's flags are read";

  // A later fault does not replace the first.
  glEnable(kNoSuchCapability);
  gfx::endFrame();
  EXPECT_EQ(gfx::drawError().text, c.text);

  const gfx::DrawError taken = gfx::takeDrawError();
  EXPECT_EQ(taken.glError, c.code);
  EXPECT_EQ(taken.text, c.text);
  EXPECT_EQ(gfx::drawError().text, "");
  EXPECT_EQ(gfx::takeDrawError().glError, 0u);

  // The next fault is kept again.
  glEnable(kNoSuchCapability);
  gfx::endFrame();
  EXPECT_EQ(gfx::takeDrawError().text, "GL_INVALID_ENUM after endFrame");
  gfx::stopDrawing();
}

INSTANTIATE_TEST_SUITE_P(Faults, DrawErrorTest, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// Making the read-back buffers keeps a fault of earlier work instead of
// clearing it away.
TEST(DrawErrorReadbackTest, AFaultBeforeTheBuffersAreMadeIsKept) {
  std::string error;
  ASSERT_TRUE(useRenderer(gfx::Renderer::Classic, error)) << error;
  glEnable(kNoSuchCapability);
  gfx::FrameReadback readback;
  ASSERT_TRUE(gfx::createReadback(readback, kPictureSide, kPictureSide, error)) << error;
  EXPECT_EQ(gfx::takeDrawError().text, "GL_INVALID_ENUM after the work before createReadback");
  gfx::destroyReadback(readback);
  gfx::stopDrawing();
}

}  // namespace
