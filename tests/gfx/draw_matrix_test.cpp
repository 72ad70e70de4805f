// The shader renderer's matrices equal the ones fixed-function GL and GLU
// compute for the same calls: each case runs through gfx:: on the classic
// renderer (GL's own matrix stack, read back with glGetFloatv) and on the
// shader renderer, and the model-view matrices must agree bit for bit (the
// message gives the distance in units in the last place).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>

#include "backend_pair.h"
#include "gfx/draw.h"
#include "gfx/gl_api.h"
#include "gfx/shader_backend.h"

namespace {

// The calls run once per renderer, starting from an identity model-view matrix. The name becomes
// part of the test's name, so it must be unique and without spaces or punctuation.
struct MatrixCase {
  const char* name;
  std::function<void()> calls;
};

std::array<float, 16> run(gfx::Renderer renderer, const MatrixCase& c) {
  std::string error;
  // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns a
  // value; after a failure the case still runs on.
  EXPECT_TRUE(useRenderer(renderer, error)) << error;
  gfx::matrixMode(gfx::MatrixStack::ModelView);
  if (renderer == gfx::Renderer::Classic) {
    // The compatibility context keeps its stack from case to case.
    GLint depth = 1;
    // manyAnglesAndAxes, for one, leaves 15 matrices pushed: the depth then reads 16 and the loop
    // pops 15 times, down to the bottom one.
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    for (; depth > 1; --depth) gfx::popMatrix();
  }
  // Must follow the pops, since the bottom matrix still holds what an earlier case left there.
  gfx::loadIdentity();
  c.calls();
  std::array<float, 16> m{};
  gfx::modelViewMatrix(m.data());
  glErrorNow();  // the stack cases overflow GL's stack on purpose
  return m;
}

// Distance in units in the last place (0 for equal values, also +0 and -0).
int64_t ulps(float a, float b) {
  if (a == b) return 0;
  int32_t ia, ib;
  std::memcpy(&ia, &a, 4);
  std::memcpy(&ib, &b, 4);
  // Map the sign-magnitude bit patterns onto one ordered integer line.
  const int64_t la = ia < 0 ? -static_cast<int64_t>(ia & 0x7fffffff) : ia;
  // The smallest negative float, bits 0x80000001, becomes -1 and the smallest positive one 1, so
  // they lie 2 apart with zero between them. 64 bits are needed because the distance between large
  // values of opposite sign overflows 32.
  const int64_t lb = ib < 0 ? -static_cast<int64_t>(ib & 0x7fffffff) : ib;
  return std::llabs(la - lb);
}

const MatrixCase kCases[] = {
    {"translateFloat", [] { gfx::translate(1.5f, -2.25f, 3.1f); }},
    {"translateDouble", [] { gfx::translate(0.1, 0.2, -7.3); }},
    {"rotateAboutZ", [] { gfx::rotate(33.3f, 0.0f, 0.0f, 1.0f); }},
    {"rotateAboutMinusY", [] { gfx::rotate(-71.0f, 0.0f, -2.0f, 0.0f); }},
    {"rotateAboutX", [] { gfx::rotate(200.0f, 0.5f, 0.0f, 0.0f); }},
    {"rotateGeneralAxis", [] { gfx::rotate(47.5f, 1.0f, 2.0f, 3.0f); }},
    {"rotateDouble", [] { gfx::rotate(12.345, -0.3, 0.9, 0.1); }},
    {"rotateZeroAngleAndTinyAxis",
     [] {
       // The first rotation has a real axis but no angle; the second axis is only about 0.000014
       // long, so both renderers must treat a near-zero axis alike.
       gfx::translate(1.0f, 2.0f, 3.0f);
       gfx::rotate(0.0f, 1.0f, 1.0f, 0.0f);
       gfx::rotate(30.0f, 0.00001f, 0.00001f, 0.0f);
     }},
    {"scale", [] { gfx::scale(2.0f, -0.5f, 3.3f); }},
    {"perspective", [] { gfx::perspective(75.0, 1.0, 0.01, 50.0); }},
    {"perspectiveWide", [] { gfx::perspective(113.7, 4.0 / 3.0, 0.3, 1000.0); }},
    {"lookAt", [] { gfx::lookAt(0, 0, 5, 0, 0, 0, 0, 1, 0); }},
    {"lookAtGeneral", [] { gfx::lookAt(1.3, 2.7, -4.1, 0.2, -0.5, 1.0, 0.1, 1.0, 0.2); }},
    {"cameraAndModel",
     [] {
       gfx::perspective(75.0, 1.0, 0.01, 50.0);
       gfx::lookAt(3.3, 1.7, 6.1, 0.0, 0.4, 0.0, 0.0, 1.0, 0.0);
       gfx::rotate(17.0f, 0.0f, 1.0f, 0.0f);
       gfx::translate(0.25f, -1.0f, 0.5f);
       gfx::rotate(-44.0f, 0.6f, 0.8f, 0.0f);
       gfx::scale(1.5f, 1.5f, 0.75f);
     }},
    {"manyAnglesAndAxes",
     [] {
       // Every fourth round, i = 0, 4 and so on to 56, stays pushed and the later rounds build on
       // it; the others are popped away. The matrix compared is thus the product of those 15
       // rounds, with angles from -360 to 351.2 degrees and all three main axes used.
       for (int i = 0; i < 60; ++i) {
         const float angle = -360.0f + 12.7f * static_cast<float>(i);
         gfx::pushMatrix();
         gfx::rotate(angle, i % 3 == 0 ? 1.0f : 0.0f, i % 3 == 1 ? 1.0f : 0.0f, i % 3 == 2 ? 1.0f : 0.0f);
         gfx::rotate(angle * 0.5f, 0.3f, -0.2f, 0.9f);
         gfx::translate(0.01f * static_cast<float>(i), 0.5f, -0.25f);
         if (i % 4 != 0) gfx::popMatrix();
       }
     }},
    {"loadMatrix",
     [] {
       // Column by column, as GL stores it: the translation is 7, 8, 9, and the 0.1 makes the
       // bottom row 0, 0, 0.1, 1, so the matrix is not affine.
       const float m[16] = {0.5f, 1, 2, 0, -1, 0.25f, 3, 0, 4, 5, 6, 0.1f, 7, 8, 9, 1};
       gfx::loadMatrix(m);
       gfx::rotate(10.0f, 0.0f, 0.0f, 1.0f);
     }},
    {"pushAndPop",
     [] {
       gfx::translate(1.0f, 0.0f, 0.0f);
       gfx::pushMatrix();
       gfx::rotate(90.0f, 0.0f, 1.0f, 0.0f);
       gfx::pushMatrix();
       gfx::scale(3.0f, 3.0f, 3.0f);
       gfx::popMatrix();
       gfx::translate(0.0f, 2.0f, 0.0f);
       gfx::popMatrix();
       // The pops have undone the rotation, the scale and the middle translation, so the result is
       // a translation by 1, 0, 5.
       gfx::translate(0.0f, 0.0f, 5.0f);
     }},
    {"otherStacksLeaveModelViewAlone",
     [] {
       gfx::translate(1.0f, 2.0f, 3.0f);
       gfx::matrixMode(gfx::MatrixStack::Projection);
       gfx::pushMatrix();
       gfx::perspective(60.0, 1.0, 1.0, 10.0);
       gfx::popMatrix();
       gfx::matrixMode(gfx::MatrixStack::Texture);
       gfx::scale(2.0f, 2.0f, 1.0f);
       // Puts the texture matrix back to identity, as the classic context is shared with the later
       // cases.
       gfx::loadIdentity();
       gfx::matrixMode(gfx::MatrixStack::ModelView);
       gfx::rotate(5.0f, 1.0f, 0.0f, 0.0f);
     }},
    // Past both ends of the stack: the extra calls are ignored.
    {"stackOverflowAndUnderflow",
     [] {
       gfx::translate(1.0f, 1.0f, 1.0f);
       // With room for 32 matrices, 31 pushes take effect and 9 do not, though their translations
       // still change the top one. Of the 45 pops, 31 lead back to the bottom and 14 do nothing,
       // so the scale lands on the first translation.
       for (int i = 0; i < 40; ++i) {
         gfx::pushMatrix();
         gfx::translate(0.5f, 0.0f, 0.0f);
       }
       for (int i = 0; i < 45; ++i) gfx::popMatrix();
       gfx::scale(2.0f, 2.0f, 2.0f);
     }},
};

class DrawMatrixTest : public ::testing::TestWithParam<MatrixCase> {};

TEST_P(DrawMatrixTest, ShaderRendererComputesTheMatrixGlComputes) {
  const MatrixCase& c = GetParam();
  const std::array<float, 16> classic = run(gfx::Renderer::Classic, c);
  const std::array<float, 16> shader = run(gfx::Renderer::Shader, c);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(ulps(classic[i], shader[i]), 0) << "element " << i << ": GL " << classic[i] << ", shader " << shader[i];
  }
  gfx::stopDrawing();
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawMatrixTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MatrixCase>& info) { return info.param.name; });

TEST(DrawMatrixStackTest, ShaderRendererFlagsPushAndPopPastTheStackEnds) {
  std::string error;
  ASSERT_TRUE(useRenderer(gfx::Renderer::Shader, error)) << error;
  EXPECT_FALSE(gfx::shaderStackFault());
  gfx::pushMatrix();
  gfx::popMatrix();
  EXPECT_FALSE(gfx::shaderStackFault());
  gfx::popMatrix();
  EXPECT_TRUE(gfx::shaderStackFault());

  // Starting the renderer again clears the fault and leaves one matrix on the stack, so 31 pushes
  // fill it and the next one is over.
  ASSERT_TRUE(useRenderer(gfx::Renderer::Shader, error)) << error;
  for (int i = 0; i < 31; ++i) gfx::pushMatrix();
  EXPECT_FALSE(gfx::shaderStackFault()) << "model-view holds 32 matrices";
  gfx::pushMatrix();
  EXPECT_TRUE(gfx::shaderStackFault());

  ASSERT_TRUE(useRenderer(gfx::Renderer::Shader, error)) << error;
  for (int i = 0; i < 17; ++i) gfx::pushState();
  EXPECT_TRUE(gfx::shaderStackFault()) << "the state stack holds 16";
  // The fault is the renderer's own flag; these calls raise no GL error.
  EXPECT_EQ(glErrorNow(), 0u);
  gfx::stopDrawing();
}

}  // namespace
